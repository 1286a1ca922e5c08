// Small value types shared by the engine and the game: 2D and 3D points and colours,
// all of 32-bit floats.
#pragma once

#include <cmath>

namespace gelmo {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Compares the components exactly, without tolerance, so results that were rounded differently
  // can be unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  // z may be left out, which puts a 2D point on the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vector3 normalized() const {
    float m = magnitude();
    // A length of 1e-6 or less gives the zero vector instead of a division by almost nothing, so
    // callers must expect a result without direction. {3, 0, 4} has length 5 and becomes {0.6, 0,
    // 0.8}.
    return m > 1e-6f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static constexpr Vector3 up() { return {0, 1, 0}; }
};

struct Color {
  // Starts as White(), unlike the vectors, which start at zero.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
};

}  // namespace gelmo
