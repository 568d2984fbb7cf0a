#include "uci/wdl.h"

#include <algorithm>
#include <cmath>

#include "search/ttable.h"

namespace {

// The fit (tools/wdl/fit.js on the games that docs/wdl.md describes). With
// t = clamp(material, MIN_MATERIAL, MAX_MATERIAL) / MAX_MATERIAL, the score
// at which a win is as likely as not is centre(t) and the chances grow with
// the score at the rate of the width(t), both polynomials in t:
//   win  = 1 / (1 + exp(-(score - centre) / width))
//   loss = 1 / (1 + exp(-(-score - centre) / width))
//   draw = the rest
constexpr int MIN_MATERIAL = 4;
constexpr int MAX_MATERIAL = 78;
constexpr double Centre[] = {531.708, -1949.875, 2614.48, -1082.618};
constexpr double Width[] = {116.147, -142.587, -100.58, 268.05};

template <int N>
double polynomial(const double (&coefficients)[N], double t) {
    double value = 0;
    for (int i = N - 1; i >= 0; i--) value = value * t + coefficients[i];
    return value;
}

}  // namespace

int materialOf(const Board& board) {
    return countSetBits(board.pieces[PAWN]) + 3 * countSetBits(board.pieces[KNIGHT] | board.pieces[BISHOP]) +
           5 * countSetBits(board.pieces[ROOK]) + 9 * countSetBits(board.pieces[QUEEN]);
}

WinDrawLoss winDrawLoss(int score, int material) {
    // Mates and the endgame tables' wins and losses.
    if (score >= MIN_TB_WIN_SCORE) return {1000, 0, 0};
    if (score <= -MIN_TB_WIN_SCORE) return {0, 0, 1000};
    const double t = double(std::clamp(material, MIN_MATERIAL, MAX_MATERIAL)) / MAX_MATERIAL;
    const double centre = polynomial(Centre, t);
    const double width = std::max(polynomial(Width, t), 1.0);
    const double win = 1 / (1 + std::exp(-(score - centre) / width));
    const double loss = 1 / (1 + std::exp(-(-score - centre) / width));
    // Win and loss rounded, the draw the rest (never below 0).
    const int w = int(std::lround(1000 * win));
    const int l = std::min(int(std::lround(1000 * loss)), 1000 - w);
    return {w, 1000 - w - l, l};
}
