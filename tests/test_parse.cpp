// Reading numbers out of command lines: blanks, signs, stray characters and
// values beyond 64 bits, which saturate before any use.
#include <gtest/gtest.h>

#include <climits>

#include "test_support.h"
#include "uci/parse.h"

// Checks number reading at two levels. A table of strings goes straight through readInteger and
// readInt, then setoption lines with huge values go through a whole engine run, whose output must
// match exactly. The two tests share no state.
TEST(NumberReader, ReadsDecimalIntegersAndSaturates) {
    struct {
        const char* text;
        // Saturation is symmetric: the lowest result expected is -INT64_MAX, not INT64_MIN.
        int64_t value;
        // Clamped, not truncated: 2147483648 must give INT_MAX, where keeping the low 32 bits
        // would give INT_MIN.
        int asInt;
    } cases[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"   17 moves", 17, 17},
        {"-5", -5, -5},
        {"+8", 8, 8},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"12abc", 12, 12},
        {"\t3", 0, 0},  // only blanks are skipped
        {"2147483648", 2147483648LL, INT_MAX},
        {"-2147483649", -2147483649LL, INT_MIN},
        {"9223372036854775807", INT64_MAX, INT_MAX},
        {"9223372036854775808", INT64_MAX, INT_MAX},
        {"18446744073709551615", INT64_MAX, INT_MAX},
        {"20000000000000000000", INT64_MAX, INT_MAX},  // wraps a 64-bit product
        {"99999999999999999999999999999999999999", INT64_MAX, INT_MAX},
        {"-99999999999999999999999999999999999999", -INT64_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readInteger(c.text), c.value) << c.text;
        EXPECT_EQ(readInt(c.text), c.asInt) << c.text;
    }
    // Offset 6 lies beyond the two characters of "go", so the result must be an empty string, not
    // a pointer past the terminator.
    EXPECT_STREQ(textAfter("go", 6), "");
    EXPECT_STREQ(textAfter("perft 5", 6), "5");
}

TEST(NumberReader, OptionValuesTooLargeForAnyMachineAreRefused) {
    // 4294967297 is 2^32 + 1, which cut to 32 bits would pass as a valid 1.
    const EngineRun run = runEngine(
        "setoption name Hash value 20000000000000000000\n"
        "setoption name Threads value 99999999999999999999\n"
        "setoption name Threads value 4294967297\n"
        "isready\n");
    // The refusals repeat the digits as typed, not the saturated number.
    EXPECT_EQ(
        run.out,
        "info string Hash refused: 20000000000000000000 is above the maximum of 33554432; Hash stays 16\n"
        "info string Threads refused: 99999999999999999999 is above the maximum of 2048; Threads stays 1\n"
        "info string Threads refused: 4294967297 is above the maximum of 2048; Threads stays 1\n"
        "readyok\n");
}
