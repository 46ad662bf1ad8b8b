// The controls of a window, by kind: what each kind is built as on the page, and how the module's changes
// to its text, lines and selection show in it. The window that owns a control receives what the user does
// to it (owner.post) and says whether it takes input now (owner.takesInput).
import { ControlKind, PageEvent } from './constants.js';
import { labelNodes } from './window_menu.js';

export const textOf = (text, noPrefix) => labelNodes(text, noPrefix).nodes;

// A list's line as the desktop's lists show it: its text unchanged, one row high. A line break inside it is
// shown as a blank (the row does not break), the text itself keeping the character.
function lineNodes(text) {
  const nodes = [];
  for (const part of text.split(/([\r\n\f\v\u2028\u2029])/)) {
    if (/^[\r\n\f\v\u2028\u2029]$/.test(part)) {
      nodes.push(Object.assign(document.createElement('span'), { className: 'break', textContent: part }));
    } else if (part) {
      nodes.push(document.createTextNode(part));
    }
  }
  return nodes;
}

// A drop-down whose template fixes its lines offers those and nothing else, so nothing typed can be lost.
export const isSelect = (c) => c.kind === ControlKind.DropDownList ||
                               (c.kind === ControlKind.DropDown && c.fixedLines);
export const dropsDown = (c) => c.kind === ControlKind.DropDownList || c.kind === ControlKind.DropDown;

function buildButton(c, owner) {
  const element = document.createElement('button');
  element.type = 'button';
  element.append(...textOf(c.text));
  if (c.kind === ControlKind.DefaultPushButton) element.classList.add('default');
  element.addEventListener('click', () => owner.post(PageEvent.Clicked, c.id));
  return element;
}

function buildCheckBox(c, owner) {
  const element = document.createElement('label');
  element.className = 'checkbox';
  const box = document.createElement('input');
  box.type = 'checkbox';
  const text = document.createElement('span');
  text.append(...textOf(c.text));
  element.append(box, text);
  box.addEventListener('click', (e) => {
    if (!owner.takesInput()) { e.preventDefault(); return; }
    owner.post(PageEvent.Clicked, c.id, box.checked ? 1 : 0);
  });
  return element;
}

function buildSelect(c, owner) {
  const element = document.createElement('select');
  element.picked = -1;  // the line the dialog knows is picked
  element.addEventListener('change', () => {
    // A pick the dialog does not take (a command runs) is undone: the list shows what the dialog reads.
    if (!owner.takesInput()) {
      element.selectedIndex = element.picked;
      return;
    }
    element.picked = element.selectedIndex;
    owner.post(PageEvent.SelectionChanged, c.id, element.selectedIndex);
  });
  return element;
}

function buildComboBox(c, owner) {
  const element = document.createElement('input');
  element.setAttribute('list', owner.elementId(`lines-${c.id}`));
  element.append(Object.assign(document.createElement('datalist'), { id: element.getAttribute('list') }));
  element.autocomplete = 'off';
  // Text that is one of the lines (the user picked it from the list) selects that line, as picking
  // does in a desktop drop-down; anything else is typed text, with no line selected.
  element.addEventListener('input', () => {
    const lines = [...element.querySelector('datalist').children].map((option) => option.value);
    const index = lines.indexOf(element.value);
    if (index >= 0) owner.post(PageEvent.SelectionChanged, c.id, index);
    else owner.post(PageEvent.Typed, c.id, 0, element.value);
  });
  return element;
}

function buildListBox(c, owner) {
  const element = document.createElement('div');
  element.className = 'listbox';
  element.tabIndex = 0;
  // Lines that can only be read are a log a screen reader follows; others are options to pick.
  element.setAttribute('role', c.noSelection ? 'log' : 'listbox');
  if (!c.noSelection) {
    element.addEventListener('click', (e) => {
      const line = e.target.closest('.line');
      if (line) owner.post(PageEvent.SelectionChanged, c.id, [...element.children].indexOf(line));
    });
  }
  return element;
}

function buildIcon() {
  const element = document.createElement('img');
  element.src = 'tolvarine.svg';
  element.alt = '';
  element.style.width = element.style.height = '32px';
  return element;
}

function buildProgressBar() {
  const element = document.createElement('progress');
  element.max = 1;
  element.value = 0;
  return element;
}

function buildStatic(c) {
  const element = document.createElement('div');
  element.className = 'static';
  element.append(...textOf(c.text, c.noPrefix));
  return element;
}

const BUILDERS = new Map([
  [ControlKind.PushButton, buildButton],
  [ControlKind.DefaultPushButton, buildButton],
  [ControlKind.CheckBox, buildCheckBox],
  [ControlKind.DropDownList, buildSelect],
  [ControlKind.DropDown, (c, owner) => (isSelect(c) ? buildSelect(c, owner) : buildComboBox(c, owner))],
  [ControlKind.ListBox, buildListBox],
  [ControlKind.Icon, buildIcon],
  [ControlKind.ProgressBar, buildProgressBar],
]);

// The control's element, without its place in the window.
export function buildControl(c, owner) {
  const element = (BUILDERS.get(c.kind) ?? buildStatic)(c, owner);
  if (!c.tabStop && element.tabIndex >= 0) element.tabIndex = -1;
  return element;
}

export function setEnabled(element, enabled) {
  element.classList.toggle('disabled', !enabled);
  const target = element.querySelector('input') || element;
  if ('disabled' in target) target.disabled = !enabled;
}

// c: { element, definition } of a built control.
export function setControlText(c, text) {
  if (isSelect(c.definition)) {
    // A fixed list shows only its own lines: a text that is one of them shows that line, any other none.
    c.element.selectedIndex = [...c.element.options].findIndex((option) => option.text === text);
    c.element.picked = c.element.selectedIndex;
    return;
  }
  if (c.definition.kind === ControlKind.DropDown) { c.element.value = text; return; }
  const target = c.definition.kind === ControlKind.CheckBox ? c.element.querySelector('span') : c.element;
  target.replaceChildren(...textOf(text, c.definition.noPrefix));
}

export function insertControlLine(c, index, text) {
  let item;
  let parent = c.element;
  if (isSelect(c.definition)) {
    item = new Option(text);
  } else if (c.definition.kind === ControlKind.DropDown) {
    parent = c.element.querySelector('datalist');
    item = new Option(text);
  } else {
    item = document.createElement('div');
    item.className = 'line';
    if (!c.definition.noSelection) {
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', 'false');
    }
    item.append(...lineNodes(text));
  }
  parent.insertBefore(item, parent.children[index] ?? null);
  if (isSelect(c.definition)) {
    if (parent.children.length === 1) parent.selectedIndex = -1;
    parent.picked = parent.selectedIndex;
  }
}

export function selectControlLine(c, index) {
  if (isSelect(c.definition)) {
    c.element.selectedIndex = index;
    c.element.picked = c.element.selectedIndex;
  } else if (c.definition.kind === ControlKind.DropDown) {
    if (index >= 0) c.element.value = c.element.querySelector('datalist').children[index].value;
  } else {
    [...c.element.children].forEach((line, i) => {
      line.classList.toggle('selected', i === index);
      if (line.hasAttribute('aria-selected')) line.setAttribute('aria-selected', String(i === index));
    });
  }
}

// Scrolls a list so that the line is its first one shown.
export function scrollToLine(list, index) {
  const line = list?.children[index];
  if (line) list.scrollTop = line.offsetTop;
}
