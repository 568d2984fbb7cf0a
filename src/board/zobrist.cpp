#include "board/zobrist.h"

#include <cstring>

#include "board/castling.h"

uint64_t ZorbistKeys[32][64];
uint64_t PawnKeys[32][64];

namespace {
// Fixed seed: every key, and so every hash, is the same in every run.
uint64_t seed = 1070372;
}  // namespace

// xorshift64*: three shifts of the state, output multiplied by a constant.
uint64_t nextRandomKey() {
    uint64_t x = seed;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    seed = x;
    return x * 0x2545F4914F6CDD1Dull;
}

void initializeZobristKeys() {
    seed = 1070372;
    std::memset(ZorbistKeys, 0, sizeof(ZorbistKeys));
    std::memset(PawnKeys, 0, sizeof(PawnKeys));

    // The draw order decides every key: white and black alternate square by
    // square within each piece type.
    for (int type = 0; type <= 5; type++)
        for (int sq = 0; sq < 64; sq++) {
            ZorbistKeys[4 * type][sq] = nextRandomKey();
            ZorbistKeys[4 * type + 1][sq] = nextRandomKey();
        }

    for (int file = 0; file < 8; file++) ZorbistKeys[ENPASS_KEY_ROW][file] = nextRandomKey();

    // One key per right, whichever rook it castles with.
    for (int index = 0; index < 4; index++) ZorbistKeys[CASTLE_KEY_ROW][1 << index] = nextRandomKey();
    // Every combination of rights is the XOR of its single rights, so a change
    // of rights is always one XOR pair.
    for (int rights = 0; rights <= ALL_CASTLING_RIGHTS; rights++) {
        uint64_t key = 0;
        for (int index = 0; index < 4; index++)
            if (rights & (1 << index)) key ^= ZorbistKeys[CASTLE_KEY_ROW][1 << index];
        ZorbistKeys[CASTLE_KEY_ROW][rights] = key;
    }

    ZorbistKeys[SIDE_KEY_ROW][0] = nextRandomKey();

    std::memcpy(PawnKeys[0], ZorbistKeys[0], sizeof(PawnKeys[0]));
    std::memcpy(PawnKeys[1], ZorbistKeys[1], sizeof(PawnKeys[1]));
}
