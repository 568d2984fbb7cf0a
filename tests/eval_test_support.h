// Helpers of the evaluation tests, on top of the shared test helpers.
#pragma once

#include <initializer_list>

#include "test_support.h"

// A set of squares from their names: squares({"d4", "f4"}).
inline Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard set = 0;
    for (const char* name : names) set |= squareBit(squareNamed(name));
    return set;
}
