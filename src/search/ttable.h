// The transposition table: one table shared by every search thread, buckets
// of four 8-byte entries, read and written without a lock.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>

#include "board/types.h"

constexpr int BOUND_NONE = 0;  // an empty slot
constexpr int BOUND_EXACT = 1;
constexpr int BOUND_LOWER = 2;  // the true score is at least value
constexpr int BOUND_UPPER = 3;  // the true score is at most value

// Mate scores: MATE - h for a mate h plies away; MIN_MATE_SCORE and beyond
// (either sign) are mates.
constexpr int MATE = 16000;
constexpr int MIN_MATE_SCORE = MATE - MAX_HEIGHT;
// Endgame-table wins: a position the tables call won, h plies from the
// root, scores TB_WIN - h, in a band of its own between the evaluation's
// largest value (well below 15,000) and the mates; losses the same below 0.
// Like mates they count plies from the root in the search and from the node
// in the table.
constexpr int TB_WIN = MIN_MATE_SCORE - 1;
constexpr int MIN_TB_WIN_SCORE = TB_WIN - MAX_HEIGHT;

struct TranspositionEntry {
    int16_t value;
    uint8_t depth;
    // Two fields in one byte: the low 6 bits are the table's generation when
    // the entry was written (always 0: nothing ages the entries), the high
    // 2 bits the bound type (BOUND_NONE in an empty slot).
    uint8_t generationAndBound;
    uint16_t bestMove;
    uint16_t hash16;  // bits 48-63 of the key
};
static_assert(sizeof(TranspositionEntry) == 8);

inline int entryType(const TranspositionEntry& entry) { return entry.generationAndBound >> 6; }

// An entry travels as one 64-bit word, so that a thread never sees half of
// another thread's write:
//   bits 0-15 value, 16-23 depth, 24-29 generation, 30-31 type,
//   bits 32-47 bestMove, 48-63 hash16 (where the key keeps them too).
inline uint64_t packEntry(const TranspositionEntry& entry) {
    return uint64_t(uint16_t(entry.value)) | uint64_t(entry.depth) << 16 |
           uint64_t(entry.generationAndBound) << 24 | uint64_t(entry.bestMove) << 32 |
           uint64_t(entry.hash16) << 48;
}

inline TranspositionEntry unpackEntry(uint64_t word) {
    return TranspositionEntry{int16_t(uint16_t(word)), uint8_t(word >> 16), uint8_t(word >> 24),
                              uint16_t(word >> 32), uint16_t(word >> 48)};
}

struct alignas(32) TranspositionBucket {
    std::atomic<uint64_t> slots[4];
};
static_assert(sizeof(TranspositionBucket) == 32);

// used counts the slots filled from empty, and is only reported. The search
// threads count their own fills during a search (one shared counter written
// by every thread would cost them more than the rest of the table) and add
// them to used when it ends; the reports of a running search add them in.
struct TranspositionTable {
    TranspositionBucket* buckets;
    uint64_t numBuckets;         // a power of two, at least 2^15
    std::atomic<uint64_t> used;  // slots filled from empty, as counted so far
    // Always 0: nothing ages the entries yet. Kept, and written into every
    // entry, as the place of an ageing rule for the replacement: the entry
    // layout reserves six bits for it.
    uint8_t generation;
};

extern TranspositionTable Table;

// The bucket of a key: its low bits, which needs a power of two of buckets.
inline TranspositionBucket& bucketOf(uint64_t key) {
    assert(Table.numBuckets != 0 && (Table.numBuckets & (Table.numBuckets - 1)) == 0);
    return Table.buckets[key & (Table.numBuckets - 1)];
}

// The number of buckets a size in megabytes gets: the largest power of two
// whose bytes fit in the request, and 2^15 (1 MB) below 2 MB, negative
// sizes included.
uint64_t bucketsForMegabytes(int64_t megabytes);

// Gives Table a new, empty array for the size. The new array is taken before
// the old one is freed, so when the heap cannot supply it std::bad_alloc is
// thrown and Table stays as it was.
void initializeTranspositionTable(int64_t megabytes);
void clearTranspositionTable();

// Copies the entry of the key's bucket whose check bits match into entry;
// false when none does. An empty slot matches a key whose top 16 bits are
// zero: it reads as BOUND_NONE with no move, which cuts nothing off.
// Inline: it runs at every node of the search, where the bucket's first
// load is most of its cost and is best started at once.
inline bool getTranspositionEntry(uint64_t key, TranspositionEntry& entry) {
    const TranspositionBucket& bucket = bucketOf(key);
    const uint64_t check = key >> 48;
    for (const auto& slot : bucket.slots) {
        const uint64_t word = slot.load(std::memory_order_relaxed);
        if (word >> 48 == check) {
            entry = unpackEntry(word);
            return true;
        }
    }
    return false;
}

// Starts loading the key's bucket into the cache. Called as soon as a
// child's key is known (right after the move or the null move is made), so
// that the child's probe, a cache miss in a table of megabytes, finds it
// there or on its way.
inline void prefetchTranspositionBucket(uint64_t key) { __builtin_prefetch(&bucketOf(key)); }

// value must already be converted with valueToTable. Returns whether the
// entry filled an empty slot, for the caller to count in used.
bool storeTranspositionEntry(uint64_t key, int value, int depth, int type, Move bestMove);

// Mate and table-win scores count plies from the root in the search and
// plies from the node in the table.
inline int valueToTable(int value, int height) {
    return value >= MIN_TB_WIN_SCORE ? value + height : value <= -MIN_TB_WIN_SCORE ? value - height : value;
}
inline int valueFromTable(int value, int height) {
    return value >= MIN_TB_WIN_SCORE ? value - height : value <= -MIN_TB_WIN_SCORE ? value + height : value;
}

// The fill in thousandths, as the info line reports it, with the fills a
// running search has not added to used yet.
int hashfullPermill(uint64_t uncountedFills = 0);
