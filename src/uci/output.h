// The one way out to the interface.
#pragma once

// Writes whole lines to stdout and flushes at once. Safe from any thread;
// lines of different callers never mix.
void sendLine(const char* text);
