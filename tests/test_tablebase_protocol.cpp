// The endgame tables through the binary, as a GUI analyst uses them: the
// options, loading and reloading, and what the searches make of the tables.
#include <gtest/gtest.h>

#include "tablebase_support.h"
#include "test_support.h"

namespace {

std::string setPath(const std::string& path) { return "setoption name SyzygyPath value " + path + "\n"; }

// Each setting of the path says in one line what it found; the path can be
// set again and again, to other folders and back to none, with searches in
// between, and nothing reaches stderr.
TEST(TablebaseProtocol, SettingThePathLoadsAndSaysWhatItFound) {
    SKIP_WITHOUT_SYZYGY();
    const std::string found = "info string SyzygyPath: 72 table files, the largest for 5 pieces\n";
    const std::string search = "position fen 8/8/8/6B1/8/8/4k3/1K5N b - - 0 1\ngo depth 4\n";
    struct {
        std::string input, output;
    } cases[] = {
        {setPath(SyzygyFolder), found},
        {setPath("/no/such/folder"),
         "info string SyzygyPath: no table files found; not found: /no/such/folder; no tables in use\n"},
        {setPath(SyzygyFolder + "/stats"), "info string SyzygyPath: no table files found; no tables in: " +
                                               SyzygyFolder + "/stats; no tables in use\n"},
        {setPath("/no/such:" + SyzygyFolder + ":" + SyzygyFolder + "/stats"),
         "info string SyzygyPath: 72 table files, the largest for 5 pieces; not found: /no/such; no tables "
         "in: " +
             SyzygyFolder + "/stats\n"},
        {setPath("<empty>"), "info string SyzygyPath: no tables in use\n"},
        {"setoption name SyzygyPath value\n", "info string SyzygyPath: no tables in use\n"},
        {"setoption name SyzygyPath\n", "info string SyzygyPath: no tables in use\n"},
        {setPath(std::string(300, 'x')),
         "info string SyzygyPath: no table files found; not found: (a name too long or not printable); no "
         "tables in use\n"},
        {setPath("\x01\x7f:::"),
         "info string SyzygyPath: no table files found; not found: (a name too long or not printable); no "
         "tables in use\n"},
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.err, "") << c.input;
    }

    // Loaded, searched, cleared, searched, loaded again, twice over.
    std::string input, expected;
    for (int round = 0; round < 2; round++) {
        for (const std::string& path : {SyzygyFolder, std::string("<empty>"), SyzygyFolder + ":/tmp"}) {
            input += setPath(path) + search + "isready\n";
        }
    }
    const EngineRun run = runEngine(input);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    int loads = 0, replies = 0;
    for (const std::string& line : linesOf(run.out)) {
        loads += line.rfind("info string SyzygyPath: ", 0) == 0;
        replies += line.rfind("bestmove ", 0) == 0;
    }
    EXPECT_EQ(loads, 6);
    EXPECT_EQ(replies, 6);
}

TEST(TablebaseProtocol, ProbingOptionsCheckTheirRanges) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"setoption name SyzygyProbeDepth value 0\n",
         "info string SyzygyProbeDepth refused: 0 is below the minimum of 1; SyzygyProbeDepth stays 1\n"},
        {"setoption name SyzygyProbeDepth value 100\nsetoption name SyzygyProbeDepth value 101\n",
         "info string SyzygyProbeDepth refused: 101 is above the maximum of 100; SyzygyProbeDepth stays "
         "100\n"},
        {"setoption name SyzygyProbeLimit value 8\n",
         "info string SyzygyProbeLimit refused: 8 is above the maximum of 7; SyzygyProbeLimit stays 7\n"},
        {"setoption name SyzygyProbeLimit value 0\nsetoption name SyzygyProbeLimit value -1\n",
         "info string SyzygyProbeLimit refused: -1 is below the minimum of 0; SyzygyProbeLimit stays 0\n"},
        {"setoption name Syzygy50MoveRule value false\nsetoption name Syzygy50MoveRule value maybe\n",
         "info string Syzygy50MoveRule refused: maybe is neither true nor false; Syzygy50MoveRule stays "
         "false\n"},
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
