// The game screen as a player reads it from the frame, in the layout's units (540 x 960,
// origin at the centre, y up): the 8 x 8 board, the three waiting pieces, the score and best
// lines; and how a player drags a piece onto a cell. The places are those the game screen's
// template gives (the game view at (0, -60) scaled by 0.8: board centre at y 28, cells 70 view
// units apart; slots at y -380, 228 view units apart, their cells 42 apart; a touched piece
// rises 150 units above the finger and takes the board's pitch).
'use strict';
const { distance, waitFor, capture, frames, regionDifference } = require('./phone');

const kBoard = { x: 0, y: 28, pitch: 56, side: 8 };
const kSlots = { y: -380, spacing: 182.4, pitch: 33.6, reach: 92 };
const kLift = 150;
const kScore = { x: 0, y: 342, width: 300, height: 80 };
const kBest = { x: 0, y: 418, width: 220, height: 50 };

function cellCentre(x, y) {
  return { x: kBoard.x + (x - 3.5) * kBoard.pitch, y: kBoard.y + (3.5 - y) * kBoard.pitch };
}

function slotCentre(slot) {
  return { x: (slot - 1) * kSlots.spacing, y: kSlots.y };
}

// Rows of 0 (empty) and 1 (taken), row 0 at the top.
function readBoard(frame, theme) {
  const board = [];
  for (let y = 0; y < kBoard.side; ++y) {
    const row = [];
    for (let x = 0; x < kBoard.side; ++x) {
      const centre = cellCentre(x, y);
      row.push(distance(frame.colourAt(centre.x, centre.y, 4), theme.Block_BackGround) > 30 ? 1 : 0);
    }
    board.push(row);
  }
  return board;
}

