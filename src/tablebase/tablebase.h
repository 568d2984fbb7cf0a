// Syzygy endgame tables, read through the Fathom library: loading a set of
// folders, and the engine's own record of what is loaded.
//
// Fathom keeps one set of tables for the whole process and takes no locks,
// so the tables are loaded only while no search runs (setoption waits for
// the search to end), and a search only reads them. Its Debian build has
// faults that must never reach a user, and this module is the one place
// that calls it:
//   - loading with an empty path after tables were used leaves it pointing
//     at freed tables (the next probe crashes), and tb_free does the same:
//     neither is ever called; "no tables" is this record's state alone;
//   - loading again after tables were used writes a "munmap:" line on
//     stderr (a false alarm: the mappings are released);
//   - a table is set up (and its header allocated) on its first probe,
//     which several search threads could do at once: every table is probed
//     once right after loading, so that a probe in the search only reads;
//   - probing a position in which the side not to move is in check aborts
//     the process: the probes of probe.h take only positions that can arise
//     in a game;
//   - a damaged table file aborts the process when its table is set up, and
//     Fathom writes on stdout and stderr of its own: a set of tables is
//     loaded and set up in a child process first and only loaded when the
//     child got through, and the load itself runs with both streams
//     pointed at /dev/null.
#pragma once

#include <string>
#include <vector>

// The most pieces any Syzygy table holds.
constexpr int TABLEBASE_MAX_PIECES = 7;

// What loading a SyzygyPath found.
struct TablebaseLoad {
    int files = 0;                     // table files (.rtbw and .rtbz) in the folders found
    int largest = 0;                   // pieces of the largest table loaded; 0: none
    std::vector<std::string> missing;  // folders that do not exist
    std::vector<std::string> empty;    // folders without table files
    // The material ("KQvKR") of a damaged table file, whose reading would
    // abort the process: then nothing is loaded. Empty when none is.
    std::string damaged;
};

// Loads the tables of path, folders separated by ':' (empty or "<empty>":
// none). Folders that are missing or hold no table files are left out;
// when none is left no table is in use afterwards. Must not be called
// while a search runs.
TablebaseLoad loadTablebases(const std::string& path);

// The largest number of pieces the loaded tables cover; 0 when no table is
// in use. Read by the go command when it prepares a search.
int tablebasePieces();

// Whether name is the file name of a Syzygy table ("KQvKR.rtbw"): its
// material, two sides of pieces "KQRBNP" each starting with the king and
// at most TABLEBASE_MAX_PIECES in all, and one of the two suffixes.
bool isTableFileName(const std::string& name);

// The folders of a SyzygyPath value, split at ':' with empty parts dropped.
std::vector<std::string> tablebaseFolders(const std::string& path);
