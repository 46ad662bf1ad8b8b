#pragma once

// Windows' headers for the dialog host, without the macros that would rename the dialog layer's own names:
// IDOK, IDCANCEL, SC_MINIMIZE and SC_CLOSE are constants of the dialog layer (with the same values), and
// Dialog's SetWindowText and GetWindowText are members, not the A/W pair. Include this instead of <windows.h>
// wherever the dialog layer is seen too; the host calls the W functions by their full names.
#include <windows.h>
// windows.h first: the common controls' header needs its types.
#include <commctrl.h>

#undef IDOK
#undef IDCANCEL
#undef SC_MINIMIZE
#undef SC_CLOSE
#undef SetWindowText
#undef GetWindowText
