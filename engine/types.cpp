// Vector length, transform inversion and the bounding box of a transformed rectangle.

#include "engine/types.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Holds the out-of-line vector and transform maths; hypot avoids overflow in the intermediate
// squares.
float Vec2::length() const {
    return std::hypot(x, y);
}

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse, so identity stands in and nothing is
    // divided by zero.
    if (det == 0.0F) {
        return identity();
    }
    const float inv = 1.0F / det;
    Transform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverse offset undoes the shift after scaling back: a = 2, d = 4, tx = 6 gives -24 / 8 =
    // -3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Transform::apply(const Rect& r) const {
    // Rotation or mirroring can make any corner the extreme one, so all four are transformed.
    const Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    const Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    const Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
    const Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect{{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace engine
