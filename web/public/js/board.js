// The board on the page: cm-chessboard with its markers (legal-move hints,
// last move, check) and promotion dialog. The board only shows positions and
// reports the moves a person makes; the game decides what they mean.
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from "/vendor/cm-chessboard/src/Chessboard.js";
import { Markers, MARKER_TYPE } from "/vendor/cm-chessboard/src/extensions/markers/Markers.js";
import { Arrows } from "/vendor/cm-chessboard/src/extensions/arrows/Arrows.js";
import {
  PromotionDialog,
  PROMOTION_DIALOG_RESULT_TYPE,
} from "/vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";

const LAST_MOVE = { class: "marker-square", slice: "markerSquare" };
const CHECK = MARKER_TYPE.circleDangerFilled;
// The arrows of the analysis lines, the first line's the strongest.
const ARROWS = [1, 2, 3, 4, 5].map((i) => ({ class: `arrow-pv arrow-pv${i}` }));
// The review's better move, where the shown move was marked.
const BETTER = { class: "arrow-better" };
const MARK_CLASS = { "?!": "inaccuracy", "?": "mistake", "??": "blunder" };

export class Board {
  // onMove({from, to, promotion}) is called for a legal move made by hand.
  constructor(element, onMove) {
    this.onMove = onMove;
    this.chess = null; // the game (shared/rules.js) of the shown position
    this.inputColour = null;
    this.side = "w"; // the colour at the bottom, as the page wants it
    this.turning = Promise.resolve();
    this.board = new Chessboard(element, {
      assetsUrl: "/vendor/cm-chessboard/assets/",
      style: { cssClass: "default", showCoordinates: true, animationDuration: 180 },
      extensions: [{ class: Markers, props: { autoMarkers: MARKER_TYPE.frame } }, { class: PromotionDialog },
        { class: Arrows }],
    });
    window.addEventListener("resize", () => this.placeMark());
  }

  // The colour at the bottom. The board turns after a while and takes one
  // turn at a time, so the page keeps its own record, right at once, and the
  // board follows it.
  get orientation() {
    return this.side;
  }

  setOrientation(colour) {
    this.side = colour === "b" ? "b" : "w";
    this.board.context.dataset.orientation = this.side;
    this.turning = this.turning.then(async () => {
      const want = this.side === "b" ? COLOR.black : COLOR.white;
      if (this.board.getOrientation() !== want) await this.board.setOrientation(want);
      this.placeMark();
    });
  }

  flip() {
    this.setOrientation(this.side === "w" ? "b" : "w");
  }

  // Arrows for moves in long algebraic form, the first one the strongest.
  showArrows(moves) {
    for (const type of ARROWS) this.board.removeArrows(type);
    moves.slice(0, ARROWS.length).forEach((m, i) => {
      if (m) this.board.addArrow(ARROWS[i], m.slice(0, 2), m.slice(2, 4));
    });
  }

  // The review's judgement of the move that led to the shown position: its
  // mark as a glyph on the square it went to, the better move as an arrow.
  // Either may be null.
  showMark(square, mark, better) {
    this.board.removeArrows(BETTER);
    if (better) this.board.addArrow(BETTER, better.slice(0, 2), better.slice(2, 4));
    const element = this.board.context;
    let glyph = element.querySelector(".board-mark");
    if (!square || !mark) {
      glyph?.remove();
      this.mark = null;
      return;
    }
    if (!glyph) {
      glyph = document.createElement("span");
      element.appendChild(glyph);
    }
    glyph.className = `board-mark ${MARK_CLASS[mark] ?? ""}`;
    glyph.textContent = mark;
    glyph.dataset.square = square;
    this.mark = square;
    this.placeMark();
  }

  // Puts the glyph at the top right corner of its square; again after the
  // board turned or changed size.
  placeMark() {
    const element = this.board.context;
    const glyph = element.querySelector(".board-mark");
    const rect = glyph && element.querySelector(`rect[data-square="${glyph.dataset.square}"]`);
    if (!rect) return;
    const outer = element.getBoundingClientRect();
    const box = rect.getBoundingClientRect();
    glyph.style.left = `${box.right - outer.left}px`;
    glyph.style.top = `${box.top - outer.top}px`;
  }

  // Shows the position of a game, with its last move and check marked.
  show(chess, { animate = true } = {}) {
    this.chess = chess;
    this.board.removeMarkers(LAST_MOVE);
    this.board.removeMarkers(CHECK);
    const last = chess.history({ verbose: true }).at(-1);
    if (last) {
      this.board.addMarker(LAST_MOVE, last.from);
      this.board.addMarker(LAST_MOVE, last.to);
    }
    if (chess.isCheck()) {
      const king = chess.findPiece({ type: "k", color: chess.turn() })[0];
      if (king) this.board.addMarker(CHECK, king);
    }
    // data-position tells when the pieces stand where the position says.
    const element = this.board.context;
    delete element.dataset.position;
    return this.board.setPosition(chess.fen(), animate).then(() => {
      if (this.chess === chess) element.dataset.position = chess.fen();
      this.placeMark();
    });
  }

  // Lets a person move the pieces of one colour ("w" or "b"), of both
  // ("both"), or none (null).
  setInput(colour) {
    if (colour === this.inputColour) return;
    this.inputColour = colour;
    this.board.disableMoveInput();
    if (!colour) return;
    const side = colour === "both" ? undefined : colour === "w" ? COLOR.white : COLOR.black;
    this.board.enableMoveInput((event) => this.input(event), side);
  }

  legalFrom(square) {
    if (!this.chess || this.chess.isGameOver()) return [];
    return this.chess.moves({ square, verbose: true, withSan: false });
  }

  input(event) {
    const board = event.chessboard;
    switch (event.type) {
      case INPUT_EVENT_TYPE.moveInputStarted: {
        const moves = this.legalFrom(event.squareFrom);
        board.removeLegalMovesMarkers();
        if (!moves.length) return false;
        board.addLegalMovesMarkers(moves);
        return true;
      }
      case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeLegalMovesMarkers();
        const moves = this.legalFrom(event.squareFrom).filter((m) => m.to === event.squareTo);
        if (!moves.length) return false;
        const { squareFrom: from, squareTo: to } = event;
        if (moves[0].promotion) {
          board.showPromotionDialog(to, moves[0].color, (result) => {
            if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
              this.onMove({ from, to, promotion: result.piece.charAt(1) });
            } else {
              this.show(this.chess, { animate: false });
            }
          });
          return true;
        }
        // The board has moved the piece; the game redraws the whole position
        // (castling rook, captured pawn) once this handler has returned.
        setTimeout(() => this.onMove({ from, to }));
        return true;
      }
      case INPUT_EVENT_TYPE.moveInputCanceled:
        board.removeLegalMovesMarkers();
        return undefined;
      default:
        return undefined;
    }
  }
}
