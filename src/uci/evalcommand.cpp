#include "uci/evalcommand.h"

#include <memory>

#include "evaluate/trace.h"
#include "uci/output.h"

// A pawn table of its own (zeroed, on the heap: it is 1.5 MB) leaves the
// search threads' tables as they were.
void evalCommand(EngineState& state) {
    auto pawnTable = std::make_unique<PawnTable>();
    EvalTrace trace;
    traceEvaluation(state.position, *pawnTable, trace);
    sendLine(formatEvalTrace(trace).c_str());
}