// The piece waiting in a slot: its cells (rows of 0/1, as wide and high as the piece), or null
// for an empty slot. Found as the box of what is not background around the slot's centre.
function readPiece(frame, theme, slot) {
  const centre = slotCentre(slot);
  const from = frame.toCss(centre.x - kSlots.reach, centre.y + kSlots.reach);
  const to = frame.toCss(centre.x + kSlots.reach, centre.y - kSlots.reach);
  let left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
  for (let y = Math.round(from.y); y <= Math.round(to.y); ++y) {
    for (let x = Math.round(from.x); x <= Math.round(to.x); ++x) {
      if (distance(frame.pixel(x, y), theme.BackGround) < 40) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
  if (left > right) return null;
  const gap = kSlots.pitch - 32;
  const width = Math.round(((right - left + 1) / frame.scale + gap) / kSlots.pitch);
  const height = Math.round(((bottom - top + 1) / frame.scale + gap) / kSlots.pitch);
  const middle = { x: (left + right) / 2, y: (top + bottom) / 2 };
  const cells = [];
  for (let row = 0; row < height; ++row) {
    const line = [];
    for (let column = 0; column < width; ++column) {
      const px = middle.x + (column - (width - 1) / 2) * kSlots.pitch * frame.scale;
      const py = middle.y + (row - (height - 1) / 2) * kSlots.pitch * frame.scale;
      line.push(distance(frame.pixel(px, py), theme.BackGround) > 40 ? 1 : 0);
    }
    cells.push(line);
  }
  return cells;
}

function readPieces(frame, theme) {
  return [0, 1, 2].map((slot) => readPiece(frame, theme, slot));
}

function fits(board, piece, x, y) {
  for (let row = 0; row < piece.length; ++row) {
    for (let column = 0; column < piece[row].length; ++column) {
      if (!piece[row][column]) continue;
      if (y + row >= kBoard.side || x + column >= kBoard.side || board[y + row][x + column]) return false;
    }
  }
  return true;
}

function place(board, piece, x, y) {
  const next = board.map((row) => row.slice());
  piece.forEach((line, row) => line.forEach((cell, column) => { if (cell) next[y + row][x + column] = 1; }));
  return next;
}

function fullLines(board) {
  let lines = 0;
  for (let i = 0; i < kBoard.side; ++i) {
    if (board[i].every((cell) => cell)) ++lines;
    if (board.every((row) => row[i])) ++lines;
  }
  return lines;
}

// The move that clears most lines, then the one that fills rows and columns furthest.
function chooseMove(board, pieces) {
  let best = null;
  pieces.forEach((piece, slot) => {
    if (!piece) return;
    for (let y = 0; y + piece.length <= kBoard.side; ++y) {
      for (let x = 0; x + piece[0].length <= kBoard.side; ++x) {
        if (!fits(board, piece, x, y)) continue;
        const after = place(board, piece, x, y);
        let fill = 0;
        for (let i = 0; i < kBoard.side; ++i) {
          const inRow = after[i].reduce((a, b) => a + b, 0), inColumn = after.reduce((a, row) => a + row[i], 0);
          fill += inRow * inRow + inColumn * inColumn;
        }
        const value = fullLines(after) * 1000 + fill;
        if (!best || value > best.value) best = { slot, piece, x, y, value, clears: fullLines(after) };
      }
    }
  });
  return best;
}

// Drags the piece of `slot` so that its top left cell lands on board cell (x, y): the finger
// starts on the piece, which rises above it, and moves by where the risen piece must go.
async function dragPiece(finger, frame, slot, piece, x, y) {
  const start = slotCentre(slot);
  const risen = { x: start.x, y: start.y + kLift };
  const topLeft = cellCentre(x, y);
  const wanted = {
    x: topLeft.x + ((piece[0].length - 1) / 2) * kBoard.pitch,
    y: topLeft.y - ((piece.length - 1) / 2) * kBoard.pitch,
  };
  const from = frame.toCss(start.x, start.y);
  const shift = { x: frame.toCss(wanted.x, 0).x - frame.toCss(risen.x, 0).x, y: frame.toCss(0, wanted.y).y - frame.toCss(0, risen.y).y };
  await finger.drag(from, { x: from.x + shift.x, y: from.y + shift.y });
}

// The board, the pieces, the score and the best once two looks `apart` frames apart agree
// (nothing moving, no count-up running). The best line follows the stored best by a poll
// every half second and a count-up of a second: looks 90 frames apart see it settled.
async function settledScreen(page, theme, apart = 6) {
  const lines = (frame) => [kScore, kBest].map((r) => frame.region(r.x, r.y, r.width, r.height));
  return waitFor('the game screen settles', async () => {
    const first = await capture(page);
    await frames(page, apart);
    const second = await capture(page);
    const a = { board: readBoard(first, theme), pieces: readPieces(first, theme) };
    const b = { board: readBoard(second, theme), pieces: readPieces(second, theme) };
    const [scoreA, bestA] = lines(first), [scoreB, bestB] = lines(second);
    const still = regionDifference(scoreA, scoreB) === 0 && regionDifference(bestA, bestB) === 0;
    return still && JSON.stringify(a) === JSON.stringify(b) ? { ...b, frame: second, score: scoreB, best: bestB } : null;
  });
}

// What the first game's tutorial asks for (its steps on the full board): the first piece
// (slot 0) and then the second (slot 1), each with its top left cell on board cell (3, 3).
const kTutorialSteps = [{ slot: 0, x: 3, y: 3 }, { slot: 1, x: 3, y: 3 }];

// Drags each step's piece where the tutorial wants it, once it is offered alone; `shown` hears
// each step's settled screen first. A step is taken when the next one's piece, or after the
// last the first real deal, is offered.
async function playTutorial(page, finger, theme, shown = async () => {}) {
  for (const [index, step] of kTutorialSteps.entries()) {
    const now = await waitFor(`tutorial step ${index + 1} offers its piece`, async () => {
      const read = await settledScreen(page, theme);
      return read.pieces[step.slot] && read.pieces.filter(Boolean).length === 1 ? read : null;
    });
    await shown(index, now);
    await dragPiece(finger, now.frame, step.slot, now.pieces[step.slot], step.x, step.y);
  }
  return waitFor('a full deal of three pieces after the tutorial', async () => {
    const read = await settledScreen(page, theme);
    return read.pieces.every(Boolean) ? read : null;
  });
}

function boardText(board) {
  return board.map((row) => row.map((cell) => (cell ? '#' : '.')).join('')).join('\n');
}

module.exports = {
  kBoard, kSlots, kScore, kBest, cellCentre, slotCentre, readBoard, readPieces, fits, place, fullLines, chooseMove,
  dragPiece, settledScreen, kTutorialSteps, playTutorial, boardText,
};
