// The module's memory (its WebAssembly.Memory) as the page's imports use it: bytes, numbers and UTF-8 texts
// at the places the module names. Every import reads and writes it through these; the buffer is taken afresh
// at each access, since a memory that grows replaces it.
const decoder = new TextDecoder();

export const bytesAt = (memory, pointer, length) => new Uint8Array(memory.buffer, pointer, length);

export const viewOf = (memory) => new DataView(memory.buffer);

export const textAt = (memory, pointer, length) => decoder.decode(bytesAt(memory, pointer, length));

// Copies as much of `source` as the `length` bytes at `pointer` hold; answers how many it copied.
export function putAt(memory, pointer, length, source) {
  const count = Math.min(source.length, length);
  bytesAt(memory, pointer, count).set(source.subarray(0, count));
  return count;
}
