// The soak player's moves: what it aims at on each screen and how its gestures unfold frame by frame.
#include "tests/soak/soak_player.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/director.h"
#include "games/GameFrame.h"
#include "shell/scene_routes.h"

namespace soak {

namespace {

/// Levels on the map.
constexpr int kLevelCount = 13;
/// How many moves the failure report lists.
constexpr std::size_t kRecentMoves = 40;
/// Chance that a new screen finds the player focused rather than restless.
constexpr double kFocusedChance = 0.75;
/// How long one mood lasts at most, in virtual seconds.
constexpr double kMoodSeconds = 45.0;
/// Chance that a tap or drag is interrupted by the back key or a trip to the background, by mood.
constexpr double kFocusedInterruptChance = 0.01;
// One gesture in twenty, against one in a hundred for a focused player.
constexpr double kRestlessInterruptChance = 0.05;

// Move weights, in the order of SoakPlayer::Move.
constexpr std::array<double, 10> kFocusedWeights{75, 6, 3, 3, 3, 0.5, 2, 0.5, 7, 0.5};
// The weights need not add up to 100, as the distribution divides by their sum. Here that is 106,
// so a purposeful move has 12 in 106, about 11 percent; the focused row adds up to 100.5 and gives
// it about 75 percent.
constexpr std::array<double, 10> kRestlessWeights{12, 28, 15, 14, 7, 6, 4, 6, 8, 6};

// Longer output would be cut to fit the buffer, not written past it.
std::string text(engine::Vec2 p) {
    std::array<char, 48> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer.data();
}

// A sprite without a picture file is reported as a letter; the tag tells apart sprites that share
// a file.
std::string nameOf(const Target& t) {
    const std::string file = t.sprite->fileName();
    return "\"" + (file.empty() ? std::string("letter") : file) + "\" tag " + std::to_string(t.sprite->tag());
}

engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, float f) {
    return a + (b - a) * f;
}

/// The first node under `root` for which `match` holds (drawing order), or null.
template <class Match>
engine::Node* find(engine::Node& root, Match match) {
    engine::Node* found = nullptr;
    walkInDrawingOrder(root, [&](const Visit& v) {
        if (found == nullptr && match(*v.node)) {
            found = v.node;
        }
    });
    return found;
}

}  // namespace

// The design size is read once, here, so the director must already know its window size when the
// player is made.
SoakPlayer::SoakPlayer(SoakSession& session, std::uint32_t seed)
    : session_(session), rng_(seed), design_(engine::Director::instance().winSize()) {}

// Both ends are included, and low must not exceed high. That is why callers picking an index up to
// size - 1 first make sure the list is not empty.
int SoakPlayer::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

// Every call takes from the shared generator, even when the outcome is not used. Adding, removing
// or reordering calls therefore changes all later moves of a given seed.
bool SoakPlayer::chance(double p) {
    return std::bernoulli_distribution(p)(rng_);
}

// x is drawn in a statement of its own before y, which keeps the order of the draws plain and
// fixed.
engine::Vec2 SoakPlayer::randomPoint() {
    std::uniform_real_distribution<float> x(0.0F, design_.width);
    std::uniform_real_distribution<float> y(0.0F, design_.height);
    const float px = x(rng_);
    return {px, y(rng_)};
}

// Moves are stamped with the session's time and noted before they are played, so a failure during
// a gesture still finds that gesture at the end of the report. The oldest entry goes once there
// are more than kRecentMoves.
void SoakPlayer::note(const std::string& move) {
    std::array<char, 24> at{};
    std::snprintf(at.data(), at.size(), "%9.3f ", session_.time());
    recent_.push_back(at.data() + move);
    if (recent_.size() > kRecentMoves) {
        recent_.pop_front();
    }
}

std::string SoakPlayer::recentMoves() const {
    std::string all;
    for (const std::string& move : recent_) {
        all += "  " + move + "\n";
    }
    return all;
}

// On failure the output is left untouched and nothing is drawn from the generator.
bool SoakPlayer::randomTarget(engine::Node& root, Target& out) {
    const std::vector<Target> targets = targetsUnder(root, design_);
    if (targets.empty()) {
        return false;
    }
    out = targets[static_cast<std::size_t>(between(0, static_cast<int>(targets.size()) - 1))];
    return true;
}

