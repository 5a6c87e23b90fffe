#pragma once
// The 16-colour palette that every drawing names by number.
#include <cstdint>

namespace velqor {

struct Rgb {
  uint8_t r, g, b;
  friend constexpr bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// Palette colour n (taken modulo 16, as the old colour function did).
constexpr Rgb PaletteColor(int n) { return kPalette[((n % 16) + 16) % 16]; }

}  // namespace velqor
