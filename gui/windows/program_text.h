#pragma once

#include <string>
#include <vector>

namespace tolvarine::gui {

// The program's command line as UTF-8 words, its name first, split as the C runtime splits it.
std::vector<std::string> ProgramArguments();

// Shows a text the program ends with (its help, a usage error): on the standard output or error when it
// has one (started from a console with its output taken, or under wine), else in a message box, as a
// program without a console has nowhere else to say it.
void ShowProgramText(const std::string& text, bool error);

}  // namespace tolvarine::gui
