#pragma once

namespace tolvarine::ui {

struct IconOrigin {
  int x = 0;
  int y = 0;

  friend bool operator==(const IconOrigin&, const IconOrigin&) = default;
};

// Where a minimised window draws its icon: centred in the client area, an odd pixel left over going before
// the icon (left of it, above it); the divisions truncate.
[[nodiscard]] IconOrigin MinimizedIconOrigin(int client_width, int client_height, int icon_width,
                                             int icon_height);

}  // namespace tolvarine::ui
