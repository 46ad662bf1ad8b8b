#include "ui/web/template_json.h"

#include <cstdio>

#include "ui/accessible_name.h"

namespace tolvarine::ui::web {
namespace {

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendField(std::string& out, const char* name, int value) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(value);
  out += ',';
}

void AppendField(std::string& out, const char* name, const std::string& value) {
  out += '"';
  out += name;
  out += "\":";
  AppendString(out, value);
  out += ',';
}

void AppendField(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += value ? "\":true," : "\":false,";
}

void CloseObject(std::string& out) {
  if (out.back() == ',') {
    out.pop_back();
  }
  out += '}';
}

// What names the control for screen readers, and the label's position in the template when a label does.
void AppendName(std::string& out, const DialogTemplate& dialog, const ControlTemplate& control) {
  NameSource source = NameSource::Caption;
  const ControlTemplate* label = NamingLabel(dialog, control);
  if (ShowsOwnText(control.kind)) {
    source = NameSource::OwnText;
  } else if (control.kind == ControlKind::Icon) {
    source = NameSource::None;
  } else if (label != nullptr) {
    source = NameSource::Label;
    AppendField(out, "label", static_cast<int>(label - dialog.controls.data()));
  }
  AppendField(out, "nameSource", static_cast<int>(source));
}

void AppendControl(std::string& out, const DialogTemplate& dialog, const ControlTemplate& control) {
  out += '{';
  AppendField(out, "id", control.id);
  AppendField(out, "kind", static_cast<int>(control.kind));
  AppendField(out, "text", control.text);
  AppendField(out, "x", control.rect.x);
  AppendField(out, "y", control.rect.y);
  AppendField(out, "width", control.rect.width);
  AppendField(out, "height", control.rect.height);
  AppendField(out, "hidden", control.style.hidden);
  AppendField(out, "disabled", control.style.disabled);
  AppendField(out, "tabStop", control.style.tab_stop);
  AppendField(out, "noSelection", control.style.no_selection);
  AppendField(out, "noPrefix", control.style.no_prefix);
  // The lines the template fills a list with: a drop-down that has them offers them and nothing else.
  AppendField(out, "fixedLines", !control.items.empty());
  AppendName(out, dialog, control);
  CloseObject(out);
}

}  // namespace

std::string TemplateJson(const DialogTemplate& dialog_template) {
  std::string out = "{";
  AppendField(out, "id", dialog_template.id);
  AppendField(out, "caption", dialog_template.caption);
  AppendField(out, "width", dialog_template.width);
  AppendField(out, "height", dialog_template.height);
  AppendField(out, "fontFace", dialog_template.font_face);
  AppendField(out, "fontPoints", dialog_template.font_points);
  AppendField(out, "minimizeBox", dialog_template.style.minimize_box);
  out += "\"controls\":[";
  for (const ControlTemplate& control : dialog_template.controls) {
    AppendControl(out, dialog_template, control);
    out += ',';
  }
  if (out.back() == ',') {
    out.pop_back();
  }
  out += "]}";
  return out;
}

std::string MenuJson(const std::vector<MenuItem>& items) {
  std::string out = "[";
  for (const MenuItem& item : items) {
    out += '{';
    AppendField(out, "command", item.command);
    AppendField(out, "text", item.text);
    AppendField(out, "separator", item.separator);
    CloseObject(out);
    out += ',';
  }
  if (out.back() == ',') {
    out.pop_back();
  }
  out += ']';
  return out;
}

}  // namespace tolvarine::ui::web
