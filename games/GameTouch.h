#pragma once
// A touch as a game's hooks receive it: which finger, and where in the game layer's own coordinates.

#include "engine/types.h"

/// One finger's touch handed from the frame to its game: the finger's id and the point in the layer's
/// coordinates (design units).
struct GameTouch {
    int finger = 0;
    engine::Vec2 point;
};
