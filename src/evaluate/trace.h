// The evaluation broken into its terms, for the "eval" console command. The
// numbers come from the very code that evaluateBoard runs (a traced build
// of the same function), so the breakdown cannot drift from the score.
#pragma once

#include <string>

#include "board/board.h"
#include "evaluate/pawns.h"

enum EvalTerm {
    TERM_MATERIAL,  // material and placement (the Board's running sums)
    TERM_PAWNS,     // pawn structure
    TERM_KNIGHTS,
    TERM_BISHOPS,
    TERM_ROOKS,
    TERM_QUEENS,
    TERM_KING_SAFETY,
    TERM_PASSED_PAWNS,
    TERM_TEMPO,
    TERM_COUNT
};

struct EvalTrace {
    // Each colour's own sum of a term, [term][colour][MG or EG]; the score
    // counts white's minus black's.
    int terms[TERM_COUNT][2][2];
    bool drawnMaterial;  // scored 0 at once: bare king against too little
    int phase;           // 24 with no pieces but kings and pawns, 0 at the start
    int blend;           // weight of the endgame total, out of 256
    int midgame;         // white-relative midgame total
    int endgame;         // white-relative endgame total
    int whiteScore;      // the blend, from white's point of view
    int score;           // what evaluateBoard returns: side to move's view
};

// Evaluates board as evaluateBoard does and fills trace; returns the score.
int traceEvaluation(const Board& board, PawnTable& pawnTable, EvalTrace& trace);

// The breakdown as a table of text lines, the last "Final evaluation: N".
std::string formatEvalTrace(const EvalTrace& trace);
