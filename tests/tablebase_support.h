// The Syzygy test tables beside the project (../shared/syzygy from its
// root): every table of 3 and 4 pieces and KBBvKN. Tests that need them
// skip, saying so, where the folder is missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tablebase/tablebase.h"
#include "test_support.h"

inline const std::string SyzygyFolder = TOBRENNE_SYZYGY;

inline bool syzygyTablesPresent() {
    std::error_code error;
    return std::filesystem::exists(SyzygyFolder + "/KBBvKN.rtbw", error);
}

#define SKIP_WITHOUT_SYZYGY()                                                                   \
    do {                                                                                        \
        if (!syzygyTablesPresent())                                                             \
            GTEST_SKIP() << "no Syzygy test tables at " << SyzygyFolder << " (see the README)"; \
    } while (0)

// Loads the test tables (after the engine's own tables, which choosing the
// positions that set every table up needs).
inline TablebaseLoad loadTestTables(const std::string& path = SyzygyFolder) {
    initializeTestTables();
    return loadTablebases(path);
}
