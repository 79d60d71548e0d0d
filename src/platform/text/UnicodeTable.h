#pragma once
// The Unicode data of the table back-end (TableRules.cpp): generated from ICU into
// UnicodeTable.cpp by blocks-text-table (tool/), so the web build needs no ICU. Every list is
// sorted by code point.
#include <cstdint>
#include <span>

namespace blocks::platform::unicode_table {

// `count` code points from `first`, each mapped to `size` code points of kPool: with `step`
// (then size is 1), first + i maps to kPool[offset] + i; without, to the `size` code points at
// kPool[offset + i * size]. A code point in no run maps to itself.
struct MappingRun {
    char32_t first;
    std::uint16_t count;
    std::uint8_t size;
    bool step;
    std::uint32_t offset;
};

// Two characters canonical composition joins when they meet (Hangul syllables aside, which
// are composed by their formula). Sorted by first, then second.
struct Composition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

// The canonical combining class of a character the fold keeps, where it is not 0.
struct CombiningClass {
    char32_t code;
    std::uint8_t value;
};

enum class CharacterClass : std::uint8_t {
    Hidden,            // not drawn, or without a width of its own
    Visible,           // letters, digits, spacing marks, punctuation, symbols
    DirectionControl,  // embeddings, overrides, isolates and their pops
};

// Code points first..last of one class; a code point in no run is Hidden.
struct ClassRun {
    char32_t first;
    char32_t last;
    CharacterClass value;
};

extern const std::span<const char32_t> kPool;
// What the fold keeps of each character: its compatibility decomposition without the
// ignorable characters (format characters, non-spacing and enclosing marks, default ignorables).
extern const std::span<const MappingRun> kDecompositions;
// The matching form of each character that can remain once the kept characters are composed.
extern const std::span<const MappingRun> kFolds;
extern const std::span<const Composition> kCompositions;
extern const std::span<const CombiningClass> kCombiningClasses;
extern const std::span<const ClassRun> kClasses;

}  // namespace blocks::platform::unicode_table
