// SDL events through the desktop's input mapping into the engine: where touches land in design space, which
// events become touches, keys, scrolls and life-cycle calls.

#include "desktop/input_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"

namespace desktop {
namespace {

/// One touch callback as a listener saw it.
struct Seen {
    // Holds "began", "moved" or "ended", depending on which of the listener's three callbacks
    // fired.
    std::string phase;
    int id;
    // The location as the listener received it: design space, with y counted up from the bottom.
    engine::Vec2 at;
};

// Runs the mapper against a headless engine: SetUp hangs listeners on one layer, and they append
// what they receive to seen_, keys_ and scrolls_. Tests build SDL events with the static helpers,
// pass them through feed(), then compare the recordings or the returned actions. Nothing clears
// the recordings, so they add up over several feed() calls within a test.
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        scene->addChild(layer);
        auto touches = engine::TouchListener::create();
        touches->onBegan = [this](const engine::Touch& t) {
            seen_.push_back({"began", t.id, t.location});
            return true;
        };
        touches->onMoved = [this](const engine::Touch& t) { seen_.push_back({"moved", t.id, t.location}); };
        touches->onEnded = [this](const engine::Touch& t) { seen_.push_back({"ended", t.id, t.location}); };
        auto keys = engine::KeyListener::create();
        // Only releases are recorded, so a key press that wrongly came through as a release would
        // show up in keys_.
        keys->onReleased = [this](engine::KeyCode k) { keys_.push_back(k); };
        auto scrolls = engine::ScrollListener::create();
        scrolls->onScrolled = [this](engine::Vec2 amount) {
            scrolls_.push_back(amount);
            return true;
        };
        engine::Director::instance().runScene(scene);
        engine::Director::instance().events().addListener(touches, layer.get());
        engine::Director::instance().events().addListener(keys, layer.get());
        engine::Director::instance().events().addListener(scrolls, layer.get());
        host_.stepFrame();
    }

    /// Feeds events as a 1024 x 768 window (no high-DPI scaling) and runs a frame to deliver them.
    std::vector<HostAction> feed(const std::vector<SDL_Event>& events) {
        // All events are mapped before the single frame runs, and each returned action has the
        // same index as its event.
        std::vector<HostAction> actions;
        actions.reserve(events.size());
        for (const SDL_Event& e : events) {
            actions.push_back(mapper_.handle(e, *engine::Director::instance().view(), 1.0F, 1.0F, 1024, 768));
        }
        host_.stepFrame();
        return actions;
    }

    // SDL_Event is a union, so the coordinates must be written through the member that matches the
    // type. Anything but a motion is built as a left-button event. A motion's button state stays
    // zero, so a drag can be recognised only from the button-down fed before it.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from its top-left corner, not as
    // pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        return e;
    }
    static SDL_Event key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event keyDown(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        return e;
    }
    // Only the precise amounts are filled in; the integer x and y stay 0. The expected scrolls
    // therefore depend on the mapper reading the precise fields, which also carry a trackpad's
    // half notches.
    static SDL_Event wheel(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        return e;
    }
    // Window events share one SDL type; which one it is stands in the event byte.
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    // The same size as the window that feed() reports, so window pixels and design units match one
    // to one.
    engine::HeadlessHost host_{{1024, 768}};
    // GoogleTest builds a new fixture for each test, so finger ids and the background state start
    // afresh.
    InputMapper mapper_;
    std::vector<Seen> seen_;
    std::vector<engine::KeyCode> keys_;
    std::vector<engine::Vec2> scrolls_;
};

TEST_F(InputMapperTest, TheMouseIsTouchZeroWithTheWindowsYAxisFlipped) {
    // Design y is 768 minus window y: 700 becomes 68, 600 becomes 168 and 68 becomes 700, while x
    // passes through unchanged.
    feed({mouse(SDL_MOUSEBUTTONDOWN, 100, 700), mouse(SDL_MOUSEMOTION, 150, 600), mouse(SDL_MOUSEBUTTONUP, 200, 68)});
    ASSERT_EQ(seen_.size(), 3U);
    EXPECT_EQ(seen_[0].phase, "began");
    EXPECT_EQ(seen_[0].id, 0);
    EXPECT_EQ(seen_[0].at, (engine::Vec2{100, 68}));
    EXPECT_EQ(seen_[1].phase, "moved");
    EXPECT_EQ(seen_[1].at, (engine::Vec2{150, 168}));
    EXPECT_EQ(seen_[2].phase, "ended");
    EXPECT_EQ(seen_[2].at, (engine::Vec2{200, 700}));
}

