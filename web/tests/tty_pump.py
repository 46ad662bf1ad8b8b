"""tty_pump.py PATH BAUD: opens a serial device as a browser's Web Serial does on Linux (raw, 8N1, no flow
control, the line rate asked for) and pumps bytes between it and standard input and output until either
side ends; writes "open" on standard error once the device is set up. Exit code 3: the device is gone, before
the opening or after it (the box was pulled out)."""
import errno
import os
import select
import sys
import termios


def open_raw(path, baud):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    iflag, oflag, cflag, lflag, _, _, cc = termios.tcgetattr(fd)
    iflag &= ~(termios.IGNBRK | termios.BRKINT | termios.PARMRK | termios.ISTRIP | termios.INLCR
               | termios.IGNCR | termios.ICRNL | termios.IXON | termios.IXOFF | termios.IXANY)
    oflag &= ~termios.OPOST
    lflag &= ~(termios.ECHO | termios.ECHONL | termios.ICANON | termios.ISIG | termios.IEXTEN)
    cflag &= ~(termios.CSIZE | termios.PARENB | termios.CSTOPB | termios.CRTSCTS)
    cflag |= termios.CS8 | termios.CLOCAL | termios.CREAD
    speed = getattr(termios, f"B{baud}")
    cc[termios.VMIN] = 1
    cc[termios.VTIME] = 0
    termios.tcsetattr(fd, termios.TCSANOW, [iflag, oflag, cflag, lflag, speed, speed, cc])
    return fd


# What opening a device that has gone away fails with: its node removed, or a terminal hung up.
DEVICE_GONE = {errno.ENOENT, errno.ENXIO, errno.ENODEV, errno.EIO}


def main():
    try:
        fd = open_raw(sys.argv[1], int(sys.argv[2]))
    except OSError as error:
        if error.errno in DEVICE_GONE:
            return 3
        raise
    # The opening is done: the bridge tells the page's port, whose open() resolves only now.
    os.write(sys.stderr.fileno(), b"open\n")
    stdin, stdout = sys.stdin.fileno(), sys.stdout.fileno()
    pending = b""
    while True:
        readable, _, _ = select.select([fd, stdin], [fd] if pending else [], [])
        if fd in readable:
            try:
                data = os.read(fd, 65536)
            except OSError as error:
                if error.errno == errno.EAGAIN:
                    data = None
                else:
                    return 3
            if data == b"":
                return 3
            if data:
                os.write(stdout, data)
        if stdin in readable:
            data = os.read(stdin, 65536)
            if not data:
                return 0
            pending += data
        if pending:
            try:
                pending = pending[os.write(fd, pending):]
            except OSError as error:
                if error.errno != errno.EAGAIN:
                    return 3


if __name__ == "__main__":
    sys.exit(main())
