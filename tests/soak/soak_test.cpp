// The soak: the real game on the real assets, played by a random player on the virtual clock in each window
// shape, with every invariant checked after every frame. Run it under the sanitizers to catch memory faults
// and leaks as well.
//
// Length: POMVILLA_SOAK_MINUTES sets the virtual minutes played per window shape (default 6; fractions allowed),
// e.g. POMVILLA_SOAK_MINUTES=120 build/asan/tests/soak/soak_tests for two hours of play per shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "engine/types.h"
#include "tests/soak/scene_invariants.h"
#include "tests/soak/scene_walk.h"
#include "tests/soak/soak_player.h"
#include "tests/soak/soak_session.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kDefaultMinutes = 6.0;
/// The player leaves the map alone this long, at least this often, then the input gates must be open again.
constexpr double kIdleSeconds = 30.0;
constexpr double kMapIdleEverySeconds = 120.0;
constexpr double kGameIdleEverySeconds = 240.0;
/// A run that has not yet reached every screen and scene button plays on, up to this multiple of its length.
constexpr double kOvertimeFactor = 3.0;

/// Every screen class the game has so far: the title, the map, its three popups, the games built so far and
/// their card review. A game joins this list when it is built.
const std::set<std::string> kScreenClasses{"MainScreen",   "LevelScreen", "SubLevelScreen", "ParentalControl",
                                           "SettingPopup", "MatchCard",   "PairCard",       "GroupCard",
                                           "FindItems",    "OddItems",    "CardFly"};
const std::set<std::string> kSceneButtons{"Home", "RePlay", "Next", "Back"};

/// Minutes per window shape: POMVILLA_SOAK_MINUTES when set to a positive number, else the default; nullopt
/// when it is set to anything else.
std::optional<double> soakMinutes() {
    const char* value = std::getenv("POMVILLA_SOAK_MINUTES");
    if (value == nullptr || *value == '\0') {
        return kDefaultMinutes;
    }
    char* end = nullptr;
    const double minutes = std::strtod(value, &end);
    if (end == value || *end != '\0' || !(minutes > 0.0)) {
        return std::nullopt;
    }
    return minutes;
}

struct SoakCase {
    const char* name;
    engine::Size window;
    /// Seeds the game's random source and the player; printed with any failure so the run can be replayed.
    std::uint32_t seed;
};

/// Names the case in test output, with its seed.
void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name << ", seed " << c.seed;
}

std::string join(const std::set<std::string>& names) {
    std::string all;
    for (const std::string& n : names) {
        all += (all.empty() ? "" : ", ") + n;
    }
    return all;
}

/// The names of `wanted` that are not in `seen`.
std::set<std::string> missingFrom(const std::set<std::string>& wanted, const std::set<std::string>& seen) {
    std::set<std::string> missing;
    for (const std::string& name : wanted) {
        if (!seen.contains(name)) {
            missing.insert(name);
        }
    }
    return missing;
}

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, RandomPlayKeepsEveryInvariant) {
    const SoakCase& c = GetParam();
    const std::optional<double> minutes = soakMinutes();
    ASSERT_TRUE(minutes) << "POMVILLA_SOAK_MINUTES must be a positive number of minutes";
    // The seed and the length fix the whole run: the same command plays it again move for move.
    std::ostringstream replay;
    replay << "window " << c.window.width << "x" << c.window.height << ", seed " << c.seed
           << "; replay: POMVILLA_SOAK_MINUTES=" << *minutes << " soak_tests --gtest_filter='*/" << c.name << "'";

    // Random play can reach the recording screen: its kept takes go to a scratch folder, never a real home.
    const testsupport::TempFolder voices;
    setenv("POMVILLA_VOICES", voices.path().c_str(), 1);
    soak::SoakSession session(c.window, c.seed, POMVILLA_ASSET_DIR);
    soak::SoakPlayer player(session, c.seed);
    const double end = *minutes * 60.0;
    double lastMapIdle = 0.0;
    double lastGameIdle = 0.0;
    int mapIdles = 0;
    const auto covered = [&] {
        return mapIdles > 0 && missingFrom(kScreenClasses, session.classesSeen()).empty() &&
               missingFrom(kSceneButtons, session.buttonsUsed()).empty();
    };
    const auto leaveAloneAndCheckGates = [&] {
        if (session.frames(static_cast<int>(kIdleSeconds * 60.0))) {
            if (std::string fault = soak::checkGatesOpenAfterIdle(session.scene()); !fault.empty()) {
                session.fail(fault);
            }
        }
    };
    // Play the minutes asked for; if by then some screen or button has not come up, play on for a while.
    while (!session.failed() && (session.time() < end || (session.time() < end * kOvertimeFactor && !covered()))) {
        const std::string& screen = soak::gameClassOf(*session.scene().children().front());
        const bool onMap = screen == "LevelScreen";
        const bool inGame = !onMap && screen != "MainScreen";
        if ((onMap && session.time() - lastMapIdle >= kMapIdleEverySeconds) ||
            (inGame && session.time() - lastGameIdle >= kGameIdleEverySeconds)) {
            (onMap ? lastMapIdle : lastGameIdle) = session.time();
            mapIdles += onMap ? 1 : 0;
            leaveAloneAndCheckGates();
            continue;
        }
        player.playOneMove();
    }
    leaveAloneAndCheckGates();  // whichever screen the run ended on

    ASSERT_FALSE(session.failed()) << session.fault() << "\n"
                                   << replay.str() << "\nlatest moves:\n"
                                   << player.recentMoves();
    EXPECT_GE(mapIdles, 1) << "the map was never left alone long enough to check its input gate (" << replay.str()
                           << ")";
    EXPECT_EQ(join(missingFrom(kScreenClasses, session.classesSeen())), "")
        << "screens never reached in " << session.time() << " s (" << replay.str() << ")";
    EXPECT_EQ(join(missingFrom(kSceneButtons, session.buttonsUsed())), "")
        << "buttons never seen changing the scene in " << session.time() << " s (" << replay.str() << ")";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, SoakTest,
                         ::testing::Values(SoakCase{"Tablet1024x768", {1024, 768}, 1101},
                                           SoakCase{"Phone1920x1080", {1920, 1080}, 2203},
                                           SoakCase{"Portrait768x1024", {768, 1024}, 3303}),
                         [](const ::testing::TestParamInfo<SoakCase>& shape) { return std::string(shape.param.name); });

}  // namespace
