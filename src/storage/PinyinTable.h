#pragma once

// The table of Han characters' toneless readings, made at build time by tools/pinyingen from the
// Unihan readings. Read it through Pinyin.h.

#include <cstdint>

namespace Pinyin::Table {

struct Character {
    char32_t codePoint;
    std::uint32_t firstReading; // index into Readings
    std::uint32_t readingCount;
};

extern const char *const Syllables[]; // sorted: "a", "ai", "an", …
extern const int SyllableCount;
extern const std::uint16_t Readings[]; // indexes into Syllables
extern const Character Characters[]; // sorted by code point
extern const int CharacterCount;

} // namespace Pinyin::Table
