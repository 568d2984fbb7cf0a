#include "search/ttable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "search/hugepages.h"

TranspositionTable Table;

namespace {

constexpr uint64_t MEGABYTE = uint64_t(1) << 20;
constexpr uint64_t SMALLEST_BUCKETS = uint64_t(1) << 15;

// Makes every bucket of buckets[0, count) empty. A table of gigabytes is
// cleared by several threads, one slice each: writing the pages of a fresh
// block is mostly the system's work of giving them, which one thread does
// at a few gigabytes a second at best. Small tables are cleared here.
void emptyBuckets(TranspositionBucket* buckets, uint64_t count) {
    constexpr uint64_t BUCKETS_PER_THREAD = (uint64_t(256) << 20) / sizeof(TranspositionBucket);
    constexpr uint64_t MOST_THREADS = 8;
    const uint64_t processors = std::max(1u, std::thread::hardware_concurrency());
    // A power of two, as count is: the slices cover the table exactly.
    const uint64_t slices = std::bit_floor(
        std::clamp(count / BUCKETS_PER_THREAD, uint64_t(1), std::min(processors, MOST_THREADS)));
    const uint64_t slice = count / slices;
    // New empty buckets in the place of the old ones (nothing runs on the
    // table now), which the compiler turns into one block write.
    auto clear = [&](uint64_t i) { std::uninitialized_value_construct_n(buckets + i * slice, slice); };
    std::vector<std::thread> helpers;
    try {
        for (uint64_t i = 1; i < slices; i++) helpers.emplace_back(clear, i);
    } catch (const std::system_error&) {
        // No thread to spare: the slices not handed out are cleared here.
    }
    for (uint64_t i = helpers.size() + 1; i < slices; i++) clear(i);
    clear(0);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

uint64_t bucketsForMegabytes(int64_t megabytes) {
    if (megabytes < 2) return SMALLEST_BUCKETS;
    // Above 2^43 MB the byte count would not fit in 64 bits; no heap has
    // that much, so the request is as good as 2^43 MB.
    const uint64_t bytes = uint64_t(megabytes < (int64_t(1) << 43) ? megabytes : int64_t(1) << 43) * MEGABYTE;
    return std::bit_floor(bytes / sizeof(TranspositionBucket));
}

void initializeTranspositionTable(int64_t megabytes) {
    const uint64_t count = bucketsForMegabytes(megabytes);
    if (count > SIZE_MAX / sizeof(TranspositionBucket)) throw std::bad_alloc();
    auto* buckets =
        static_cast<TranspositionBucket*>(allocateLargeBlock(count * sizeof(TranspositionBucket)));
    emptyBuckets(buckets, count);
    freeLargeBlock(Table.buckets);
    Table.buckets = buckets;
    Table.numBuckets = count;
    Table.used.store(0, std::memory_order_relaxed);
    Table.generation = 0;
}

void clearTranspositionTable() {
    emptyBuckets(Table.buckets, Table.numBuckets);
    Table.used.store(0, std::memory_order_relaxed);
    Table.generation = 0;
}

bool storeTranspositionEntry(uint64_t key, int value, int depth, int type, Move bestMove) {
    TranspositionBucket& bucket = bucketOf(key);
    const uint64_t check = key >> 48;

    // The first slot that is empty or holds this position; failing that the
    // shallowest, the later of equals.
    int target = -1, shallowest = 0, shallowestDepth = 256;
    bool fills = false;
    for (int i = 0; i < 4; i++) {
        const TranspositionEntry entry = unpackEntry(bucket.slots[i].load(std::memory_order_relaxed));
        if (entryType(entry) == BOUND_NONE) {
            fills = true;
            target = i;
            break;
        }
        if (entry.hash16 == check) {
            target = i;
            break;
        }
        if (entry.depth <= shallowestDepth) {
            shallowestDepth = entry.depth;
            shallowest = i;
        }
    }
    if (target < 0) target = shallowest;

    const TranspositionEntry entry{int16_t(value), uint8_t(depth), uint8_t(Table.generation | type << 6),
                                   bestMove, uint16_t(check)};
    bucket.slots[target].store(packEntry(entry), std::memory_order_relaxed);
    return fills;
}

int hashfullPermill(uint64_t uncountedFills) {
    return int((Table.used.load(std::memory_order_relaxed) + uncountedFills) * 1000 / (Table.numBuckets * 4));
}
