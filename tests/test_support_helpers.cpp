// The test helpers that decide what other tests ask for.
#include <cstdint>
#include <string>

#include "test_support.h"

TEST(TestSupport, MoreThanThisMachineHasCountsEveryPageSize) {
    constexpr uint64_t KiB = 1024, MiB = KiB * KiB, GiB = KiB * MiB;
    struct {
        uint64_t bytes, pageSize, megabytes;
    } cases[] = {
        {512 * MiB, 4 * KiB, 1025},           // a small machine
        {3 * GiB, 4 * KiB, 6145},             // below 4 GiB
        {6 * GiB, 4 * KiB, 12289},            // a page count that is no power of two
        {64 * GiB, 4 * KiB, 131073},          // a large machine
        {1 * GiB, 64 * KiB, 2049},            // 64 KiB pages, below 64 GiB
        {48 * GiB, 64 * KiB, 98305},          // 64 KiB pages, a large machine
        {4 * 1024 * GiB, 64 * KiB, 8388609},  // 4 TiB
        {GiB + 4 * KiB, 4 * KiB, 2051},       // part of a megabyte counts as one
    };
    for (const auto& c : cases)
        EXPECT_EQ(twiceTheMegabytesPlusOne(c.bytes / c.pageSize, c.pageSize), c.megabytes)
            << c.bytes << " bytes in pages of " << c.pageSize;

    // This machine: more than twice its memory, whatever its page size.
    const uint64_t memory = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    EXPECT_GT(std::stoull(moreThanThisMachineHas()) * MiB, 2 * memory);
}
