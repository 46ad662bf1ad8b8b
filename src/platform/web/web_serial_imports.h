#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/web/web_serial_outcomes.h"

// The page's Web Serial ports (web/page/serial.js). A port is named "Port N" (the N-th port this page has
// been granted, as last listed) or kChosenPortName (the port the user picks in the browser's chooser); an
// open port is a handle above zero. The calls marked "suspends" wait on the page: use them through
// SuspendOnPage. Off the page (the tests' stand-in of the page) the attributes that name the imports, which
// only a WebAssembly compiler knows, name nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#define TOLVARINE_PAGE_SERIAL(name) __attribute__((import_module("tolvarine_serial"), import_name(#name)))

extern "C" {
// Suspends: lists the granted ports; answers how many.
TOLVARINE_PAGE_SERIAL(list) int tolvarine_serial_list();
// Suspends: opens a port at a line rate; a handle, or a negative OpenFailure.
TOLVARINE_PAGE_SERIAL(open)
int tolvarine_serial_open(const char* name, std::size_t length, std::uint32_t baud);
// Suspends: closes the port and opens it again at another rate (Web Serial cannot change it on an open port);
// a ReopenOutcome.
TOLVARINE_PAGE_SERIAL(reopen) int tolvarine_serial_reopen(int handle, std::uint32_t baud);
// Suspends: reads up to `length` bytes, ended by the time-outs (0: none); a ReadOutcome.
TOLVARINE_PAGE_SERIAL(read)
std::uint32_t tolvarine_serial_read(int handle, std::uint8_t* buffer, std::size_t length,
                                    std::uint32_t total_ms, std::uint32_t interval_ms);
// Suspends: writes, waiting at most wait_ms; a ReadOutcome with the count written.
TOLVARINE_PAGE_SERIAL(write)
std::uint32_t tolvarine_serial_write(int handle, const std::uint8_t* data, std::size_t length,
                                     std::uint32_t wait_ms);
TOLVARINE_PAGE_SERIAL(cancel_read) void tolvarine_serial_cancel_read(int handle);
// Drops what was received and not yet read.
TOLVARINE_PAGE_SERIAL(discard_input) void tolvarine_serial_discard_input(int handle);
// Suspends.
TOLVARINE_PAGE_SERIAL(close) void tolvarine_serial_close(int handle);
}

#undef TOLVARINE_PAGE_SERIAL
#pragma GCC diagnostic pop
