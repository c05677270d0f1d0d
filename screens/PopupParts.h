#pragma once
// The parts that the level map's popups share: the opening sound and dimmer, the panel and close button that
// fade in, and the hand-back to the level screen followed by the delayed removal when a popup closes.

#include <functional>
#include <string>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace popupparts {

/// A popup of the level map: it plays "PopupOpen.mp3" when it is first shown, which for a popup built ahead
/// (the chooser, built at the tap on a level) is when it is added to the screen, not when it is built.
class PopupLayer : public engine::Layer {
public:
    void onEnter() override;

private:
    bool opened_ = false;
};

/// Adds a black dimmer scaled by 3 (covering phone bands too) that fades from opacity 0 to 180 over 0.5 s
/// once the popup is shown.
void openWithDimmer(engine::Layer& popup);

/// The popup's board at the design centre, z-order 0, fading in over 0.5 s. Non-owning result.
engine::Sprite* addPanel(engine::Layer& popup, const std::string& fileName);

/// The close button centred on the panel's right edge at height `y`, fading in over 0.55 s. Its opacity is the
/// popup's input gate, so input opens 0.55 s after the popup is shown. Non-owning result.
engine::Sprite* addCloseButton(engine::Layer& popup, const engine::Sprite& panel, float y);

/// A point of the landscape panel's layout moved onto the panel in either orientation: the panel sits at the
/// design centre, so in portrait the point moves by the difference of the two centres, (-128, +128).
engine::Vec2 onPanel(engine::Vec2 landscapePoint);

/// Shrinks the popup about the design centre, when it must, so that its panel and the close button on the
/// panel's right edge fit the design area with a small margin (a 900-wide panel on a 768-wide portrait
/// screen). Landscape tablets and phones keep scale 1. Touches are converted into the popup's coordinates, so
/// every hit test follows.
void fitToScreen(engine::Layer& popup, const engine::Sprite& panel, const engine::Sprite& closeButton);

/// Sets the node's opacity to 0 and fades it in over `seconds`.
void fadeInFromClear(engine::Node& node, float seconds);

/// A popup's two listeners, held by the popup.
struct Listeners {
    engine::Ref<engine::TouchListener> touch;
    engine::Ref<engine::KeyListener> key;
};

/// Registers a popup's listeners: a touch listener that swallows every touch (nothing below the popup sees
/// one), whose began goes to `onBegan` and whose moves and ends only record the touch point in the popup's
/// coordinates, and a key listener for `onKey`.
Listeners listen(engine::Layer& popup, engine::Vec2& touchPoint, std::function<bool(const engine::Touch&)> onBegan,
                 std::function<void(engine::KeyCode)> onKey);

/// Ends a popup: calls `tellOpener` (if set; the screen that opened the popup reopens its input), at once, then
/// after 0.5 s plays "PopupClose.mp3" and removes the popup from its parent.
void closePopup(engine::Layer& popup, const std::function<void()>& tellOpener);

}  // namespace popupparts
