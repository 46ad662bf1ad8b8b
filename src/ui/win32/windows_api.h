#pragma once

// Windows' headers for the dialog host, in the order they need. The dialog layer names nothing that
// Windows' headers define as a macro (its end codes and window-menu commands are kIdOk, kCloseCommand and
// the like, its caption is SetCaption), so both can be seen together; the host calls the W functions by
// their full names.
#include <windows.h>
// windows.h first: the common controls' header needs its types.
#include <commctrl.h>
