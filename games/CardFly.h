#pragma once
// The card review that ends every game: the level's twelve cards thrown up in random arcs, named when tapped.

#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"

/// A layer over a finished game (z-order 10 in the game layer). It dims the game and throws one idle card every
/// 1.5 to 2.5 s; a tapped flying card speaks its object's name, flips to its back and drops out of sight.
/// Its touch listener does not swallow, so the game's buttons above and below keep working.
///
/// A card is idle when it runs no action and lies below y = 0, flying while it runs the action tagged
/// kFlightTag, and flipping while it runs the untagged flip sequence.
class CardFly : public engine::Layer {
public:
    /// Action tag of a card's flight: the only mark of a card that can be tapped.
    static constexpr int kFlightTag = 111;

    /// A ready review layer, or null if the layer cannot be set up.
    static engine::Ref<CardFly> create();
    /// A scene holding only a review (no part of the game uses it).
    static engine::Ref<engine::Scene> createScene();

    bool init() override;
    /// Throws one idle card and schedules the next throw.
    void startCardJump();
    /// Creates the touch listener (no key listener: the game underneath handles the back key).
    void registerTouch();

    /// The twelve cards in creation order (retained by this layer).
    [[nodiscard]] const std::vector<engine::Ref<engine::Sprite>>& cards() const { return cards_; }

    CardFly() = default;  // use create(); public for makeRef

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMovedOrEnded(const engine::Touch& touch);
    void flip(engine::Sprite* card);
    void scheduleNextThrow(std::uint32_t delayDraw);

    engine::Ref<engine::TouchListener> touchListener_;
    /// The latest touch, in this layer's coordinates.
    engine::Vec2 touchPoint_;
    std::vector<engine::Ref<engine::Sprite>> cards_;
};