// A bare "Button_" matches every button, while a full file name narrows the choice to one picture.
bool SoakPlayer::randomTargetWithPrefix(engine::Node& root, const std::string& prefix, Target& out) {
    std::vector<Target> targets = targetsUnder(root, design_);
    std::erase_if(targets, [&](const Target& t) { return !t.sprite->fileName().starts_with(prefix); });
    if (targets.empty()) {
        return false;
    }
    out = targets[static_cast<std::size_t>(between(0, static_cast<int>(targets.size()) - 1))];
    return true;
}

SoakPlayer::Move SoakPlayer::pickMove() {
    // A new mood for every new screen or popup, and for every spell of kMoodSeconds on the same one.
    const engine::Node* top = topGameLayer(session_.scene());
    // The scene count is compared as well as the layer's address, because a new layer can be given
    // the address of a deleted one. With moodUntil_ starting at 0, the first call picks a mood
    // too.
    if (session_.scenesStarted() != screenSeen_ || top != layerSeen_ || session_.time() >= moodUntil_) {
        screenSeen_ = session_.scenesStarted();
        layerSeen_ = top;
        moodUntil_ = session_.time() + kMoodSeconds;
        focused_ = chance(kFocusedChance);
    }
    const std::array<double, 10>& w = focused_ ? kFocusedWeights : kRestlessWeights;
    std::discrete_distribution<int> pick(w.begin(), w.end());
    // The drawn index becomes the enumerator directly, so the weight tables and Move must keep the
    // same order and length.
    return static_cast<Move>(pick(rng_));
}

// The cases look up their targets before the gesture begins, because the frames a gesture runs can
// change the scene. A case that finds no target makes no gesture, and only the closing pause
// passes.
void SoakPlayer::playOneMove() {
    engine::Scene& scene = session_.scene();
    Target target;
    switch (pickMove()) {
        case Move::Purposeful:
            purposefulMove();
            break;
        case Move::SpriteTap: {
            // A focused player looks at the popup or review in front; a restless one anywhere.
            engine::Node* top = topGameLayer(scene);
            // The tests run left to right, so the 0.6 chance is drawn only for a focused player
            // with a layer in front.
            engine::Node& root = (focused_ && top != nullptr && chance(0.6)) ? *top : scene;
            if (randomTarget(root, target)) {
                tap(target.centre, "on " + nameOf(target));
            }
            break;
        }
        case Move::PointTap:
            tap(randomPoint(), "anywhere");
            break;
        case Move::SpriteDrag: {
            // Start and end are picked independently: the end is another random sprite half the
            // time, possibly the same one, and otherwise a random point. One drag in seven or so
            // is cancelled instead of lifted.
            const engine::Vec2 from = randomTarget(scene, target) ? target.centre : randomPoint();
            Target to;
            const engine::Vec2 end = chance(0.5) && randomTarget(scene, to) ? to.centre : randomPoint();
            drag(from, end, chance(0.15), "a sprite somewhere");
            break;
        }
        case Move::Cancel:
            cancelAt(randomTarget(scene, target) ? target.centre : randomPoint(), "");
            break;
        case Move::Back:
            note("back key");
            session_.backKey();
            session_.frame();
            break;
        case Move::Pause: {
            const int away = between(1, 240);
            note("background for " + std::to_string(away) + " frames, then foreground");
            session_.background();
            session_.frames(away);
            session_.foreground();
            session_.frame();
            break;
        }
        case Move::ButtonTap:
            if (randomTargetWithPrefix(scene, "Button_", target)) {
                tap(target.centre, "on " + nameOf(target));
            }
            break;
        case Move::Wait:
            wait(between(1, 90));
            break;
        case Move::TwoFingers:
            twoFingers();
            break;
    }
    // The pause may be zero frames, so the next gesture can follow straight on the last.
    session_.frames(between(0, 12));
}

