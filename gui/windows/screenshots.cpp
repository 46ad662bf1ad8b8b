// tolvarine-screenshots.exe FOLDER: every dialog of the program as Windows' dialog manager draws it, frame
// and title bar included, into 24-bit BMP files in FOLDER, for review. It needs a display (wine under Xvfb:
// scripts/screenshots-windows.sh, which turns the pictures into PNG files).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/screenshot_scenes.h"
#include "ui/win32/win32_dialog_host.h"
#include "ui/win32/win32_dialog_window.h"
#include "ui/win32/windows_api.h"

namespace tolvarine::gui {
namespace {

// The window as drawn, read back from its own surface: the same pixels whatever lies above it on the screen.
bool SaveWindowPicture(HWND window, const std::string& path) {
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // rows bottom-up, as BMP files keep them
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  BITMAPINFO info{};
  info.bmiHeader = header;
  void* bits = nullptr;
  HDC window_context = GetWindowDC(window);
  HBITMAP bitmap = CreateDIBSection(window_context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(window_context);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, window_context, 0, 0, SRCCOPY) != 0;
  GdiFlush();
  const auto stride = static_cast<std::uint32_t>((width * 3 + 3) & ~3);
  const std::uint32_t image_bytes = stride * static_cast<std::uint32_t>(height);
  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;  // "BM"
  file_header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file_header.bfSize = file_header.bfOffBits + image_bytes;
  header.biSizeImage = image_bytes;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(&file_header), sizeof file_header);
  file.write(reinterpret_cast<const char*>(&header), sizeof header);
  file.write(static_cast<const char*>(bits), image_bytes);
  const bool written = copied && file.good();
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(window, window_context);
  return written;
}

// Takes the picture of the first dialog a scene opens, then ends that dialog as Escape would.
class Camera final : public Stage {
 public:
  explicit Camera(ui::Win32DialogHost& host) : host_(host) {}

  [[nodiscard]] ui::DialogHost& Host() override { return host_; }
  void BeforePicture(std::function<void()> set_up) override { set_up_ = std::move(set_up); }

  bool Shoot(const std::string& path, const Scene& scene) {
    saved_ = false;
    set_up_ = nullptr;
    bool taken = false;
    host_.SetOpenHook([&](ui::Win32DialogWindow& window) {
      if (taken) {
        return;
      }
      taken = true;
      if (set_up_) {
        set_up_();
      }
      RedrawWindow(window.Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
      host_.ProcessEventsWhileBusy();
      saved_ = SaveWindowPicture(window.Handle(), path);
      window.Events().OnEscapeKey();
    });
    scene.open(*this);
    host_.SetOpenHook(nullptr);
    return saved_;
  }

 private:
  ui::Win32DialogHost& host_;
  std::function<void()> set_up_;
  bool saved_ = false;
};

}  // namespace
}  // namespace tolvarine::gui

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tolvarine-screenshots FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  CreateDirectoryA(folder.c_str(), nullptr);
  tolvarine::ui::Win32DialogHost host;
  tolvarine::gui::Camera camera(host);
  int failures = 0;
  for (const tolvarine::gui::Scene& scene : tolvarine::gui::Scenes()) {
    std::string name = scene.file;
    name.replace(name.size() - 4, 4, ".bmp");  // the review set's names end in .png
    const std::string path = folder + "\\" + name;
    if (camera.Shoot(path, scene)) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "could not save %s\n", path.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
