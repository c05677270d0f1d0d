#pragma once
// Plain value types shared by the whole engine: points, sizes, rectangles, colours and 2D affine transforms.
// Units are design units, origin bottom left, y up; angles in degrees, positive clockwise.

#include <cstdint>

namespace engine {

/// A point or vector in design units.
struct Vec2 {
    float x = 0.0F;
    float y = 0.0F;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const;
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

/// A width and height in design units.
struct Size {
    float width = 0.0F;
    float height = 0.0F;
    constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle: bottom-left origin and size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr bool operator==(const Rect&) const = default;

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5F; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5F; }
    /// Edges count as inside.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    [[nodiscard]] constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

/// An 8-bit RGB colour (a node's tint).
struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Rgb&) const = default;
};

/// An 8-bit RGBA colour.
struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Rgba&) const = default;
};

/// A floating-point RGBA colour, each channel nominally 0..1 (particles use it).
struct Rgbaf {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;
    constexpr bool operator==(const Rgbaf&) const = default;
};

/// Blend factors for drawing (the usual GL factor names).
enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor
};

/// A source/destination blend factor pair.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    float a = 1.0F;
    float b = 0.0F;
    float c = 0.0F;
    float d = 1.0F;
    float tx = 0.0F;
    float ty = 0.0F;

    static constexpr Transform identity() { return {}; }
    /// this applied after `inner`: (this * inner)(p) == this(inner(p)).
    [[nodiscard]] constexpr Transform operator*(const Transform& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] Transform inverse() const;
    /// The axis-aligned box around the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
};

}  // namespace engine
