// The transposition table: sizing, probing, the replacement rule, the mate
// score conversion and the fill figure.
#include <gtest/gtest.h>

#include <new>

#include "search/ttable.h"
#include "test_support.h"

namespace {

// A key for bucket index with check bits check.
constexpr uint64_t keyFor(uint64_t index, uint64_t check) { return index | check << 48; }

// Reads a slot directly instead of probing, so a test can see where an entry landed and what its
// neighbours hold. The index must be below Table.numBuckets.
TranspositionEntry slot(uint64_t index, int i) { return unpackEntry(Table.buckets[index].slots[i].load()); }

// Writes a slot behind the replacement rule's back and leaves Table.used alone. The bound goes
// into the top two bits of its byte, hence the shift by 6. The move 1234 differs from what the
// tests store later, so an overwritten slot can be told from a kept one.
void fillSlot(uint64_t index, int i, uint16_t check, int depth, int type = BOUND_EXACT) {
    const TranspositionEntry entry{100, uint8_t(depth), uint8_t(type << 6), 1234, check};
    Table.buckets[index].slots[i].store(packEntry(entry));
}

// The table is global, so each test of this fixture starts from a fresh one of 1 MiB: 32768
// buckets of four 8-byte slots. The plain TEST cases below that touch the table size it
// themselves.
class TranspositionTableTest : public ::testing::Test {
   protected:
    void SetUp() override { initializeTranspositionTable(1); }
};

}  // namespace

// The count is the largest power of two whose 32-byte buckets fit: 3 MiB gives the 65536 buckets
// of 2 MiB. Sizes below one count as one. INT64_MAX megabytes would overflow a 64-bit byte count;
// the expected 2^58 buckets come to 2^63 bytes.
TEST(TranspositionSizing, BucketCountsByMegabytes) {
    struct {
        int64_t megabytes;
        uint64_t buckets;
    } cases[] = {
        {1, 32768},
        {0, 32768},
        {-7, 32768},
        {2, 65536},
        {3, 65536},
        {16, 524288},
        {17, 524288},
        {2048, 67108864},
        {1000000, 1ull << 34},    // larger than the option's range: still a power of two that fits
        {INT64_MAX, 1ull << 58},  // no overflow on absurd sizes
    };
    for (const auto& c : cases) EXPECT_EQ(bucketsForMegabytes(c.megabytes), c.buckets) << c.megabytes;
}

// A refused size must leave the old allocation, its bucket count and its entries usable, while a
// size that is granted starts empty.
TEST(TranspositionSizing, AllocationClearsAndFailureKeepsTheTable) {
    initializeTranspositionTable(3);
    EXPECT_EQ(Table.numBuckets, 65536u);
    EXPECT_EQ(Table.used.load(), 0u);
    storeTranspositionEntry(keyFor(5, 77), 10, 4, BOUND_LOWER, 999);
    TranspositionBucket* before = Table.buckets;

    // More than this machine has: refused, and nothing changes.
    EXPECT_THROW(initializeTranspositionTable(std::stoll(moreThanThisMachineHas())), std::bad_alloc);
    EXPECT_EQ(Table.buckets, before);
    EXPECT_EQ(Table.numBuckets, 65536u);
    TranspositionEntry entry;
    ASSERT_TRUE(getTranspositionEntry(keyFor(5, 77), entry));
    EXPECT_EQ(entry.bestMove, 999);

    // Bucket 5 exists at both sizes, so the miss shows that the entry was dropped, not that its
    // key now leads elsewhere.
    initializeTranspositionTable(1);
    EXPECT_EQ(Table.numBuckets, 32768u);
    EXPECT_FALSE(getTranspositionEntry(keyFor(5, 77), entry));
}

// A table of half a gigabyte or more is made empty by several threads, a
// slice each: an entry at either end of every slice is gone after a clear,
// as after the allocation itself.
TEST(TranspositionSizing, LargeTablesAreEmptiedWhole) {
    initializeTranspositionTable(512);
    ASSERT_EQ(Table.numBuckets, uint64_t(1) << 24);
    const uint64_t half = Table.numBuckets / 2, last = Table.numBuckets - 1;
    const uint64_t indices[] = {0, half - 1, half, last};
    for (const uint64_t index : indices) EXPECT_EQ(entryType(slot(index, 3)), BOUND_NONE) << index;
    for (const uint64_t index : indices)
        for (int i = 0; i < 4; i++) fillSlot(index, i, uint16_t(100 + i), 5);
    clearTranspositionTable();
    EXPECT_EQ(Table.used.load(), 0u);
    for (const uint64_t index : indices)
        for (int i = 0; i < 4; i++) EXPECT_EQ(Table.buckets[index].slots[i].load(), 0u) << index << " " << i;
    initializeTranspositionTable(1);
}

