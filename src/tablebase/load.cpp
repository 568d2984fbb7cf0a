// Loading the tables: the folders of the path checked, Fathom pointed at
// those that hold tables (standard error silenced around it), and every
// table set up at once by one probe, so that the search never sets one up.
#include <fcntl.h>
#include <sys/wait.h>
#include <tbprobe.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "board/board.h"
#include "movegen/legality.h"
#include "movegen/position_check.h"
#include "search/strength.h"  // splitmix64
#include "tablebase/probe.h"
#include "tablebase/tablebase.h"

namespace {

// The engine's record of the tables: whether those Fathom holds are in use
// (it keeps the last set loaded until it is loaded again), and how many
// pieces they cover. Written only by loadTablebases, while no search runs.
struct LoadedTables {
    std::mutex lock;  // loads one at a time
    int pieces = 0;   // 0: no table in use
};

LoadedTables Loaded;

// The materials of the table files found ("KQvKR"), each with whether its
// win/draw/loss file (.rtbw) is among them.
using Materials = std::map<std::string, bool>;

bool isPieceLetter(char c) { return c == 'K' || c == 'Q' || c == 'R' || c == 'B' || c == 'N' || c == 'P'; }

// One side of a material name: the king first, then pieces.
bool isSide(const std::string& side) {
    if (side.empty() || side[0] != 'K') return false;
    for (size_t i = 1; i < side.size(); i++)
        if (!isPieceLetter(side[i]) || side[i] == 'K') return false;
    return true;
}

// Counts the table files of folder, with their materials (the part before
// the suffix) for the set-up probes; false when folder is no directory.
bool scanFolder(const std::string& folder, int& files, Materials& materials) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return false;
    std::filesystem::directory_iterator entries(folder, error), end;
    for (; !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!isTableFileName(name)) continue;
        files += 1;
        materials[name.substr(0, name.size() - 5)] |= name.compare(name.size() - 5, 5, ".rtbw") == 0;
    }
    return true;
}

// Runs work with standard output and standard error pointed at /dev/null:
// Fathom writes there on its own (a false "munmap:" line when it loads
// again after tables were used, "info string Incomplete tablebase file ..."
// for a file of the wrong size, "Corrupted table." for a damaged one). No
// other thread prints meanwhile: tables load only while no search runs.
template <class Work>
void withoutOutput(Work&& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1), savedErr = dup(2);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool silenced = savedOut >= 0 && savedErr >= 0 && null >= 0;
    if (silenced) {
        dup2(null, 1);
        dup2(null, 2);
    }
    work();
    std::fflush(stdout);
    std::fflush(stderr);
    if (silenced) {
        dup2(savedOut, 1);
        dup2(savedErr, 2);
    }
    for (const int fd : {savedOut, savedErr, null})
        if (fd >= 0) close(fd);
}

// A position of the material (white's side first), white to move, with no
// side in check and no capture for white to make, so that a probe reads
// the table itself; false when none was found (the table is then set up
// by the first probe that needs it).
bool materialPosition(const std::string& material, Board& board) {
    const size_t v = material.find('v');
    const std::string sides[2] = {material.substr(0, v), material.substr(v + 1)};
    uint64_t state = 0x5eed;
    for (int attempt = 0; attempt < 2000; attempt++) {
        initializeBoard(board, "8/8/8/8/8/8/8/8 w - - 0 1");
        bool placed = true;
        for (int colour = 0; colour < 2 && placed; colour++)
            for (const char piece : sides[colour]) {
                int sq = int(splitmix64(state) % 64), tries = 0;
                while ((board.squares[sq] != EMPTY || (piece == 'P' && (sq < 8 || sq >= 56))) && tries++ < 64)
                    sq = (sq + 1) % 64;
                if (board.squares[sq] != EMPTY) {
                    placed = false;
                    break;
                }
                putPiece(board, pieceOfLetter(colour == WHITE ? piece : char(piece - 'A' + 'a')), sq);
            }
        if (!placed || !positionProblem(board).empty() || !isNotInCheck(board, WHITE)) continue;
        bool capture = false;
        for (Bitboard black = board.colours[BLACK]; black && !capture;)
            capture = squareIsAttacked(board, BLACK, popLowestSquare(black));
        if (!capture) return true;
    }
    return false;
}

