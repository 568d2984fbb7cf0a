/*
 * Serialises output: one lock covers both the write and the flush after it.
 */
#include "uci/output.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex outputLock;

}  // namespace

void sendLine(const char* text) {
    std::lock_guard<std::mutex> guard(outputLock);
    std::fputs(text, stdout);
    std::fflush(stdout);
}