// The values sit where a careless packing fails: a negative score, a depth above 127, and a move
// and check bits with their top bit set, which would spill into other fields if sign-extended.
TEST(TranspositionEntryWord, PacksEveryFieldIntoOneWord) {
    const TranspositionEntry entry{-15995, 200, uint8_t(BOUND_UPPER << 6), 0xC3A5, 0xBEEF};
    const uint64_t word = packEntry(entry);
    EXPECT_EQ(word >> 48, 0xBEEFu);  // where the key keeps its check bits
    const TranspositionEntry back = unpackEntry(word);
    EXPECT_EQ(back.value, -15995);
    EXPECT_EQ(back.depth, 200);
    EXPECT_EQ(entryType(back), BOUND_UPPER);
    EXPECT_EQ(back.generationAndBound & 63, 0);
    EXPECT_EQ(back.bestMove, 0xC3A5);
    EXPECT_EQ(back.hash16, 0xBEEF);
}

TEST_F(TranspositionTableTest, EmptyTableFindsNothing) {
    TranspositionEntry entry;
    EXPECT_FALSE(getTranspositionEntry(keyFor(0, 1), entry));
    // The check bits here are 0xFFFF, which the zero of an empty slot cannot match.
    EXPECT_FALSE(getTranspositionEntry(0xFFFFFFFFFFFFFFFFull, entry));
    // An empty slot has check bits 0: it matches such a key, but as an empty
    // bound with no move, which can cut nothing off.
    ASSERT_TRUE(getTranspositionEntry(keyFor(9, 0), entry));
    EXPECT_EQ(entryType(entry), BOUND_NONE);
    EXPECT_EQ(entry.bestMove, NONE_MOVE);
    EXPECT_EQ(hashfullPermill(), 0);
}

TEST_F(TranspositionTableTest, StoreAndProbe) {
    const uint64_t key = 0x1234567890ABCDEFull;
    // The result tells whether an empty slot was used up, which lets the caller keep the fill
    // count.
    EXPECT_TRUE(storeTranspositionEntry(key, -250, 9, BOUND_LOWER, 0x0ABC));  // an empty slot filled
    TranspositionEntry entry;
    ASSERT_TRUE(getTranspositionEntry(key, entry));
    EXPECT_EQ(entry.value, -250);
    EXPECT_EQ(entry.depth, 9);
    EXPECT_EQ(entryType(entry), BOUND_LOWER);
    EXPECT_EQ(entry.bestMove, 0x0ABC);
    EXPECT_EQ(Table.used.load(), 0u);  // counting the fill is the caller's
    // The same bucket, other check bits: not this position.
    EXPECT_FALSE(getTranspositionEntry(key ^ (1ull << 60), entry));
    // Depth keeps its low 8 bits.
    storeTranspositionEntry(key, 0, 300, BOUND_EXACT, 1);
    ASSERT_TRUE(getTranspositionEntry(key, entry));
    // 300 is 256 + 44, so 44 comes back.
    EXPECT_EQ(entry.depth, 300 & 255);
}

TEST_F(TranspositionTableTest, SamePositionIsAlwaysOverwritten) {
    const uint64_t key = keyFor(42, 5000);
    EXPECT_TRUE(storeTranspositionEntry(key, 10, 9, BOUND_EXACT, 100));
    // A shallower result with a weaker bound still replaces the deeper exact one. It returns false
    // because no empty slot was taken.
    EXPECT_FALSE(storeTranspositionEntry(key, 20, 3, BOUND_UPPER, 200));
    TranspositionEntry entry;
    ASSERT_TRUE(getTranspositionEntry(key, entry));
    EXPECT_EQ(entry.depth, 3);
    EXPECT_EQ(entry.value, 20);
    EXPECT_EQ(entry.bestMove, 200);
    EXPECT_EQ(entryType(slot(42, 1)), BOUND_NONE);  // one entry only
}

