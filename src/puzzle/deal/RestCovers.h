#pragma once
// Once a first piece covers part of a joint line, the rest of its empty cells: where each
// piece covers all of it, kept, since the first's many places leave only a few rests.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/deal/JointLines.h"

namespace blocks::puzzle::FastDeal {

namespace {

class LineRestCovers : public JointLines {
protected:
    using JointLines::JointLines;

    // For the rest of a line's empty cells, where each piece can cover it all: the first pieces'
    // places touching a line leave only a few different rests, so a piece's answer for a rest
    // is worked out once, when first asked for.
    struct RestCover {
        Bits rest;
        Extent extent;
        PieceSet known;     // the pieces worked out,
        PieceSet covering;  // and those of them that can cover it
        Bits reach;         // the cells of all those places, where asked for
        std::array<Bits, kMaxDistinct> corners;  // [piece] for the covering pieces
    };
    void Start(RestCover& cover, int line, Bits rest) const {
        cover.rest = rest;
        cover.extent = LineExtent(line, rest);
        cover.known = cover.covering = 0;
        cover.reach = 0;
    }
    // The corners are those where the piece may go once the complete lines have cleared, or all
    // of them where that is not worked out yet: the callers test each place against the board.
    // withReach: also gather the cells of those places.
    template <bool withReach>
    const RestCover& WorkOut(RestCover& cover, PieceSet pieces) const {
        for (PieceSet missing = pieces & ~cover.known; missing != 0; missing &= missing - 1) {
            const int piece = Lowest(missing);
            if (!cover.extent.Within(ReachOf(piece))) continue;
            const Bits corners = Covering(piece, cover.rest, KnownCorners(piece));
            cover.corners[static_cast<size_t>(piece)] = corners;
            cover.covering |= corners != 0 ? 1U << piece : 0U;
            if constexpr (withReach) {
                for (Bits places = corners; places != 0; places &= places - 1) cover.reach |= Mask(piece).cells << Lowest(places);
            }
        }
        cover.known |= pieces;
        return cover;
    }

    // Solving every triple walks one line at a time: its few rests are kept in a short list.
    struct LineRests {
        std::array<RestCover, 16> entries;
        int count = 0;
    };
    const RestCover& LineRestCover(int line, Bits rest, PieceSet pieces) {
        for (int i = 0; i < _lineRests.count; ++i) {
            RestCover& cover = _lineRests.entries[static_cast<size_t>(i)];
            if (cover.rest == rest) return WorkOut<false>(cover, pieces);
        }
        RestCover& cover = _lineRests.entries[static_cast<size_t>(_lineRests.count < 16 ? _lineRests.count++ : 15)];
        Start(cover, line, rest);
        return WorkOut<false>(cover, pieces);
    }

    // The joint walks for each pair meet the same rests on every line again: those are kept
    // across lines and walks, by open addressing on the rest's cells. Once the table is full, a
    // spare entry serves the rests still to come, worked out afresh each time.
    class RestCovers {
    public:
        RestCover& For(Bits rest, bool& fresh) {
            size_t slot = static_cast<size_t>((rest * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
            for (; Used(slot); slot = (slot + 1) % kSlots) {
                if (_entries[slot].rest == rest) {
                    fresh = false;
                    return _entries[slot];
                }
            }
            fresh = true;
            return _kept < kMostKept ? Keep(slot) : _spare;
        }

    private:
        static constexpr int kSlotBits = 7;
        static constexpr size_t kSlots = size_t{1} << kSlotBits;
        static constexpr int kMostKept = kSlots * 3 / 4;
        bool Used(size_t slot) const { return ((_used[slot / 64] >> (slot % 64)) & 1U) != 0; }
        RestCover& Keep(size_t slot) {
            _used[slot / 64] |= std::uint64_t{1} << (slot % 64);
            ++_kept;
            return _entries[slot];
        }
        std::array<RestCover, kSlots> _entries;  // read only where _used has the slot
        std::array<std::uint64_t, kSlots / 64> _used{};
        int _kept = 0;
        RestCover _spare;
    };
    const RestCover& CoverOf(int line, Bits rest, PieceSet pieces) {
        bool fresh = false;
        RestCover& cover = _restCovers.For(rest, fresh);
        if (fresh) Start(cover, line, rest);
        return WorkOut<true>(cover, pieces);
    }

    LineRests _lineRests;
    RestCovers _restCovers;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
