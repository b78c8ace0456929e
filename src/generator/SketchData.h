#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// The sign: a matrix of 64 columns of 16 LEDs.
inline constexpr int kSignColumns = 64;
inline constexpr int kSignRows = 16;

// The pixel data of a sketch. A column word has bit y set when row y of that
// 16-pixel column is lit; row 0, the top row, is the least significant bit.
struct SketchData
{
    // Array b: the title's first screen, as wide as the sign.
    static constexpr int kTitleColumns = kSignColumns;

    std::array<quint16, kTitleColumns> title{}; // array b
    std::vector<quint16> scroll;                // the slen columns behind c's lead-in zeros

    int slen() const { return int(scroll.size()); }
    bool operator==(const SketchData &) const = default;
};