// Slots are tried in order, and the first that is empty or has the same check bits is taken.
// Failing both, the shallowest goes, the later one on a tie: depths 7, 3, 5, 3 give up slot 3. An
// empty slot ahead of a match therefore leaves the old entry for that key in place behind it.
TEST_F(TranspositionTableTest, ReplacementRule) {
    struct Slot {
        bool filled;
        uint16_t check;
        int depth;
    };
    struct {
        const char* name;
        Slot slots[4];
        int written;
        int fills;  // 1: an empty slot is filled
    } cases[] = {
        {"full, no match: the later of the two shallowest",
         {{true, 1, 7}, {true, 2, 3}, {true, 3, 5}, {true, 4, 3}},
         3,
         0},
        {"full, no match: a single shallowest",
         {{true, 1, 2}, {true, 2, 3}, {true, 3, 5}, {true, 4, 4}},
         0,
         0},
        {"full, all equal: the last", {{true, 1, 6}, {true, 2, 6}, {true, 3, 6}, {true, 4, 6}}, 3, 0},
        {"third empty, fourth matching: the empty one first",
         {{true, 1, 7}, {true, 2, 3}, {false, 0, 0}, {true, 99, 5}},
         2,
         1},
        {"second matching, third empty: the matching one first",
         {{true, 1, 7}, {true, 99, 3}, {false, 0, 0}, {true, 4, 5}},
         1,
         0},
        {"matching slot deeper than the others is still overwritten",
         {{true, 99, 60}, {true, 2, 1}, {true, 3, 1}, {true, 4, 1}},
         0,
         0},
    };
    const uint64_t index = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the bucket, so slots filled for the previous case cannot leak into this one.
        initializeTranspositionTable(1);
        for (int i = 0; i < 4; i++)
            if (c.slots[i].filled) fillSlot(index, i, c.slots[i].check, c.slots[i].depth);
        // The key carries check bits 99, the value that marks a matching slot in the cases.
        EXPECT_EQ(storeTranspositionEntry(keyFor(index, 99), 55, 8, BOUND_LOWER, 4321), c.fills == 1);
        for (int i = 0; i < 4; i++) {
            const TranspositionEntry entry = slot(index, i);
            if (i == c.written) {
                EXPECT_EQ(entry.hash16, 99);
                EXPECT_EQ(entry.bestMove, 4321);
                EXPECT_EQ(entry.depth, 8);
            } else if (c.slots[i].filled) {
                EXPECT_EQ(entry.hash16, c.slots[i].check) << "slot " << i << " must be kept";
            } else {
                EXPECT_EQ(entryType(entry), BOUND_NONE) << "slot " << i;
            }
        }
    }
}

TEST_F(TranspositionTableTest, ClearForgetsEverything) {
    // Starts at 1 because a key with check bits 0 would match an empty slot and be found even
    // after clearing.
    for (uint64_t i = 1; i < 200; i++) storeTranspositionEntry(keyFor(i, i), 1, 1, BOUND_EXACT, 1);
    // Storing does not count fills, so the figure is set by hand to give the clearing something to
    // reset.
    Table.used.store(199);
    clearTranspositionTable();
    EXPECT_EQ(Table.used.load(), 0u);
    EXPECT_EQ(Table.numBuckets, 32768u);
    TranspositionEntry entry;
    for (uint64_t i = 1; i < 200; i++) EXPECT_FALSE(getTranspositionEntry(keyFor(i, i), entry));
}

TEST_F(TranspositionTableTest, HashfullIsThousandthsOfAllSlots) {
    EXPECT_EQ(hashfullPermill(), 0);
    Table.used.store(Table.numBuckets);  // a quarter of the slots
    EXPECT_EQ(hashfullPermill(), 250);
    // One slot short of full is 131071 of 131072, which rounds down to 999; 1000 is left for a
    // full table.
    Table.used.store(Table.numBuckets * 4 - 1);
    EXPECT_EQ(hashfullPermill(), 999);
    // Fills a running search has not added yet count as well.
    Table.used.store(Table.numBuckets);
    // The argument is added to the shared count: two quarters of the slots make 500.
    EXPECT_EQ(hashfullPermill(Table.numBuckets), 500);
}

// So do the endgame tables' wins and losses, the band just below the mates.
TEST(TranspositionValues, MateScoresCountFromTheNode) {
    struct {
        int value, height, stored;
    } cases[] = {
        {15990, 5, 15995}, {-15990, 5, -15995}, {15872, 3, 15875}, {-15872, 3, -15875},
        {15871, 3, 15874}, {-15871, 3, -15874}, {15743, 3, 15746}, {-15743, 3, -15746},
        {15742, 3, 15742}, {-15742, 3, -15742}, {300, 7, 300},     {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueToTable(c.value, c.height), c.stored) << c.value << " at " << c.height;
        EXPECT_EQ(valueFromTable(c.stored, c.height), c.value) << c.value << " at " << c.height;
    }
    // Stored at height 5, found at height 7: the mate is two plies further.
    EXPECT_EQ(valueFromTable(valueToTable(15990, 5), 7), 15988);
    EXPECT_EQ(valueFromTable(valueToTable(300, 5), 7), 300);
}