void SoakPlayer::purposefulMove() {
    engine::Scene& scene = session_.scene();
    // The scene must have a child here, as front() on an empty list is undefined.
    engine::Node& screen = *scene.children().front();
    engine::Node* found = topGameLayer(scene);
    // The layer in front decides the move, while the screen underneath is kept for what has to be
    // looked up there. The review is tested before the game because it lies over a game screen,
    // which would otherwise match the GameFrame test.
    engine::Node& top = found != nullptr ? *found : screen;
    const std::string& topClass = gameClassOf(top);
    if (topClass == "ParentalControl") {
        answerGate(top);
    } else if (topClass == "SubLevelScreen") {
        chooserMove(top);
    } else if (topClass == "CardFly") {
        reviewMove(screen, top);
    } else if (topClass == "LevelScreen") {
        mapMove(screen);
    } else if (dynamic_cast<GameFrame*>(&screen) != nullptr) {
        gameMove(screen);
    } else {
        Target target;  // the title and the settings popup: a look round
        if (randomTarget(top, target)) {
            tap(target.centre, "on " + nameOf(target));
        } else {
            wait(between(10, 60));
        }
    }
}

// Types the sum as two digits, tens first, by tapping the gate's digit buttons. About one answer
// in seven is a random number instead, which can still happen to be right.
void SoakPlayer::answerGate(engine::Node& gate) {
    engine::Node* close = findByFile(gate, "Button_Close.png");
    engine::Node* question = find(
        gate, [](const engine::Node& n) { return n.kind() == "Label" && n.text().find(" + ") != std::string::npos; });
    int a = 0;
    int b = 0;
    // The null tests come before the uses they protect. The scan must yield both numbers: "7 + 15"
    // gives a = 7 and b = 15.
    if (close == nullptr || close->opacity() != 255 || question == nullptr ||
        std::sscanf(question->text().c_str(), "%d + %d", &a, &b) != 2) {
        wait(between(3, 12));  // the gate is still opening
        return;
    }
    const bool right = chance(0.85);
    const int answer = right ? a + b : between(0, 99);
    note("answers the gate's " + question->text() + " with " + std::to_string(answer));
    // 22 is tapped as 2 and 2, and 7 as 0 and 7. The answer has to stay below 100: a sum of 100
    // would ask for a digit 10 and end in the failure below.
    for (const int digit : {answer / 10, answer % 10}) {
        // All digit buttons share one picture, so the tag tells them apart.
        engine::Node* button = find(gate, [digit](const engine::Node& n) {
            return n.fileName() == "ParentalControlBtn.png" && n.tag() == digit;
        });
        if (button == nullptr) {
            session_.fail("the parental gate has no button for the digit " + std::to_string(digit));
            return;
        }
        // A node's position is given in its parent's space, so the parent converts it to the world
        // point a touch needs.
        tap(button->parent()->convertToWorldSpace(button->position()), "on digit " + std::to_string(digit));
        session_.frames(between(2, 15));
    }
}

void SoakPlayer::chooserMove(engine::Node& chooser) {
    Target target;
    // Half the time a game, each of the five as often.
    const bool game = chance(0.5);
    const int number = game ? between(routes::kMatchGame, routes::kGameCount) : 0;
    // The ".png" in the prefix keeps number 1 from matching a picture numbered 10. If the picture
    // is not on screen, the move falls back to any sprite of the chooser.
    if (game && randomTargetWithPrefix(chooser, "SubLevel_" + std::to_string(number) + ".png", target)) {
        tap(target.centre, "on game " + std::to_string(number) + "'s picture");
    } else if (randomTarget(chooser, target)) {
        tap(target.centre, "on " + nameOf(target) + " in the chooser");
    }
}

