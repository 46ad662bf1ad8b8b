// A window laid out for a screen its template does not fit, or for fingers. A template places its controls
// by dialog units for a mouse on a desktop; on a phone that is a window wider than the screen, and controls
// too small to touch. There the window takes the screen's width and its controls flow into lines read off
// the template: controls side by side in the template share a line, and a column of push buttons beside
// the rest (the main window's commands) becomes a grid of buttons below it. The controls stay the elements
// they are, in the template's order, so Tab, the focus and screen readers meet them as on the desktop; only
// where they are drawn changes (grid placement). Where the template fits and the pointer is fine, the window
// is drawn as its template says.
import { ControlKind } from './constants.js';

// The grid's columns: any line of up to six controls divides them evenly.
const COLUMNS = 60;
const MOST_BUTTONS_IN_A_ROW = 6;
// The narrowest a command button of the grid is drawn, in the window's text heights.
const BUTTON_EMS = 9;
// A drop-down's template height is that of its opened list; closed, it takes a line of about this height.
const CLOSED_DROP_DOWN_HEIGHT = 12;
// Controls whose edges overlap by up to this much (dialog units) are still one above the other: a check box
// drawn a little taller than its text reaches into the next line.
const EDGE_SLACK = 3;

const coarsePointer = matchMedia('(pointer: coarse)');

const isDropDown = (c) => c.kind === ControlKind.DropDownList || c.kind === ControlKind.DropDown;
const isPushButton = (c) => c.kind === ControlKind.PushButton || c.kind === ControlKind.DefaultPushButton;

function verticalSpan(c) {
  const height = isDropDown(c) ? Math.min(c.height, CLOSED_DROP_DOWN_HEIGHT) : c.height;
  const slack = Math.min(EDGE_SLACK, height / 4);
  return [c.y + slack, c.y + height - slack];
}

const horizontalSpan = (c) => [c.x, c.x + c.width];

// The items in groups separated by a gap along one axis, in the order of that axis.
function splitAtGaps(items, spanOf) {
  const sorted = items.map((item) => ({ item, span: spanOf(item.control) }))
    .sort((a, b) => a.span[0] - b.span[0]);
  const groups = [];
  let reach = -Infinity;
  for (const { item, span } of sorted) {
    if (span[0] >= reach) groups.push([]);
    groups.at(-1).push(item);
    reach = Math.max(reach, span[1]);
  }
  return groups;
}

// The template read as lines, top to bottom, each line's controls left to right (as indexes into the
// template's controls); and the push buttons of a column that holds nothing else, for the grid of buttons.
export function fittedLines(controls) {
  const items = controls.map((control, index) => ({ control, index }));
  const columns = splitAtGaps(items, horizontalSpan);
  const lines = [];
  const buttons = [];
  for (const column of columns.length > 1 ? columns : [items]) {
    const rows = splitAtGaps(column, verticalSpan)
      .map((row) => row.sort((a, b) => a.control.x - b.control.x).map((item) => item.index));
    if (columns.length > 1 && rows.every((row) => row.length === 1 && isPushButton(controls[row[0]]))) {
      buttons.push(...rows.flat());
    } else {
      lines.push(...rows);
    }
  }
  return { lines, buttons };
}

export class FittedLayout {
  // element: the window; client: the element holding its controls, `elements` in the template's order.
  constructor(element, client, controls, elements) {
    this.element = element;
    this.client = client;
    this.elements = elements;
    this.width = parseFloat(client.style.width);
    this.height = parseFloat(client.style.height);
    ({ lines: this.lines, buttons: this.buttons } = fittedLines(controls));
    // A window with a list takes the screen's height, its list what the other lines leave.
    this.list = controls.findIndex((c) => c.kind === ControlKind.ListBox);
    element.classList.toggle('fills', this.list >= 0);
    // The last line, when it holds buttons only (OK, Cancel), stays on the screen while the rest scrolls.
    const last = this.lines.at(-1) ?? [];
    if (last.length && last.every((index) => isPushButton(controls[index]))) {
      for (const index of last) elements[index].classList.add('action');
    }
    // A control shown or hidden later (the commands Check Device brings) takes or leaves its place.
    new MutationObserver(() => this.place()).observe(client, { attributeFilter: ['hidden'], subtree: true });
  }

  // Whether the template, drawn as it says, fits the screen with the window's frame and title bar.
  templateFits() {
    const frame = this.element.offsetWidth - this.client.offsetWidth;
    const chrome = this.element.offsetHeight - this.client.offsetHeight;
    return this.width + frame <= innerWidth && this.height + chrome <= innerHeight;
  }

  // Chooses the window's layout for the screen as it is now: on showing, and when the screen turns.
  update() {
    if (this.element.classList.contains('minimized')) return;
    this.element.classList.remove('fitted');
    const fitted = coarsePointer.matches || !this.templateFits();
    this.element.classList.toggle('fitted', fitted);
    if (fitted) this.place();
  }

  place() {
    if (!this.element.classList.contains('fitted')) return;
    const shown = (index) => !this.elements[index].hidden;
    let row = 1;
    let listRow = 0;
    for (const line of this.lines) {
      const visible = line.filter(shown);
      if (visible.includes(this.list)) listRow = row;
      row = this.putInRows(visible, row, MOST_BUTTONS_IN_A_ROW);
    }
    const buttons = this.buttons.filter(shown);
    const em = parseFloat(getComputedStyle(this.client).fontSize);
    this.putInRows(buttons, row, Math.floor(this.client.clientWidth / (BUTTON_EMS * em)));
    const above = listRow > 1 ? `repeat(${listRow - 1}, auto) ` : '';
    this.client.style.gridTemplateRows = listRow ? `${above}minmax(6em, 1fr)` : '';
  }

  // The controls in rows of equal cells from `row` on, at most `most` a row; answers the next free row.
  putInRows(indexes, row, most) {
    const inARow = Math.max(1, Math.min(MOST_BUTTONS_IN_A_ROW, most, indexes.length));
    const cells = COLUMNS / inARow;
    indexes.forEach((index, at) => {
      const style = this.elements[index].style;
      style.gridRow = String(row + Math.floor(at / inARow));
      style.gridColumn = `${1 + (at % inARow) * cells} / span ${cells}`;
    });
    return row + Math.ceil(indexes.length / inARow);
  }
}
