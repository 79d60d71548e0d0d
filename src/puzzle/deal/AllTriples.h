#pragma once
// Every triple at once, on a tight board where the first few fail: each way is walked once
// for all triples, sharing the work between them.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>
#include <cstdint>

#include "puzzle/deal/TripleAnswers.h"

namespace blocks::puzzle::FastDeal {

namespace {

class AllTriples : public TripleAnswers {
protected:
    using TripleAnswers::TripleAnswers;

    // Every triple at once: the same three ways, each walked once for all triples.
    void SolveAll() {
        PieceSet fitNow = 0;
        for (int piece = 0; piece < _count; ++piece) fitNow |= Corners(piece) != 0 ? 1U << piece : 0U;
        const PieceSet fitOnBase = FittingOnBase();
        // At once: one of the three must fit before the complete lines clear, all of them after,
        // and each two of them side by side.
        const std::array<PieceSet, kMaxDistinct> partners = SideBySide(fitOnBase);
        for (PieceSet xs = fitOnBase; xs != 0; xs &= xs - 1) {
            const int x = Lowest(xs);
            for (PieceSet ys = fitOnBase & ~((1U << x) - 1); ys != 0; ys &= ys - 1) {
                const int y = Lowest(ys);
                if (!Has(partners[static_cast<size_t>(x)], y)) continue;
                PieceSet unknown = Candidates(x, y) & partners[static_cast<size_t>(x)] & partners[static_cast<size_t>(y)] &
                                   ~_known[Slot(x, y)] & ~((1U << y) - 1);
                if (!Has(fitNow, x) && !Has(fitNow, y)) unknown &= fitNow;
                if (unknown == 0) continue;
                PieceSet quick = 0;
                if ((Has(fitNow, x) || Has(fitNow, y)) && CountOf(unknown) >= kQuickThirds &&
                    Placements(x) * Placements(y) >= kQuickPairs) {
                    quick = Has(fitNow, x) ? ThirdsBesideAPair(x, y, unknown) : ThirdsBesideAPair(y, x, unknown);
                    MarkAll(x, y, quick);
                }
                for (PieceSet zs = unknown & ~quick; zs != 0; zs &= zs - 1) {
                    const int z = Lowest(zs);
                    if (Disjoint(x, y, z)) Mark(x, y, z, true);
                }
            }
        }
        for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
            const int first = Lowest(firsts);
            for (Bits corners = Clearing(first); corners != 0; corners &= corners - 1) {
                const Bits board = _clearer.Apply(Placed(_occupied, first, Lowest(corners)));
                const PieceSet fitting = FittingPieces(board, _all);
                LinesWhenNeeded near;
                for (PieceSet seconds = fitting; seconds != 0; seconds &= seconds - 1) {
                    const int second = Lowest(seconds);
                    const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                    if (wanted != 0) MarkAll(first, second, ThirdsAfter(board, near, fitting, second, wanted));
                }
            }
        }
        FindJointLines();
        for (int l = 0; l < _jointCount; ++l) {
            const int line = _jointLines[static_cast<size_t>(l)].line;
            const Bits empty = _jointLines[static_cast<size_t>(l)].empty;
            _lineRests.count = 0;
            for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
                const int first = Lowest(firsts);
                for (Bits corners = Touching(empty, first); corners != 0; corners &= corners - 1) {
                    const Bits board = Placed(_base, first, Lowest(corners));
                    const RestCover& covering = LineRestCover(line, empty & ~board, fitOnBase);
                    for (PieceSet seconds = covering.covering & fitOnBase; seconds != 0; seconds &= seconds - 1) {
                        const int second = Lowest(seconds);
                        const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                        if (wanted == 0) continue;
                        PieceSet found = 0;
                        for (Bits completing = covering.corners[static_cast<size_t>(second)] & FreeCorners(board, Mask(second));
                             completing != 0 && wanted != found; completing &= completing - 1) {
                            found |= FittingPieces(_clearer.Apply(Placed(board, second, Lowest(completing))), wanted & ~found);
                        }
                        MarkAll(first, second, found);
                    }
                }
            }
        }
        if (_reserved != 0) SolveSecondClearingAlone(fitNow);
        // From here on the answers are read from _feasible alone. Each acceptable triple is kept
        // under all three of its pairs, so one look at each pair finds every piece it holds.
        for (int x = 0; x < _count; ++x) {
            for (int y = x; y < _count; ++y) {
                const PieceSet thirds = Candidates(x, y) & _feasible[Slot(x, y)];
                if (thirds != 0) _acceptable |= (1U << x) | (1U << y) | thirds;
            }
        }
        _solvedAll = true;
    }

