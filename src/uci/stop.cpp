// "stop" from the line reader reaching a running search through the same
// abort signal that the search threads use among themselves.
#include "search/thread.h"
#include "uci/engine.h"

void requestStop(EngineState& state, uint64_t goNumber) {
    // Stored before the lock is taken: a search that starts after this
    // finds it when it registers (see launchSearch), one that runs now is
    // signalled here.
    state.stopTarget.store(goNumber);
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.searching && state.goNumber == goNumber) signalStop(*state.threads);
}
