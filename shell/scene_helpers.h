#pragma once
// The small helpers every screen and game uses to place pictures, play sounds, throw star bursts, lay a
// coloured backdrop and take the next step after a delay.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/layer.h"
#include "engine/node.h"
#include "engine/sprite.h"

/// Makes a sprite from a picture, adds it to `parent` at `zOrder` (declared unsigned, passed on as signed, so
/// the all-ones value means -1), sets its position and scales. The parent owns it; the result is non-owning.
engine::Sprite* createSprite(engine::Node* parent, std::string fileName, engine::Vec2 position, std::uint32_t zOrder,
                             float scaleX, float scaleY);
/// Plays "TapItem.mp3" (a child touches a picture or card).
void TapItem();  // NOLINT(readability-identifier-naming)
/// Plays "TapButton.mp3" (a button is pressed).
void TapButton();  // NOLINT(readability-identifier-naming)
/// Plays a file as an effect: no loop, pitch 1, pan 0, gain 1.
void playSound(std::string fileName);
/// A star burst: flag true is the big screen-wide burst that ends a game (centred, "ViewDone.mp3"); false a
/// sparkle at `position` with "Sparkle_1.mp3" or "Sparkle_2.mp3". The emitter is added at z-order 1000.
void setParticle(engine::Node* parent, engine::Vec2 position, bool flag);
/// A full-window colour layer in a random palette colour, added to `parent` at z-order 0.
engine::ColorLayer* createColorLayer(engine::Node* parent);
/// Runs on `node` a delay of `seconds` followed by `then` (the node's life ends both: a node that leaves the
/// scene first never calls it).
void callAfter(engine::Node& node, float seconds, std::function<void()> then);