    // For each piece, the pieces that fit beside it once the complete lines have cleared.
    std::array<PieceSet, kMaxDistinct> SideBySide(PieceSet pieces) {
        std::array<PieceSet, kMaxDistinct> partners{};
        for (PieceSet as = pieces; as != 0; as &= as - 1) {
            const int a = Lowest(as);
            // Trying the rest beside each of a's places until all are found or none is left.
            PieceSet wanted = pieces & ~((1U << a) - 1) & ~partners[static_cast<size_t>(a)];
            PieceSet found = 0;
            for (Bits corners = BaseCorners(a); corners != 0 && (wanted & ~found) != 0; corners &= corners - 1) {
                found |= FittingPieces(Placed(_base, a, Lowest(corners)), wanted & ~found);
            }
            for (PieceSet bs = found; bs != 0; bs &= bs - 1) {
                const int b = Lowest(bs);
                partners[static_cast<size_t>(a)] |= 1U << b;
                partners[static_cast<size_t>(b)] |= 1U << a;
            }
        }
        return partners;
    }

    // The thirds that fit beside the pair placed at the two ends of the first piece's places
    // (most triples that fit at once are found this way; the rest are searched one by one).
    // Only worth it where both have room (a tight board answers each triple quickly).
    static constexpr int kQuickThirds = 3;
    static constexpr int kQuickPairs = 24;
    PieceSet ThirdsBesideAPair(int first, int second, PieceSet thirds) {
        const Bits firsts = Corners(first);
        PieceSet found = 0;
        for (const int corner : {Lowest(firsts), 63 - __builtin_clzll(firsts)}) {
            const Bits board = Placed(_base, first, corner);
            const Bits seconds = FreeCorners(board, Mask(second));
            if (seconds != 0) found |= FittingPieces(Placed(board, second, Lowest(seconds)), thirds & ~found);
        }
        return found;
    }

    void SolveSecondClearingAlone(PieceSet fitNow) {
        for (int second = 0; second < _count; ++second) {
            for (Bits seconds = ClearingOnReserved(second); seconds != 0; seconds &= seconds - 1) {
                const Bits board = Placed(_base, second, Lowest(seconds));
                for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
                    const int first = Lowest(firsts);
                    const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                    PieceSet found = 0;
                    for (Bits corners = FreeCorners(board, Mask(first)) & Corners(first) & ~Clearing(first);
                         corners != 0 && wanted != found; corners &= corners - 1) {
                        found |= FittingPieces(_clearer.Apply(Placed(board, first, Lowest(corners))), wanted & ~found);
                    }
                    MarkAll(first, second, found);
                }
            }
        }
    }

    // Pieces of `wanted` that can follow `piece` on `board` (after its clear, if any);
    // `fitting`: the pieces that fit on the board; `near`: the board's lines, once needed.
    PieceSet ThirdsAfter(Bits board, LinesWhenNeeded& near, PieceSet fitting, int piece, PieceSet wanted) const {
        const Bits corners = FreeCorners(board, Mask(piece));
        // Each placement first as if it cleared nothing: a clear only leaves more room, so only
        // the thirds still missing need the placements that do clear.
        const PieceSet plainly = fitting & wanted;
        PieceSet found = 0;
        for (Bits plain = corners; plain != 0 && (plainly & ~found) != 0; plain &= plain - 1) {
            found |= FittingPieces(Placed(board, piece, Lowest(plain)), plainly & ~found);
        }
        if ((wanted & ~found) == 0) return found;
        if (!near.found) {
            FindNearLines(board, near.lines);
            near.found = true;
        }
        for (Bits clears = ClearingCorners(near.lines, piece, corners); clears != 0 && (wanted & ~found) != 0; clears &= clears - 1) {
            found |= FittingPieces(_clearer.Apply(Placed(board, piece, Lowest(clears))), wanted & ~found);
        }
        return found;
    }

    bool _solvedAll = false;
    PieceSet _acceptable = 0;  // once solved: the pieces some acceptable triple holds
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
