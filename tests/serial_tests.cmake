# Tests that measure how fast the engine answers (readyok, bestmove after
# stop or quit, a clock search's depth) run alone: beside the long perft
# counts on every core, a starved engine process would miss a deadline that
# it meets on any machine a user runs it on.
set(TOBRENNE_SERIAL_TESTS
  Analysis.PonderhitTurnsPonderingIntoAClockSearch
  Analysis.PonderingAnswersOnlyOnPonderhitOrStop
  Analysis.SearchmovesRestrictsTheRoot
  GoPerft.LongCountsAnswerIsreadyAndStop
  CommandLoop.EndOfInputIsNoQuit
  CommandLoop.HeldLinesRunAfterTheAnswerAndNeverBlockStop
  CommandLoop.InfiniteSearchWaitsForStopAfterItsLastDepth
  CommandLoop.IsReadyIsAnsweredAtOnceDuringSearches
  CommandLoop.QuitEndsAClockSearchOnEightThreadsAtOnce
  GoCommand.EveryLimitEndsWithOneBestMove
  GoCommand.LongSearchesShowTheyAreAlive
  GoCommand.RootsWithNoLegalMoveAnswerAtOnce
  TablebaseProtocol.TheLongestKbnkWinIsMatedWithinTheRule
)
set_tests_properties(${TOBRENNE_SERIAL_TESTS} PROPERTIES RUN_SERIAL TRUE)
