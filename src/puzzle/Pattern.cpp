/*
 * Defines the piece grids and builds each harder pool by extending the easier one, so sizes grow
 * from 11 to 13, 14 and 16 entries. Pools hold pointers to these grids, not copies.
 */
#include "puzzle/Pattern.h"

#include "puzzle/Random.h"

namespace blocks::puzzle::Pattern {

const Grid b1{{1}};
const Grid b2{{2, 2}, {2, 2}};
const Grid b3{{3, 3, 3}, {3, 3, 3}, {3, 3, 3}};
const Grid b4_1{{4, 4}};
const Grid b4_2{{4}, {4}};
const Grid b5_1{{5, 5, 5}};
const Grid b5_2{{5}, {5}, {5}};
const Grid b6_1{{6, 6, 6, 6}};
const Grid b6_2{{6}, {6}, {6}, {6}};
const Grid b7_1{{7, 7, 7, 7, 7}};
const Grid b7_2{{7}, {7}, {7}, {7}, {7}};
const Grid b8_1{{8, 8}, {0, 8}};
const Grid b8_2{{0, 8}, {8, 8}};
const Grid b8_3{{8, 0}, {8, 8}};
const Grid b8_4{{8, 8}, {8, 0}};
const Grid b9_1{{9, 9, 9}, {9, 0, 0}, {9, 0, 0}};
const Grid b9_2{{9, 0, 0}, {9, 0, 0}, {9, 9, 9}};
const Grid b9_3{{0, 0, 9}, {0, 0, 9}, {9, 9, 9}};
const Grid b9_4{{9, 9, 9}, {0, 0, 9}, {0, 0, 9}};

namespace {
// Takes the list by value and shuffles that copy, so the two picks are different entries. It needs
// at least two.
void AppendTwoOf(PieceList& pool, PieceList four) {
    ListExtension::Shuffle(four);
    pool.push_back(four[0]);
    pool.push_back(four[1]);
}
}  // namespace

const PieceList& All() {
    static const PieceList all{&b1,   &b2,   &b3,   &b4_1, &b4_2, &b5_1, &b5_2, &b6_1, &b6_2, &b7_1,
                               &b7_2, &b8_1, &b8_2, &b8_3, &b8_4, &b9_1, &b9_2, &b9_3, &b9_4};
    return all;
}

PieceList Easy() {
    // b2 is listed twice, which gives it two entries in the shuffled pool and so a greater chance
    // of being dealt.
    PieceList pool{&b1, &b2, &b2, &b4_1, &b4_2, &b5_1, &b5_2, &b6_1, &b6_2};
    AppendTwoOf(pool, {&b8_1, &b8_2, &b8_3, &b8_4});
    return pool;
}

PieceList Medium() {
    PieceList pool = Easy();
    pool.push_back(&b7_1);
    pool.push_back(&b7_2);
    return pool;
}

PieceList Hard() {
    PieceList pool = Medium();
    pool.push_back(&b3);
    return pool;
}

PieceList Extreme() {
    PieceList pool = Hard();
    AppendTwoOf(pool, {&b9_1, &b9_2, &b9_3, &b9_4});
    return pool;
}

// The emptiness test comes first because reading (0, 0) of an empty grid would throw. Only b1 in
// the catalogue contains the value 1.
bool IsSingleCell(const Grid& piece) { return !piece.Empty() && piece.At(0, 0) == 1; }

}  // namespace blocks::puzzle::Pattern
