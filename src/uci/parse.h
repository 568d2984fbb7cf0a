// Reading numbers out of command lines.
#pragma once

#include <cstdint>
#include <cstring>

// Reads a decimal integer the way every command does: leading blanks
// skipped, an optional sign, then digits up to the first other character;
// no digits read as 0. Values beyond the 64-bit range saturate at its ends
// (INT64_MAX, or -INT64_MAX for a negative one) before any use.
int64_t readInteger(const char* text);

// readInteger clamped to the range of int.
int readInt(const char* text);

// The text that starts offset characters into line, or the end of the line
// when the line is shorter: never a pointer past the terminator.
const char* textAfter(const char* line, int offset);

// The two ways a command line is recognised: the whole line is the word, or
// the line begins with it. Case matters in both.
inline bool is(const char* line, const char* word) { return std::strcmp(line, word) == 0; }
inline bool startsWith(const char* line, const char* word) {
    return std::strncmp(line, word, std::strlen(word)) == 0;
}
