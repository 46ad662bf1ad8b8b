// A window's menu on the page, as the desktop's window menu behaves: opened by a right click, Shift+F10, the
// menu key or the title bar's menu button; the arrow keys, Home and End move between its entries, Enter or
// Space chooses one, an entry's underlined letter chooses it at once, and Escape, Tab or a click elsewhere
// closes it. The focus goes back to where it was before the menu opened.

// "&Close" shown with its access key underlined, "&&" one '&'; the access key, lower case, or ''.
export function labelNodes(text, noPrefix) {
  if (noPrefix) return { nodes: [document.createTextNode(text)], key: '' };
  const nodes = [];
  let key = '';
  let plain = '';
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '&' && i + 1 < text.length) {
      i++;
      if (text[i] === '&') { plain += '&'; continue; }
      nodes.push(document.createTextNode(plain));
      plain = '';
      const underlined = document.createElement('u');
      underlined.textContent = text[i];
      nodes.push(underlined);
      key ||= text[i].toLowerCase();
    } else {
      plain += text[i];
    }
  }
  nodes.push(document.createTextNode(plain));
  return { nodes, key };
}

export class WindowMenu {
  // entries: { text, separator, disabled, choose() }; owner: the element the menu belongs to (it is drawn
  // inside it, so that it stays in what a modal window leaves reachable); opener: the button that opens and
  // closes it, whose own click is not a click elsewhere.
  constructor(owner, entries, { opener, onClose } = {}) {
    this.onClose = onClose;
    this.returnFocus = document.activeElement;
    this.element = document.createElement('div');
    this.element.className = 'menu';
    this.element.setAttribute('role', 'menu');
    this.element.setAttribute('aria-label', 'Window menu');
    this.items = [];
    for (const entry of entries) {
      if (entry.separator) {
        const line = document.createElement('div');
        line.setAttribute('role', 'separator');
        line.className = 'separator';
        this.element.append(line);
        continue;
      }
      const item = document.createElement('div');
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      const { nodes, key } = labelNodes(entry.text);
      item.append(...nodes);
      if (entry.disabled) item.setAttribute('aria-disabled', 'true');
      item.addEventListener('click', (e) => {
        e.stopPropagation();
        this.choose(entry);
      });
      item.addEventListener('mousemove', () => { if (!entry.disabled) item.focus(); });
      this.element.append(item);
      this.items.push({ item, entry, key });
    }
    this.element.addEventListener('keydown', (e) => this.onKey(e));
    this.element.addEventListener('contextmenu', (e) => e.preventDefault());
    this.outside = (e) => {
      if (!this.element.contains(e.target) && !opener?.contains(e.target)) this.close();
    };
    owner.append(this.element);
    document.addEventListener('pointerdown', this.outside, true);
  }

  // Shows the menu with its top left corner at the point, moved in so that all of it is on the screen.
  openAt(left, top) {
    const box = this.element.getBoundingClientRect();
    this.element.style.left = `${Math.max(0, Math.min(left, innerWidth - box.width))}px`;
    this.element.style.top = `${Math.max(0, Math.min(top, innerHeight - box.height))}px`;
    this.move(0, 1);
  }

  get open() { return this.element.isConnected; }

  enabled() { return this.items.filter(({ entry }) => !entry.disabled); }

  // From the focused entry, `step` entries on (wrapping); from `start` when no entry has the focus.
  move(start, step) {
    const items = this.enabled();
    if (!items.length) { this.element.tabIndex = -1; this.element.focus(); return; }
    const at = items.findIndex(({ item }) => item === document.activeElement);
    const next = at < 0 ? (start + items.length) % items.length : (at + step + items.length) % items.length;
    items[next].item.focus();
  }

  onKey(e) {
    e.stopPropagation();
    const focused = this.items.find(({ item }) => item === document.activeElement);
    switch (e.key) {
      case 'ArrowDown': this.move(0, 1); break;
      case 'ArrowUp': this.move(-1, -1); break;
      case 'Home': this.enabled()[0]?.item.focus(); break;
      case 'End': this.enabled().at(-1)?.item.focus(); break;
      case 'Enter':
      case ' ':
        if (focused) this.choose(focused.entry);
        break;
      case 'Escape':
      case 'Tab':
        this.close();
        break;
      default: {
        const matching = this.enabled().filter(({ key }) => key && key === e.key.toLowerCase());
        if (matching.length === 1 && !e.ctrlKey && !e.altKey) this.choose(matching[0].entry);
        else if (!(e.key === 'F10' && e.shiftKey)) return;  // leaves the browser's own keys alone
      }
    }
    e.preventDefault();
  }

  choose(entry) {
    if (entry.disabled) return;
    this.close();
    entry.choose();
  }

  close() {
    if (!this.open) return;
    document.removeEventListener('pointerdown', this.outside, true);
    const hadFocus = this.element.contains(document.activeElement);
    this.element.remove();
    if (hadFocus && this.returnFocus?.isConnected) this.returnFocus.focus();
    this.onClose?.();
  }
}