// Sets up every table of materials (in the loaded tables) by one probe of
// each: first every win/draw/loss file, then every distance file (whose
// probe looks at the positions after each move, promotions into other
// tables among them, which are set up by then). Calls report(material)
// before each; false as soon as a win/draw/loss file cannot be read (the
// position has no capture, so its probe reads that file alone).
template <class Report>
bool setUpTables(const Materials& materials, Report&& report) {
    std::vector<std::pair<std::string, Board>> positions;
    for (const auto& [material, hasWdl] : materials) {
        Board board;
        if (!materialPosition(material, board)) continue;
        report(material);
        if (probeWdlUnchecked(board) == WDL_NONE && hasWdl) return false;
        positions.emplace_back(material, board);
    }
    for (const auto& [material, board] : positions) {
        report(material);
        probeDtzUnchecked(board);
    }
    return true;
}

// Loads path and sets its tables up in a child process first: Fathom
// aborts the process on a damaged table file (an assertion in its set-up),
// so the engine only loads tables that a child could load and set up. The
// child names each material on a pipe before it sets it up; the empty
// string when all are set up, else the material whose files are damaged.
std::string damagedMaterial(const std::string& path, const Materials& materials) {
    int ends[2];
    if (pipe(ends) != 0) return "";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return "";  // no trial: the load goes on without it
    }
    if (child == 0) {
        close(ends[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        tb_init(path.c_str());
        const bool read = setUpTables(materials, [&](const std::string& material) {
            const std::string line = material + "\n";
            if (write(ends[1], line.data(), line.size()) < 0) _exit(2);
        });
        if (!read || write(ends[1], "ok\n", 3) < 0) _exit(2);
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char chunk[256];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof(chunk))) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) said.append(chunk, size_t(got));
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.size() >= 3 &&
        said.compare(said.size() - 3, 3, "ok\n") == 0)
        return "";
    // The last material named is the one the child did not get through.
    if (!said.empty() && said.back() == '\n') said.pop_back();
    const size_t start = said.rfind('\n');
    const std::string last = start == std::string::npos ? said : said.substr(start + 1);
    return last.empty() ? "(the first table)" : last;
}

}  // namespace

bool isTableFileName(const std::string& name) {
    if (name.size() < 8) return false;
    const std::string suffix = name.substr(name.size() - 5);
    if (suffix != ".rtbw" && suffix != ".rtbz") return false;
    const std::string material = name.substr(0, name.size() - 5);
    const size_t v = material.find('v');
    if (v == std::string::npos) return false;
    if (material.size() - 1 > size_t(TABLEBASE_MAX_PIECES)) return false;
    return isSide(material.substr(0, v)) && isSide(material.substr(v + 1));
}

std::vector<std::string> tablebaseFolders(const std::string& path) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        if (end > start) folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

TablebaseLoad loadTablebases(const std::string& path) {
    std::lock_guard<std::mutex> guard(Loaded.lock);
    TablebaseLoad load;
    Loaded.pieces = 0;
    if (path.empty() || path == "<empty>") return load;

    // Only folders that hold tables reach Fathom, so it never sees an empty
    // path (nor text that names nothing on disk).
    std::string fathomPath;
    Materials materials;
    for (const std::string& folder : tablebaseFolders(path)) {
        const int before = load.files;
        if (!scanFolder(folder, load.files, materials))
            load.missing.push_back(folder);
        else if (load.files == before)
            load.empty.push_back(folder);
        else
            fathomPath += (fathomPath.empty() ? "" : ":") + folder;
    }
    if (fathomPath.empty()) return load;

    load.damaged = damagedMaterial(fathomPath, materials);
    if (!load.damaged.empty()) return load;
    withoutOutput([&] {
        tb_init(fathomPath.c_str());
        load.largest = int(TB_LARGEST);
        if (load.largest > 0) setUpTables(materials, [](const std::string&) {});
    });
    Loaded.pieces = load.largest;
    return load;
}

int tablebasePieces() { return Loaded.pieces; }
