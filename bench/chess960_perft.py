#!/usr/bin/env python3
"""Chess960 perft against an independent engine.

Generates the 960 start positions from their standard numbering (0-959, 518
the standard game) and compares the engine's "perft N" with Debian's
stockfish's "go perft N" (UCI_Chess960 true, run as a black box) for every
start position at depths 1 to --depth, and for positions played out from
each of them: --games random games per start position, each compared at
every --every-th ply up to --plies plies at depth --played-depth. The moves
are picked from the other engine's own list of legal moves, so they also
check that the engine reads castling as the king taking its rook. Both engines
get the same "position fen <start> moves ..." line. On a difference it walks
down the tree, move by move, to the first position whose move list differs
and prints it.

  bench/chess960_perft.py [--engine build/tobrenne] [--stockfish /usr/games/stockfish]
                          [--depth 4] [--games 2] [--plies 60] [--every 10]
                          [--played-depth 3] [--seed 1] [--first 0] [--last 959]

Exit status 0 when every count agrees, 1 otherwise.
"""
import argparse
import random
import subprocess
import sys

KNIGHT_PLACEMENTS = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)]


def back_rank(number):
    """The white pieces of start position number, files a to h."""
    rank = [None] * 8
    n = number
    n, light = divmod(n, 4)
    rank[2 * light + 1] = "B"
    n, dark = divmod(n, 4)
    rank[2 * dark] = "B"
    n, queen = divmod(n, 6)
    empty = [f for f in range(8) if rank[f] is None]
    rank[empty[queen]] = "Q"
    empty = [f for f in range(8) if rank[f] is None]
    for k in KNIGHT_PLACEMENTS[n]:
        rank[empty[k]] = "N"
    empty = [f for f in range(8) if rank[f] is None]
    for f, piece in zip(empty, "RKR"):
        rank[f] = piece
    return "".join(rank)


def start_fen(number):
    white = back_rank(number)
    files = [chr(ord("A") + f) for f, p in enumerate(white) if p == "R"]
    rights = files[1] + files[0] + files[1].lower() + files[0].lower()  # HAha order: king side first
    return f"{white.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{white} w {rights} - 0 1"


class Engine:
    def __init__(self, command, is_stockfish):
        self.is_stockfish = is_stockfish
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("setoption name UCI_Chess960 value true")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def set_position(self, fen, moves):
        self.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))

    def perft(self, fen, moves, depth):
        """The leaf count and, for stockfish, the legal moves (from its divide)."""
        self.set_position(fen, moves)
        if not self.is_stockfish:
            self.send(f"perft {depth}")
            line = self.process.stdout.readline()
            while line.startswith("info"):
                line = self.process.stdout.readline()
            return int(line), None
        self.send(f"go perft {depth}")
        legal = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            line = line.strip()
            if line.startswith("Nodes searched:"):
                return int(line.split(":")[1]), legal
            if ":" in line and not line.startswith("info"):
                legal.append(line.split(":")[0])


def find_difference(ours, theirs, fen, moves, depth):
    """Walks down to the first position where the counts of depth 1 differ."""
    while depth > 1:
        _, legal = theirs.perft(fen, moves, 1)
        for move in legal:
            a, _ = ours.perft(fen, moves + [move], depth - 1)
            b, _ = theirs.perft(fen, moves + [move], depth - 1)
            if a != b:
                moves = moves + [move]
                depth -= 1
                break
        else:
            break  # the difference is in this position's own move list
    a, _ = ours.perft(fen, moves, 1)
    b, legal = theirs.perft(fen, moves, 1)
    print(f"  first difference: position fen {fen} moves {' '.join(moves)}")
    print(f"  perft 1: engine {a}, stockfish {b}; stockfish's moves: {' '.join(sorted(legal))}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default="build/tobrenne")
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--depth", type=int, default=4)
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--plies", type=int, default=60)
    parser.add_argument("--every", type=int, default=10)
    parser.add_argument("--played-depth", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--last", type=int, default=959)
    args = parser.parse_args()

    ours = Engine([args.engine], False)
    theirs = Engine([args.stockfish], True)
    rng = random.Random(args.seed)
    compared = differences = leaves = 0

    def compare(fen, moves, depth):
        nonlocal compared, differences, leaves
        a, _ = ours.perft(fen, moves, depth)
        b, legal = theirs.perft(fen, moves, depth)
        compared += 1
        leaves += b
        if a != b:
            differences += 1
            print(f"DIFFERENT: position fen {fen} moves {' '.join(moves)}: perft {depth} engine {a}, stockfish {b}")
            find_difference(ours, theirs, fen, moves, depth)
        return legal

    for number in range(args.first, args.last + 1):
        fen = start_fen(number)
        for depth in range(1, args.depth + 1):
            compare(fen, [], depth)
        for _ in range(args.games):
            moves = []
            for ply in range(1, args.plies + 1):
                _, legal = theirs.perft(fen, moves, 1)
                if not legal:
                    break
                moves.append(rng.choice(legal))
                if ply % args.every == 0:
                    compare(fen, moves, args.played_depth)
    print(f"start positions {args.first}-{args.last}: {compared} counts compared "
          f"({leaves} leaves), {differences} different")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
