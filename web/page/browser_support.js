// What the page needs of the browser, asked of each part on its own, so that a browser without it is told
// which part it lacks: Web Serial to reach the box (the demo needs none), and WebAssembly JavaScript Promise
// Integration, on which the program's waits suspend without holding up the page.
export function missingParts({ demo }) {
  const missing = [];
  if (!demo && !('serial' in navigator)) missing.push('serial');
  if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function') {
    missing.push('promise-integration');
  }
  return missing;
}

// Every browser on iOS, and Safari anywhere, is built on Apple's engine, which has no Web Serial.
const applesEngine = () => navigator.vendor?.startsWith('Apple');

// Shows the page's note on the parts the browser lacks (index.html): a sentence for each, one for Apple's
// engine, and the demo offered where it would run here and is not what is open already.
export function explainMissing(note, missing, { demo }) {
  const shows = new Set(missing);
  if (applesEngine()) shows.add('apple');
  if (!demo && !missing.includes('promise-integration')) shows.add('demo');
  for (const part of note.querySelectorAll('[data-shown-for]')) {
    part.hidden = !shows.has(part.dataset.shownFor);
  }
  note.hidden = false;
}
