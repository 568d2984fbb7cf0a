#include "uci/parse.h"

#include <climits>
#include <cstring>

int64_t readInteger(const char* text) {
    while (*text == ' ') text++;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Saturates before it could wrap: once the next digit would carry the
    // value past INT64_MAX it stays there, however many digits follow.
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        const uint64_t digit = uint64_t(*text - '0');
        value = value > (uint64_t(INT64_MAX) - digit) / 10 ? uint64_t(INT64_MAX) : value * 10 + digit;
    }
    return negative ? -int64_t(value) : int64_t(value);
}

int readInt(const char* text) {
    int64_t value = readInteger(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

const char* textAfter(const char* line, int offset) {
    size_t length = std::strlen(line);
    return line + (size_t(offset) < length ? size_t(offset) : length);
}
