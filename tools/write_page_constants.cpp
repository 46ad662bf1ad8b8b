// Build-time tool for the web page's constants module.
//
//   tolvarine_write_page_constants OUTPUT   writes the module to OUTPUT (constants.js)
//
// The module and the page's script exchange numbers: the kind of each control of a template, what the user
// did, which shortcut and window-menu command, how a serial open or transfer ended. The module's enums are
// the only place these numbers are written; this tool takes them from there and writes them into an ES
// module under the module's own names, so the script names them (ControlKind.ListBox, PageEvent.Clicked) and
// never spells a number. A new enumerator the script needs is one row below.

#include <fstream>
#include <initializer_list>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "platform/web/web_serial_outcomes.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/system_menu.h"
#include "ui/web/page_events.h"
#include "ui/web/template_json.h"

namespace {

using namespace tolvarine;

struct Enumerator {
  std::string_view name;
  long long value;
};

// One enumerator, named as the module names it.
#define TOLVARINE_ENUMERATOR(Enum, name) (Enumerator{#name, static_cast<long long>(Enum::name)})

// Writes the module's exports one by one, and notes a slip in the rows below.
class ConstantsWriter {
 public:
  explicit ConstantsWriter(std::ostream& out) : out_(out) {
    out_
        << "// Written by the build (tools/write_page_constants.cpp) from the module's own definitions: the\n"
           "// numbers the module and this page exchange, under the names the module gives them.\n";
  }

  // Two enumerators with one value would make the script's names ambiguous.
  void Enum(std::string_view name, std::initializer_list<Enumerator> enumerators) {
    std::set<long long> values;
    out_ << "export const " << name << " = Object.freeze({\n";
    for (const Enumerator& enumerator : enumerators) {
      if (!values.insert(enumerator.value).second) {
        std::cerr << name << "::" << enumerator.name << " repeats the value " << enumerator.value << '\n';
        sound_ = false;
      }
      out_ << "  " << enumerator.name << ": " << enumerator.value << ",\n";
    }
    out_ << "});\n";
  }

  void Number(std::string_view name, long long value) {
    out_ << "export const " << name << " = " << value << ";\n";
  }

  // A text as a JavaScript string literal.
  void Text(std::string_view name, std::string_view text) {
    out_ << "export const " << name << " = '";
    for (const char c : text) {
      if (c == '\'' || c == '\\') {
        out_ << '\\';
      }
      out_ << c;
    }
    out_ << "';\n";
  }

  [[nodiscard]] bool Sound() const { return sound_; }

 private:
  std::ostream& out_;
  bool sound_ = true;
};

bool WriteModule(std::ostream& out) {
  ConstantsWriter writer(out);
  writer.Enum(
      "ControlKind",
      {TOLVARINE_ENUMERATOR(ui::ControlKind, PushButton),
       TOLVARINE_ENUMERATOR(ui::ControlKind, DefaultPushButton),
       TOLVARINE_ENUMERATOR(ui::ControlKind, CheckBox), TOLVARINE_ENUMERATOR(ui::ControlKind, DropDownList),
       TOLVARINE_ENUMERATOR(ui::ControlKind, DropDown), TOLVARINE_ENUMERATOR(ui::ControlKind, ListBox),
       TOLVARINE_ENUMERATOR(ui::ControlKind, StaticText), TOLVARINE_ENUMERATOR(ui::ControlKind, Icon),
       TOLVARINE_ENUMERATOR(ui::ControlKind, ProgressBar)});
  writer.Enum(
      "PageEvent",
      {TOLVARINE_ENUMERATOR(ui::web::PageEvent, Clicked),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, SelectionChanged),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, Enter), TOLVARINE_ENUMERATOR(ui::web::PageEvent, Escape),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, CloseBox),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, MenuCommand),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, Shortcut), TOLVARINE_ENUMERATOR(ui::web::PageEvent, Typed),
       TOLVARINE_ENUMERATOR(ui::web::PageEvent, Focus)});
  writer.Enum("Shortcut",
              {TOLVARINE_ENUMERATOR(ui::Shortcut, Help), TOLVARINE_ENUMERATOR(ui::Shortcut, SelectAll),
               TOLVARINE_ENUMERATOR(ui::Shortcut, Copy)});
  writer.Number("kMinimizeCommand", ui::kMinimizeCommand);
  writer.Number("kStaticId", ui::kStaticId);
  writer.Enum(
      "NameSource",
      {TOLVARINE_ENUMERATOR(ui::web::NameSource, OwnText), TOLVARINE_ENUMERATOR(ui::web::NameSource, Label),
       TOLVARINE_ENUMERATOR(ui::web::NameSource, Caption), TOLVARINE_ENUMERATOR(ui::web::NameSource, None)});
  writer.Enum("OpenFailure", {TOLVARINE_ENUMERATOR(platform::web::OpenFailure, NotFound),
                              TOLVARINE_ENUMERATOR(platform::web::OpenFailure, Busy),
                              TOLVARINE_ENUMERATOR(platform::web::OpenFailure, Failed)});
  writer.Enum("ReopenOutcome", {TOLVARINE_ENUMERATOR(platform::web::ReopenOutcome, Reopened),
                                TOLVARINE_ENUMERATOR(platform::web::ReopenOutcome, Lost)});
  writer.Enum("TransferEnd", {TOLVARINE_ENUMERATOR(platform::web::TransferEnd, Ok),
                              TOLVARINE_ENUMERATOR(platform::web::TransferEnd, Cancelled),
                              TOLVARINE_ENUMERATOR(platform::web::TransferEnd, Disconnected),
                              TOLVARINE_ENUMERATOR(platform::web::TransferEnd, Failed),
                              TOLVARINE_ENUMERATOR(platform::web::TransferEnd, TimedOut)});
  writer.Number("kTransferEndShift", platform::web::kTransferEndShift);
  writer.Text("kChosenPortName", platform::web::kChosenPortName);
  return writer.Sound();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tolvarine_write_page_constants OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  if (!WriteModule(out)) {
    return 1;
  }
  if (!out.flush()) {
    std::cerr << "could not write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
