// tolvarine-screenshots FOLDER: renders every dialog of the program offscreen into PNG files in FOLDER, for
// review. One row of the table per picture.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <functional>
#include <utility>

#include "gui/screenshot_scenes.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine::gui {
namespace {

// Takes the picture of the first dialog a scene opens, then ends that dialog as Escape would.
class Camera final : public Stage {
 public:
  explicit Camera(ui::QtDialogHost& host) : host_(host) {}

  [[nodiscard]] ui::DialogHost& Host() override { return host_; }
  void BeforePicture(std::function<void()> stage) override { stage_ = std::move(stage); }

  bool Shoot(const QString& path, const Scene& scene) {
    saved_ = false;
    stage_ = nullptr;
    bool taken = false;
    host_.SetOpenHook([&](ui::QtDialogWindow& window) {
      if (taken) {
        return;  // a dialog the staging opened: its own script ends it
      }
      taken = true;
      if (stage_) {
        stage_();
      }
      saved_ = WithTitleBar(window).save(path);
      window.Events().OnEscapeKey();
    });
    scene.open(*this);
    host_.SetOpenHook(nullptr);
    return saved_;
  }

 private:
  // Offscreen windows have no frame; a plain title bar shows the caption, the icon and the title buttons.
  static QPixmap WithTitleBar(ui::QtDialogWindow& window) {
    QWidget& dialog = window.Widget();
    const QPixmap client = dialog.grab();
    constexpr int kBarHeight = 26;
    QPixmap picture(client.width(), client.height() + kBarHeight);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, kBarHeight);
    shade.setColorAt(0, QColor(0x3a, 0x6e, 0xa5));
    shade.setColorAt(1, QColor(0x27, 0x4f, 0x7d));
    painter.fillRect(0, 0, picture.width(), kBarHeight, shade);
    dialog.windowIcon().paint(&painter, QRect(5, 5, 16, 16));
    QFont font = dialog.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(26, 0, picture.width() - 80, kBarHeight), Qt::AlignVCenter, dialog.windowTitle());
    QString buttons;
    if (window.Template().style.minimize_box) {
      buttons += QStringLiteral("\u2013   ");
    }
    if (window.Template().style.system_menu) {
      buttons += QStringLiteral("\u2715");
    }
    painter.drawText(QRect(0, 0, picture.width() - 10, kBarHeight), Qt::AlignVCenter | Qt::AlignRight,
                     buttons);
    painter.drawPixmap(0, kBarHeight, client);
    return picture;
  }

  ui::QtDialogHost& host_;
  std::function<void()> stage_;
  bool saved_ = false;
};

}  // namespace
}  // namespace tolvarine::gui

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tolvarine-screenshots FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  tolvarine::ui::QtDialogHost host;
  tolvarine::gui::Camera camera(host);
  int failures = 0;
  for (const tolvarine::gui::Scene& scene : tolvarine::gui::Scenes()) {
    const QString path = folder.filePath(QString::fromLatin1(scene.file));
    if (camera.Shoot(path, scene)) {
      std::printf("%s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "could not save %s\n", qPrintable(path));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
