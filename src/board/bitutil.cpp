/*
 * Fills the 16-bit bit-count table, clearing each index's lowest set bit until none is left.
 */
#include "board/bitutil.h"

uint8_t BitCounts[65536];

void initializeBitCounts() {
    BitCounts[0] = 0;
    for (int i = 1; i < 65536; i++) {
        int count = 0;
        for (int rest = i; rest; rest &= rest - 1) count++;
        BitCounts[i] = uint8_t(count);
    }
}
