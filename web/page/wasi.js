// The few system calls of the C library the module makes: standard output and error to the console, and
// files in the page's memory. A file the module writes and closes is offered to the user as a download (the
// trace capture's "Tolvarine.trace").
import { bytesAt, textAt, viewOf } from './module_memory.js';

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOENT = 44;
const FILETYPE_CHARACTER_DEVICE = 2;
const FILETYPE_DIRECTORY = 3;
const FILETYPE_REGULAR_FILE = 4;
const ROOT_FD = 3;

export class PageFiles {
  constructor(onFileClosed) {
    this.memory = null;  // the module's, once it is instantiated
    this.onFileClosed = onFileClosed;
    this.open = new Map();  // fd -> { name, chunks }
    this.nextFd = ROOT_FD + 1;
    this.lines = { 1: '', 2: '' };
  }

  imports() {
    return {
      fd_write: (fd, iovs, iovsLength, writtenPointer) => {
        const view = viewOf(this.memory);
        let written = 0;
        const file = this.open.get(fd);
        for (let i = 0; i < iovsLength; i++) {
          const pointer = view.getUint32(iovs + i * 8, true);
          const length = view.getUint32(iovs + i * 8 + 4, true);
          const chunk = bytesAt(this.memory, pointer, length).slice();
          if (file) file.chunks.push(chunk);
          else if (fd === 1 || fd === 2) this.console(fd, chunk);
          else return ERRNO_BADF;
          written += length;
        }
        view.setUint32(writtenPointer, written, true);
        return ERRNO_SUCCESS;
      },
      fd_read: (fd, iovs, iovsLength, readPointer) => {
        viewOf(this.memory).setUint32(readPointer, 0, true);
        return ERRNO_SUCCESS;
      },
      fd_seek: (fd, offset, whence, newOffsetPointer) => {
        viewOf(this.memory).setBigUint64(newOffsetPointer, 0n, true);
        return ERRNO_SUCCESS;
      },
      fd_close: (fd) => {
        const file = this.open.get(fd);
        if (!file) return ERRNO_BADF;
        this.open.delete(fd);
        this.onFileClosed(file.name, new Blob(file.chunks));
        return ERRNO_SUCCESS;
      },
      fd_fdstat_get: (fd, pointer) => {
        const view = viewOf(this.memory);
        let type = FILETYPE_CHARACTER_DEVICE;
        if (fd === ROOT_FD) type = FILETYPE_DIRECTORY;
        else if (this.open.has(fd)) type = FILETYPE_REGULAR_FILE;
        else if (fd > 2) return ERRNO_BADF;
        view.setUint8(pointer, type);
        view.setUint16(pointer + 2, 0, true);
        view.setBigUint64(pointer + 8, 0xffffffffffffffffn, true);
        view.setBigUint64(pointer + 16, 0xffffffffffffffffn, true);
        return ERRNO_SUCCESS;
      },
      fd_fdstat_set_flags: () => ERRNO_SUCCESS,
      // One directory, "/", where every file the module names lives.
      fd_prestat_get: (fd, pointer) => {
        if (fd !== ROOT_FD) return ERRNO_BADF;
        viewOf(this.memory).setUint8(pointer, 0);
        viewOf(this.memory).setUint32(pointer + 4, 1, true);
        return ERRNO_SUCCESS;
      },
      fd_prestat_dir_name: (fd, pointer, length) => {
        if (fd !== ROOT_FD || length < 1) return ERRNO_BADF;
        bytesAt(this.memory, pointer, 1)[0] = 0x2f;
        return ERRNO_SUCCESS;
      },
      path_open: (dirFd, dirFlags, pathPointer, pathLength, oflags, rightsBase, rightsInheriting, fdFlags,
                  fdPointer) => {
        if (dirFd !== ROOT_FD) return ERRNO_NOENT;
        const name = textAt(this.memory, pathPointer, pathLength);
        const fd = this.nextFd++;
        this.open.set(fd, { name, chunks: [] });
        viewOf(this.memory).setUint32(fdPointer, fd, true);
        return ERRNO_SUCCESS;
      },
      proc_exit: (code) => { throw new Error(`the module ended with ${code}`); },
    };
  }

  console(fd, chunk) {
    this.lines[fd] += new TextDecoder().decode(chunk);
    let end;
    while ((end = this.lines[fd].indexOf('\n')) >= 0) {
      (fd === 2 ? console.error : console.log)(this.lines[fd].slice(0, end));
      this.lines[fd] = this.lines[fd].slice(end + 1);
    }
  }
}

// Offers a file to the user as the browser's download.
export function offerDownload(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
