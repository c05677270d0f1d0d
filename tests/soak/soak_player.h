#pragma once
// A random player for soak runs: taps, drags, cancels, back keys and trips to the background, biased towards
// the moves that take a child (and now and then a parent) through every screen of the game.

#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/types.h"
#include "tests/soak/scene_walk.h"
#include "tests/soak/soak_session.h"

namespace soak {

/// Plays one move at a time on a session. Its choices come from its own generator, seeded separately from the
/// game's random source, so a seed replays the same session move for move.
///
/// Each new screen or popup gets a mood: a focused player mostly makes the move that screen asks for (answers the
/// parental gate, drags the card in play onto its match, taps a flying card of the review), a restless one
/// mostly taps, drags and presses keys anywhere.
class SoakPlayer {
public:
    SoakPlayer(SoakSession& session, std::uint32_t seed);

    /// One move (a gesture over one or more frames), then a short pause.
    void playOneMove();

    /// The latest moves, oldest first, for the failure report.
    [[nodiscard]] std::string recentMoves() const;

private:
    enum class Move : std::uint8_t {
        Purposeful,
        SpriteTap,
        PointTap,
        SpriteDrag,
        Cancel,
        Back,
        Pause,
        ButtonTap,
        Wait,
        TwoFingers
    };

    [[nodiscard]] Move pickMove();
    void purposefulMove();
    void answerGate(engine::Node& gate);
    void chooserMove(engine::Node& chooser);
    void reviewMove(engine::Node& screen, engine::Node& review);
    void mapMove(engine::Node& screen);
    void gameMove(engine::Node& screen);

    // Gestures; each ends with the touch lifted or cancelled.
    void tap(engine::Vec2 p, const std::string& what);
    void drag(engine::Vec2 from, engine::Vec2 to, bool cancelAtEnd, const std::string& what);
    void cancelAt(engine::Vec2 p, const std::string& what);
    /// The back key, or the background and back, while a finger is down.
    void interrupt();
    /// A second finger lands while the first taps or drags; the two lift in either order.
    void twoFingers();
    void wait(int frames);

    /// A random on-screen sprite under `root` (false if there is none).
    bool randomTarget(engine::Node& root, Target& out);
    /// A random on-screen sprite under `root` whose file starts with `prefix`.
    bool randomTargetWithPrefix(engine::Node& root, const std::string& prefix, Target& out);
    [[nodiscard]] engine::Vec2 randomPoint();
    [[nodiscard]] int between(int low, int high);
    [[nodiscard]] bool chance(double p);
    void note(const std::string& move);

    SoakSession& session_;
    std::mt19937 rng_;
    engine::Size design_;
    // What the current mood was picked for: the scene (by count), its top game layer and until when.
    int screenSeen_ = -1;
    const engine::Node* layerSeen_ = nullptr;  // compared only, never followed
    double moodUntil_ = 0.0;
    bool focused_ = true;
    /// Levels the player has tapped on the map; it goes looking for the others.
    std::set<int> levelsOpened_;
    std::deque<std::string> recent_;
};

}  // namespace soak