void SoakPlayer::reviewMove(engine::Node& screen, engine::Node& review) {
    Target target;
    // Seven times in ten the player goes for a flying card, and if none is in the air it waits
    // rather than turning to the buttons.
    if (chance(0.7)) {
        std::vector<Target> flying = targetsUnder(review, design_);
        std::erase_if(flying, [](const Target& t) {
            // A card with no running action is at rest, so it does not count as flying.
            return t.sprite->fileName() != "FlashCard_1.png" || t.sprite->numberOfRunningActions() == 0;
        });
        if (!flying.empty()) {
            const Target& card = flying[static_cast<std::size_t>(between(0, static_cast<int>(flying.size()) - 1))];
            tap(card.centre, "on a flying card, tag " + std::to_string(card.sprite->tag()));
            return;
        }
        wait(between(5, 30));
        return;
    }
    // RePlay and Next exist only here; Home is there all game long.
    engine::Node* home = findByFile(screen, "Button_Home.png");
    if (home == nullptr || home->opacity() != 255) {
        wait(between(3, 12));  // the game is handing over to the review
        return;
    }
    // 0 to 3 choose RePlay, 4 to 7 Next, and 8 or 9 Home: 40, 40 and 20 percent. This holds only
    // once all three have been used, since the list below replaces the choice while any is left.
    const int pick = between(0, 9);
    std::string button = pick < 4 ? "Button_RePlay.png" : pick < 8 ? "Button_Next.png" : "Button_Home.png";
    std::vector<std::string> unused;  // a button not yet seen at work comes first
    for (const char* name : {"RePlay", "Next", "Home"}) {
        if (!session_.buttonsUsed().contains(name)) {
            unused.push_back(std::string("Button_") + name + ".png");
        }
    }
    if (!unused.empty()) {
        button = unused[static_cast<std::size_t>(between(0, static_cast<int>(unused.size()) - 1))];
    }
    // The search covers the whole screen, where Home was found above, not just the review.
    if (randomTargetWithPrefix(screen, button, target)) {
        tap(target.centre, "on " + nameOf(target) + " over the review");
    }
}

void SoakPlayer::mapMove(engine::Node& screen) {
    Target target;
    // One roll is shared by the tests below: under 55 taps a level, then up to 70 or 85 the
    // settings button, and the rest scrolls. With no level on screen, the low rolls fall through
    // to the settings test.
    const int choice = between(0, 99);
    // The level pictures on screen, and whether one not opened yet lies beyond them to the right.
    std::vector<std::pair<Target, int>> levels;
    for (const Target& t : targetsUnder(screen, design_)) {
        int level = 0;
        char tail = 0;
        // sscanf does not report whether text after its last conversion matched, so the final
        // letter is read as a conversion of its own. "Level_7.png" gives 2 with level 7 and tail
        // g, whereas "Level_7.jpg" gives only 1.
        if (std::sscanf(t.sprite->fileName().c_str(), "Level_%d.pn%c", &level, &tail) == 2 && tail == 'g') {
            levels.emplace_back(t, level);
        }
    }
    std::vector<std::pair<Target, int>> fresh = levels;
    std::erase_if(fresh, [this](const auto& l) { return levelsOpened_.contains(l.second); });
    if (choice < 55 && !levels.empty()) {
        // Unopened levels are preferred but not exclusive: three times in ten the pick is from all
        // levels on screen, opened ones included.
        const std::vector<std::pair<Target, int>>& pool = !fresh.empty() && chance(0.7) ? fresh : levels;
        const auto& [level, number] = pool[static_cast<std::size_t>(between(0, static_cast<int>(pool.size()) - 1))];
        // The number is recorded when the tap is made, whether or not the level then opens.
        levelsOpened_.insert(number);
        tap(level.centre, "on " + nameOf(level));
        return;
    }
    const bool settingsSeen = session_.classesSeen().contains("SettingPopup");
    // Until the settings popup has been met, its button gets 30 rolls in a hundred instead of 15,
    // provided levels are on screen.
    if (choice < (settingsSeen ? 70 : 85) && randomTargetWithPrefix(screen, "Button_Settings.png", target)) {
        tap(target.centre, "on the settings button");
        return;
    }
    // Scroll the map sideways, more often towards levels not opened yet (a leftward drag shows higher levels).
    int highestShown = 0;
    for (const auto& l : levels) {
        highestShown = std::max(highestShown, l.second);
    }
    // With levels 4 to 6 on screen, all opened, and 9 still unopened, this becomes true and the
    // drag goes left four times in five. With no level on screen the search starts at 1.
    bool freshBeyond = false;
    for (int n = highestShown + 1; n <= kLevelCount; ++n) {
        freshBeyond = freshBeyond || !levelsOpened_.contains(n);
    }
    const bool leftward = chance(fresh.empty() && freshBeyond ? 0.8 : 0.5);
    const engine::Vec2 from = randomPoint();
    const float by = static_cast<float>(between(100, 600)) * (leftward ? -1.0F : 1.0F);
    // The end is held inside the design width, so a drag can be shorter than drawn: from x = 200
    // by -350 it ends at 0 and covers only 200.
    drag(from, {std::clamp(from.x + by, 0.0F, design_.width), from.y}, false, "scrolls the map");
}

