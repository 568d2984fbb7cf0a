#include "uci/input.h"

#include <cstdio>
#include <cstring>

void cutLineEnd(char* line) {
    if (char* lf = std::strchr(line, '\n')) *lf = '\0';
    if (char* cr = std::strchr(line, '\r')) *cr = '\0';
}

int runCommandLoop(EngineState& state) {
    static char line[LINE_BUFFER_SIZE];
    while (std::fgets(line, sizeof(line), stdin)) {
        cutLineEnd(line);
        if (!handleCommand(state, line)) break;
    }
    return 1;
}
