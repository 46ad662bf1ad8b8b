// What the page's script is told names each control for screen readers: it links the control to the label
// or the caption the template's JSON gives, and keeps no rule of its own.
#include "ui/web/template_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/dialog_template.h"

namespace tolvarine::ui::web {
namespace {

TEST(TemplateJson, SaysWhetherOwnTextALabelByPositionTheCaptionOrNothingNamesEachControl) {
  const DialogTemplate dialog{
      .caption = "Set Parameters",
      .controls = {
          {.kind = ControlKind::StaticText, .text = "Far left", .rect = {0, 40, 20, 10}},
          {.kind = ControlKind::StaticText, .text = "Dialing Plan", .rect = {30, 40, 40, 13}},
          {.id = 10, .kind = ControlKind::DropDownList, .rect = {75, 39, 60, 48}},
          {.id = 11, .kind = ControlKind::PushButton, .text = "&Help", .rect = {200, 0, 50, 14}},
          {.id = 12, .kind = ControlKind::ProgressBar, .rect = {0, 120, 60, 8}},
          // Beside a label, and still drawn as decoration.
          {.kind = ControlKind::Icon, .text = "128", .rect = {75, 40, 20, 20}},
      }};
  const nlohmann::json controls = nlohmann::json::parse(TemplateJson(dialog)).at("controls");
  ASSERT_EQ(controls.size(), dialog.controls.size());
  const struct {
    std::size_t control;
    NameSource source;
    int label;  // the naming label's position, or -1 where the JSON gives none
  } cases[] = {
      {0, NameSource::OwnText, -1}, {2, NameSource::Label, 1}, {3, NameSource::OwnText, -1},
      {4, NameSource::Caption, -1}, {5, NameSource::None, -1},
  };
  for (const auto& [control, source, label] : cases) {
    const nlohmann::json& drawn = controls.at(control);
    EXPECT_EQ(drawn.at("nameSource"), static_cast<int>(source)) << control;
    EXPECT_EQ(drawn.value("label", -1), label) << control;
  }
}

}  // namespace
}  // namespace tolvarine::ui::web
