// Searches magic multipliers for the sliding-piece databases, one index bit
// per mask bit, with a fixed seed; prints them as C++ tables. The engine
// carries the result as constants (src/movegen/magics.cpp).
//   g++ -O2 -std=c++20 -Isrc tools/find_magics.cpp -o /tmp/find_magics && /tmp/find_magics
#include <bit>
#include <cstdio>
#include <vector>

#include "movegen/slider_rays.h"

// Finds multipliers that map the blockers on a slider's lines to a table index, by trial and
// error. For each square, main has findMagic list the blocker subsets with their attacks, then
// test sparse random candidates until one gives no conflicting index. The generator state runs on
// from search to search, so the order of pieces and squares affects the numbers printed. It must
// not be zero, or it would stay zero.
static uint64_t state = 0x9E3779B97F4A7C15ull;
static uint64_t random64() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}
// Each bit survives with chance 1/8, leaving about 8 of 64 set; sparse multipliers succeed far
// more often.
static uint64_t sparseRandom() { return random64() & random64() & random64(); }

static uint64_t findMagic(int sq, bool rook) {
    Bitboard mask = rook ? rookOccupancyMask(sq) : bishopOccupancyMask(sq);
    int bits = std::popcount(mask);
    int count = 1 << bits;
    std::vector<Bitboard> occupancy(count), attacks(count), used(count);
    for (int i = 0; i < count; i++) {
        Bitboard subset = 0, rest = mask;
        for (int j = 0; rest; j++) {
            int s = std::countr_zero(rest);
            rest &= rest - 1;
            // Bit j of i picks the j-th mask square: i = 5 takes the first and third.
            if (i & (1 << j)) subset |= squareBit(s);
        }
        occupancy[i] = subset;
        attacks[i] = rook ? rookRays(sq, subset) : bishopRays(sq, subset);
    }
    for (;;) {
        uint64_t magic = sparseRandom();
        // Cheap rejection of candidates that spread the mask poorly into the top bits, before the
        // full test.
        if (std::popcount((mask * magic) & 0xFF00000000000000ull) < 6) continue;
        std::vector<char> filled(count, 0);
        bool ok = true;
        for (int i = 0; i < count && ok; i++) {
            // With 12 mask bits the shift is 52, giving 0 to 4095.
            uint64_t index = (occupancy[i] * magic) >> (64 - bits);
            if (!filled[index]) {
                filled[index] = 1;
                used[index] = attacks[i];
            } else if (used[index] != attacks[i]) {
                ok = false;
            }
        }
        if (ok) return magic;
    }
}

int main() {
    for (int rook = 1; rook >= 0; rook--) {
        std::printf("const uint64_t MagicNumber%s[64] = {\n", rook ? "Rook" : "Bishop");
        for (int sq = 0; sq < 64; sq++)
            std::printf("    0x%016llXull,%s", (unsigned long long)findMagic(sq, rook),
                        sq % 4 == 3 ? "\n" : "");
        std::printf("};\n\n");
    }
}
