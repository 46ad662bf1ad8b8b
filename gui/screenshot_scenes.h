#pragma once

#include <functional>
#include <span>

#include "ui/dialog_host.h"

namespace tolvarine::gui {

// Where a scene is played: a host whose camera takes the picture of the first dialog a scene opens, then ends
// that dialog as Escape would.
class Stage {
 public:
  virtual ~Stage() = default;

  [[nodiscard]] virtual ui::DialogHost& Host() = 0;
  // Runs once the dialog is on the screen, before the picture: puts it in the state the picture shows.
  virtual void BeforePicture(std::function<void()> set_up) = 0;
};

// One picture of the review set: its file name and the dialog it shows, in the state it shows it.
struct Scene {
  const char* file;
  void (*open)(Stage& stage);
};

// Every dialog of the program, the same set on every host.
[[nodiscard]] std::span<const Scene> Scenes();

}  // namespace tolvarine::gui
