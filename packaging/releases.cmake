# Every release, newest first, as VERSION|DATE|WHAT CHANGED (one line of at most 70 characters): the source of
# the Debian changelog and of the releases the software centres show. The newest is the project's version.
set(TOLVARINE_RELEASES
    "0.2.0.6|2026-12-14|First release: Check Device, Update Firmware, Setting and Debug Trace.")