// Leaves the game now and then, and otherwise drags the card in play onto a sprite with the same
// tag. A fully opaque Home button is taken as the sign that the game accepts input.
void SoakPlayer::gameMove(engine::Node& screen) {
    engine::Node* home = findByFile(screen, "Button_Home.png");
    if (home == nullptr || home->opacity() != 255) {
        wait(between(3, 20));  // the game is not taking input yet
        return;
    }
    // Now and then a way out of the game that has not been seen at work yet.
    if (!session_.buttonsUsed().contains("Back") && chance(0.03)) {
        note("back key, to leave the game");
        session_.backKey();
        session_.frame();
        return;
    }
    Target target;
    if (!session_.buttonsUsed().contains("Home") && chance(0.03) &&
        randomTargetWithPrefix(screen, "Button_Home.png", target)) {
        tap(target.centre, "on Home, to leave the game");
        return;
    }
    // The card in play is the tagged sprite drawn on top that has a partner with the same tag elsewhere.
    const std::vector<Target> targets = targetsUnder(screen, design_);
    // Going backwards starts with the sprite drawn on top. One without a partner is passed over
    // for the next below it, and sprites with a tag of zero or less never take part.
    for (auto held = targets.rbegin(); held != targets.rend(); ++held) {
        if (held->sprite->tag() <= 0) {
            continue;
        }
        std::vector<Target> partners;
        std::vector<Target> others;
        for (const Target& t : targets) {
            if (t.sprite == held->sprite || t.sprite->tag() <= 0) {
                continue;
            }
            (t.sprite->tag() == held->sprite->tag() ? partners : others).push_back(t);
        }
        if (partners.empty()) {
            continue;
        }
        // One drag in ten goes to a wrong sprite on purpose, if there is one, so that mismatches
        // are played too.
        const bool wrong = !others.empty() && chance(0.1);
        const std::vector<Target>& pool = wrong ? others : partners;
        const Target& onto = pool[static_cast<std::size_t>(between(0, static_cast<int>(pool.size()) - 1))];
        drag(held->centre, onto.centre, false,
             nameOf(*held) + (wrong ? " onto the wrong " : " onto its match ") + nameOf(onto));
        return;
    }
    // No two sprites on screen share a positive tag at the moment.
    wait(between(3, 20));
}

void SoakPlayer::tap(engine::Vec2 p, const std::string& what) {
    const int hold = between(1, 8);
    note("tap " + text(p) + " " + what + (hold > 1 ? ", held " + std::to_string(hold) + " frames" : ""));
    // Decided before the finger goes down, but acted on after the hold, while it is still down.
    // The touch is lifted afterwards in either case, so no finger stays down for the next move.
    const bool interrupted = chance(focused_ ? kFocusedInterruptChance : kRestlessInterruptChance);
    session_.touchDown(0, p);
    session_.frames(hold);
    if (interrupted) {
        interrupt();
    }
    session_.touchUp(0, p);
    session_.frame();
}

