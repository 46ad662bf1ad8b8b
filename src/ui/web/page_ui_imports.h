#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/web/page_events.h"

// What the page's script (web/page/ui_imports.js) draws for the dialog layer. A window is a number the page
// gave; texts are UTF-8, passed as pointer and length. Off the page the tests link a stand-in of these
// (tests/support/page_stand_in.cpp), and the attributes that name the page's imports, which only a
// WebAssembly compiler knows, name nothing.
#define TOLVARINE_PAGE_UI(name) [[clang::import_module("tolvarine_ui"), clang::import_name(#name)]]

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
extern "C" {
// Builds a window from a template written as JSON (template_json.h); answers its number.
TOLVARINE_PAGE_UI(create) int tolvarine_ui_create(const char* json, std::size_t length);
TOLVARINE_PAGE_UI(destroy) void tolvarine_ui_destroy(int window);
// Shows the window modally, with its window menu's entries as JSON (null when it has none).
TOLVARINE_PAGE_UI(show) void tolvarine_ui_show(int window, const char* menu_json, std::size_t length);
TOLVARINE_PAGE_UI(hide) void tolvarine_ui_hide(int window);
// Suspends: the next thing the user did to the window (a PageEvent).
TOLVARINE_PAGE_UI(wait_event) int tolvarine_ui_wait_event(int window);
// The event's control, number and text.
TOLVARINE_PAGE_UI(event_control) int tolvarine_ui_event_control(int window);
TOLVARINE_PAGE_UI(event_value) int tolvarine_ui_event_value(int window);
TOLVARINE_PAGE_UI(event_text_length) std::size_t tolvarine_ui_event_text_length(int window);
TOLVARINE_PAGE_UI(event_text) void tolvarine_ui_event_text(int window, char* buffer, std::size_t length);

TOLVARINE_PAGE_UI(set_caption)
void tolvarine_ui_set_caption(int window, const char* text, std::size_t length);
TOLVARINE_PAGE_UI(set_text)
void tolvarine_ui_set_text(int window, int id, const char* text, std::size_t length);
TOLVARINE_PAGE_UI(set_check) void tolvarine_ui_set_check(int window, int id, int state);
TOLVARINE_PAGE_UI(enable) void tolvarine_ui_enable(int window, int id, int enable);
TOLVARINE_PAGE_UI(show_control) void tolvarine_ui_show_control(int window, int id, int show);
TOLVARINE_PAGE_UI(focus) void tolvarine_ui_focus(int window, int id);
TOLVARINE_PAGE_UI(insert_item)
void tolvarine_ui_insert_item(int window, int id, int index, const char* text, std::size_t length);
TOLVARINE_PAGE_UI(select) void tolvarine_ui_select(int window, int id, int index);
TOLVARINE_PAGE_UI(select_all_lines) void tolvarine_ui_select_all_lines(int window, int id);
TOLVARINE_PAGE_UI(set_top) void tolvarine_ui_set_top(int window, int id, int index);
TOLVARINE_PAGE_UI(progress) void tolvarine_ui_progress(int window, int id, int done, int total);
TOLVARINE_PAGE_UI(busy) void tolvarine_ui_busy(int window, int busy);
TOLVARINE_PAGE_UI(minimize) void tolvarine_ui_minimize(int window);
TOLVARINE_PAGE_UI(clipboard) void tolvarine_ui_clipboard(const char* text, std::size_t length);
}
#pragma GCC diagnostic pop

#undef TOLVARINE_PAGE_UI
