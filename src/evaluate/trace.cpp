// The evaluation breakdown as text for the "eval" command.
#include "evaluate/trace.h"

#include <cstdio>

namespace {

// Indexed by EvalTerm, so the names must keep that enum's order; an enumerator added without a
// name leaves a null pointer for the %s in appendRow.
const char* const TermNames[TERM_COUNT] = {
    "Material and placement", "Pawn structure", "Knights", "Bishops", "Rooks", "Queens", "King safety",
    "Passed pawns",           "Tempo",
};

// The dashes match appendRow's widths: 25 for the padded name, 15 for each pair of six-wide
// numbers.
const char* const RULE = "-------------------------+---------------+---------------+---------------\n";

void appendRow(std::string& out, const char* name, const int white[2], const int black[2]) {
    char line[128];
    // The widths are minimums, so a larger number shifts the columns but is not cut: even six
    // 11-character ints give 103 characters, within the buffer.
    std::snprintf(line, sizeof(line), " %-23s | %6d %6d | %6d %6d | %6d %6d\n", name, white[0], white[1],
                  black[0], black[1], white[0] - black[0], white[1] - black[1]);
    out += line;
}

}  // namespace

std::string formatEvalTrace(const EvalTrace& trace) {
    char line[128];
    // Returns before the table, so for drawn material only the score is read from trace.
    if (trace.drawnMaterial) {
        std::string out = "Drawn material: no pawns, rooks or queens, and a bare king against too little\n";
        std::snprintf(line, sizeof(line), "Final evaluation: %d\n", trace.score);
        return out + line;
    }

    std::string out;
    out += " Term                    |     White     |     Black     |     Total\n";
    out += "                         |     MG     EG |     MG     EG |     MG     EG\n";
    out += RULE;
    int white[2] = {0, 0}, black[2] = {0, 0};
    for (int term = 0; term < TERM_COUNT; term++) {
        appendRow(out, TermNames[term], trace.terms[term][0], trace.terms[term][1]);
        for (int phase = 0; phase < 2; phase++) {
            white[phase] += trace.terms[term][0][phase];
            black[phase] += trace.terms[term][1][phase];
        }
    }
    out += RULE;
    // Summed here from the rows above, not taken from trace.midgame and trace.endgame.
    appendRow(out, "Total", white, black);
    std::snprintf(line, sizeof(line), "Phase: %d (0 = all pieces, 24 = kings and pawns only)\n", trace.phase);
    out += line;
    std::snprintf(line, sizeof(line), "Blend factor: %d (weight of the endgame column, out of 256)\n",
                  trace.blend);
    out += line;
    std::snprintf(line, sizeof(line), "Blended (white's view): %d\n", trace.whiteScore);
    out += line;
    // From the side to move's view, so with black to move its sign is opposite to the white-view
    // line.
    std::snprintf(line, sizeof(line), "Final evaluation: %d\n", trace.score);
    out += line;
    return out;
}
