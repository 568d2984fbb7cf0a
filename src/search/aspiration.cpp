/*
 * Sizes the search window from recent score swings and widens it after a failure.
 */
#include "search/aspiration.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int FIRST_ASPIRATION_DEPTH = 5;
constexpr int ASPIRATION_SCORE_LIMIT = 7999;
constexpr int SMALLEST_WINDOW = 16;
constexpr int LARGEST_WINDOW = 640;
constexpr int FAIL_OUT_LIMIT = 8000;

}  // namespace

int firstAspirationWindow(int depth, const int* scores) {
    if (depth < FIRST_ASPIRATION_DEPTH) return FULL_WINDOW;
    // depth is at least 5 here, so the lowest index read is 1.
    const int s1 = scores[depth - 1], s2 = scores[depth - 2], s3 = scores[depth - 3], s4 = scores[depth - 4];
    if (s1 < -ASPIRATION_SCORE_LIMIT || s1 > ASPIRATION_SCORE_LIMIT) return FULL_WINDOW;
    // The last three swings of the score, the latest weighing most.
    const int margin =
        std::max({int(1.6 * std::abs(s1 - s2)), 2 * std::abs(s2 - s3), int(0.8 * std::abs(s3 - s4))});
    if (margin > LARGEST_WINDOW) return FULL_WINDOW;
    // Scores 30, 10, 5, 5, latest first, give max(32, 10, 0) = 32.
    return std::max(margin, SMALLEST_WINDOW);
}

int nextAspirationWindow(int window, int result) {
    if (std::abs(result) > FAIL_OUT_LIMIT) return FULL_WINDOW;
    window *= 2;
    // From 16, five doublings reach 512; the sixth exceeds the limit and opens the full window.
    return window > LARGEST_WINDOW ? FULL_WINDOW : window;
}