TEST_F(InputMapperTest, MouseMovesWithoutAPressedButtonAreNotTouches) {
    // The release has no press before it either, so it must not produce an "ended" without a
    // "began".
    feed({mouse(SDL_MOUSEMOTION, 10, 10), mouse(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_TRUE(seen_.empty());
}

TEST_F(InputMapperTest, MouseEventsMadeUpFromFingersAreLeftToTheFingers) {
    const auto fromTouch = static_cast<Uint32>(-1);  // SDL_TOUCH_MOUSEID
    // Both pairs point at the window's centre: 0.5 x 1024 = 512 and 0.5 x 768 = 384. If the mouse
    // pair were mapped as well, four touches would be seen instead of two.
    feed({mouse(SDL_MOUSEBUTTONDOWN, 512, 384, fromTouch), finger(SDL_FINGERDOWN, 77, 0.5F, 0.5F),
          mouse(SDL_MOUSEBUTTONUP, 512, 384, fromTouch), finger(SDL_FINGERUP, 77, 0.5F, 0.5F)});
    ASSERT_EQ(seen_.size(), 2U);
    EXPECT_EQ(seen_[0].phase, "began");
    // Id 0 belongs to the mouse, so id 1 shows that the touch came from the finger.
    EXPECT_EQ(seen_[0].id, 1);
    EXPECT_EQ(seen_[0].at, (engine::Vec2{512, 384}));
    EXPECT_EQ(seen_[1].phase, "ended");
}

TEST_F(InputMapperTest, EachFingerIsItsOwnTouchAtItsFractionOfTheWindow) {
    // SDL's ids 1000 and 2000 become touch ids 1 and 2. Fractions are scaled and y is flipped:
    // (0.25, 0.25) gives x = 256 and y = 0.75 x 768 = 576, and the move to (0.5, 0.75) gives (512,
    // 192).
    feed({finger(SDL_FINGERDOWN, 1000, 0.25F, 0.25F), finger(SDL_FINGERDOWN, 2000, 0.75F, 0.5F),
          finger(SDL_FINGERMOTION, 2000, 0.5F, 0.75F), finger(SDL_FINGERUP, 1000, 0.25F, 0.25F),
          finger(SDL_FINGERUP, 2000, 0.5F, 0.75F)});
    ASSERT_EQ(seen_.size(), 5U);
    EXPECT_EQ(seen_[0].id, 1);
    EXPECT_EQ(seen_[0].at, (engine::Vec2{256, 576}));
    EXPECT_EQ(seen_[1].id, 2);
    EXPECT_EQ(seen_[1].at, (engine::Vec2{768, 384}));
    EXPECT_EQ(seen_[2].phase, "moved");
    EXPECT_EQ(seen_[2].id, 2);
    EXPECT_EQ(seen_[2].at, (engine::Vec2{512, 192}));
    EXPECT_EQ(seen_[3].id, 1);
    // The second finger keeps id 2 until it lifts, although id 1 became free just before.
    EXPECT_EQ(seen_[4].id, 2);
    EXPECT_EQ(mapper_.activeFingers(), 0U);
    // A finger after both lifted takes the first free id again.
    feed({finger(SDL_FINGERDOWN, 3000, 0.1F, 0.1F)});
    EXPECT_EQ(seen_.back().id, 1);
}

TEST_F(InputMapperTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    // A key without a meaning of its own is still delivered, as Other, rather than dropped.
    feed({key(SDLK_ESCAPE), key(SDLK_AC_BACK), key(SDLK_a)});
    EXPECT_EQ(keys_,
              (std::vector<engine::KeyCode>{engine::KeyCode::Back, engine::KeyCode::Back, engine::KeyCode::Other}));
}

TEST_F(InputMapperTest, TheWheelATrackpadSwipeAndTheArrowKeysScroll) {
    // One notch towards the player (SDL counts away from the player as up), half a notch sideways from a
    // trackpad, a flipped wheel, then the four arrow keys; other keys pressed scroll nothing.
    feed({wheel(0.0F, -1.0F), wheel(0.5F, 0.0F), wheel(0.0F, -1.0F, SDL_MOUSEWHEEL_FLIPPED), keyDown(SDLK_RIGHT),
          keyDown(SDLK_LEFT), keyDown(SDLK_DOWN), keyDown(SDLK_UP), keyDown(SDLK_a)});
    const float notch = engine::kWheelNotchPixels;  // a 1024 x 768 window on the design area: pixels are units
    const float step = engine::kArrowKeyScroll;
    // Vertical wheel amounts change sign and horizontal ones keep it: y = -1 gives +notch, x = 0.5
    // gives +half a notch. The flipped wheel reverses its -1 first, hence -notch. Down scrolls the
    // same way as a notch towards the player.
    EXPECT_EQ(scrolls_, (std::vector<engine::Vec2>{{0.0F, notch},
                                                   {notch * 0.5F, 0.0F},
                                                   {0.0F, -notch},
                                                   {step, 0.0F},
                                                   {-step, 0.0F},
                                                   {0.0F, step},
                                                   {0.0F, -step}}));
    EXPECT_TRUE(keys_.empty()) << "key presses are not key releases";
}

TEST_F(InputMapperTest, MinimiseAndRestoreAreOneBackgroundAndOneForegroundCall) {
    // Minimising and SDL's own life-cycle event both announce the same change, so the mapper has
    // to remember its state. The first announcement yields the action; the repeat yields None, as
    // does the second restore.
    const std::vector<HostAction> actions =
        feed({window(SDL_WINDOWEVENT_MINIMIZED), plain(SDL_APP_WILLENTERBACKGROUND), window(SDL_WINDOWEVENT_RESTORED),
              plain(SDL_APP_DIDENTERFOREGROUND), window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(actions, (std::vector<HostAction>{HostAction::EnterBackground, HostAction::None,
                                                HostAction::EnterForeground, HostAction::None, HostAction::None}));
    EXPECT_FALSE(mapper_.inBackground());
}

TEST_F(InputMapperTest, ClosingTheWindowQuitsAndResizingIsReported) {
    // Closing the window and SDL's general quit event both end in the same action.
    EXPECT_EQ(feed({window(SDL_WINDOWEVENT_CLOSE)}), std::vector<HostAction>{HostAction::Quit});
    EXPECT_EQ(feed({plain(SDL_QUIT)}), std::vector<HostAction>{HostAction::Quit});
    EXPECT_EQ(feed({window(SDL_WINDOWEVENT_SIZE_CHANGED)}), std::vector<HostAction>{HostAction::Resized});
}

}  // namespace
}  // namespace desktop