void SoakPlayer::drag(engine::Vec2 from, engine::Vec2 to, bool cancelAtEnd, const std::string& what) {
    const int steps = between(3, 10);
    note("drag " + text(from) + " -> " + text(to) + " in " + std::to_string(steps) + " moves" +
         (cancelAtEnd ? ", cancelled" : "") + ": " + what);
    // Now and then the back key or a trip to the background comes in the middle of the drag.
    const int interruptAt =
        chance(focused_ ? kFocusedInterruptChance : kRestlessInterruptChance) ? between(1, steps) : 0;
    session_.touchDown(0, from);
    session_.frame();
    std::uniform_real_distribution<float> jitter(-4.0F, 4.0F);
    for (int i = 1; i <= steps; ++i) {
        // With four steps the finger passes a quarter, half and three quarters of the way. Only
        // these points in between are shaken, by up to 4 units on each axis; the last is left
        // exact so that the drag ends on its target.
        engine::Vec2 p = lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        if (i < steps) {
            const float jx = jitter(rng_);
            p += engine::Vec2{jx, jitter(rng_)};
        }
        session_.touchMove(0, p);
        session_.frames(between(1, 3));
        // The drag carries on after the interruption with its remaining steps, so the game also
        // receives moves for a touch that began before it.
        if (i == interruptAt) {
            interrupt();
        }
    }
    if (cancelAtEnd) {
        session_.touchCancel(0, to);
    } else {
        session_.touchUp(0, to);
    }
    session_.frame();
}

// Leaves the finger down: lifting or cancelling it is up to the calling gesture.
void SoakPlayer::interrupt() {
    if (chance(0.5)) {
        note("  back key during the gesture");
        session_.backKey();
        session_.frame();
        return;
    }
    const int away = between(1, 120);
    note("  background for " + std::to_string(away) + " frames during the gesture");
    session_.background();
    session_.frames(away);
    session_.foreground();
    session_.frame();
}

void SoakPlayer::twoFingers() {
    engine::Scene& scene = session_.scene();
    Target target;
    std::array<engine::Vec2, 2> at{};
    std::array<engine::Vec2, 2> to{};
    // Both paths are fixed before the first touch, because the frames in between may move or
    // remove the sprites. Half the time a finger ends where it landed, like a tap.
    for (std::size_t f = 0; f < 2; ++f) {
        at[f] = randomTarget(scene, target) ? target.centre : randomPoint();
        to[f] = chance(0.5) ? at[f] : randomPoint();
    }
    const int moves = between(0, 8);
    note("two fingers: " + text(at[0]) + " -> " + text(to[0]) + " and " + text(at[1]) + " -> " + text(to[1]) + " in " +
         std::to_string(moves) + " moves");
    session_.touchDown(0, at[0]);
    session_.frames(between(0, 4));
    session_.touchDown(1, at[1]);
    session_.frames(between(1, 4));
    for (int i = 1; i <= moves; ++i) {
        // With no moves the loop is not entered, so this never divides by zero.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        // Each step moves one finger only, but the fraction grows for both, so a finger can jump:
        // picked first at step 3 of 4, it goes straight to three quarters of its way.
        const std::size_t finger = chance(0.5) ? 0 : 1;
        session_.touchMove(static_cast<int>(finger), lerp(at[finger], to[finger], f));
        session_.frames(between(0, 2));
    }
    const std::size_t first = chance(0.5) ? 0 : 1;
    // 1 - first is the other finger, so both touches end, each by its own lift or cancel. They end
    // at their targets even if a finger was never picked to move.
    for (const std::size_t finger : {first, 1 - first}) {
        if (chance(0.15)) {
            session_.touchCancel(static_cast<int>(finger), to[finger]);
        } else {
            session_.touchUp(static_cast<int>(finger), to[finger]);
        }
        session_.frames(between(0, 3));
    }
    session_.frame();
}

// Half the time the finger first slips by up to 30 units on each axis. The cancel still reports
// the starting point.
void SoakPlayer::cancelAt(engine::Vec2 p, const std::string& what) {
    const int hold = between(1, 10);
    note("touch " + text(p) + " cancelled after " + std::to_string(hold) + " frames" + what);
    session_.touchDown(0, p);
    session_.frames(hold);
    if (chance(0.5)) {
        session_.touchMove(
            0, p + engine::Vec2{static_cast<float>(between(-30, 30)), static_cast<float>(between(-30, 30))});
        session_.frame();
    }
    session_.touchCancel(0, p);
    session_.frame();
}

void SoakPlayer::wait(int frames) {
    note("waits " + std::to_string(frames) + " frames");
    session_.frames(frames);
}

}  // namespace soak
