// tolvarine-screenshots FOLDER: renders every dialog of the program offscreen into PNG files in FOLDER, for
// review. One row of the table per picture.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/about_box.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/update_result_dialog.h"
#include "firmware/update_warning_dialog.h"
#include "settings/settings_dialog.h"
#include "settings/settings_help_dialog.h"
#include "trace/trace_capture_dialog.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine::gui {
namespace {

// Takes the picture of the first dialog a shot opens, then ends that dialog as Escape would.
class Camera {
 public:
  explicit Camera(ui::QtDialogHost& host) : host_(host) {}

  [[nodiscard]] ui::DialogHost& Host() { return host_; }
  // Runs once the dialog is on the screen, before the picture: puts it in the state the picture shows.
  void BeforePicture(std::function<void()> stage) { stage_ = std::move(stage); }

  bool Shoot(const QString& path, const std::function<void(Camera&)>& open) {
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
    open(*this);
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

struct Shot {
  const char* file;
  std::function<void(Camera&)> open;
};

const Shot kShots[] = {
    {"main_window.png",
     [](Camera& camera) {
       MainWindow dlg(camera.Host());
       dlg.DoModal();
     }},
    {"main_window_box_found.png",
     [](Camera& camera) {
       MainWindow dlg(camera.Host());
       camera.BeforePicture([&dlg] {
         dlg.ShowCommandButtons(true);
         dlg.Log().Print(" Device Firmware Version = %03X", 0x703);
         dlg.Log().Print(" Available Firmware for update = %03X", 0x704);
         dlg.Log().Print(" ");
         dlg.Log().Print(" There is newer firmware available.");
         dlg.Log().Print(" Click \"Update\" to update.");
         dlg.Log().Print(" Click \"Setting\" to set parameters.");
         dlg.Log().Print(" ");
       });
       dlg.DoModal();
     }},
    {"main_window_updating.png",
     [](Camera& camera) {
       MainWindow dlg(camera.Host());
       camera.BeforePicture([&dlg] {
         dlg.ShowCommandButtons(true);
         for (const char* line :
              {" Device Firmware Version = 703", " Available Firmware for update = 704", " ",
               " Start the programming: ", " Check Device ...", " Get correct response at 0",
               "\t Device BT address : 53C", " Erase flash ..........", " Done", " Write flash .........."}) {
           dlg.Log().Print("%s", line);
         }
         dlg.ShowProgress(97, ProgramBlockCount);
       });
       dlg.DoModal();
     }},
    {"about_box.png",
     [](Camera& camera) {
       AboutBox dlg(camera.Host());
       dlg.DoModal();
     }},
    {"settings_dialog.png",
     [](Camera& camera) {
       SettingsDialog dlg(camera.Host(), 0x704);
       dlg.Values() = {.a2dp = 1,
                       .aec = 1,
                       .callerid = 1,
                       .reverse_dis = 1,
                       .dtmf_command = 1,
                       .aec_index = 2,
                       .dtmf_th_index = 1,
                       .hook_speed_index = 1,
                       .offhook_pwr_index = 1,
                       .mic_vol_index = 2,
                       .spk_vol_index = 2};
       dlg.DoModal();
     }},
    {"settings_dialog_firmware_301.png",
     [](Camera& camera) {
       SettingsDialog dlg(camera.Host(), 0x301);
       dlg.Values() = {.aec = 1, .callerid = 1, .aec_index = 2, .offhook_pwr_index = 4};
       dlg.DoModal();
     }},
    {"settings_help.png",
     [](Camera& camera) {
       SettingsHelpDialog dlg(camera.Host());
       dlg.DoModal();
     }},
    {"debug_trace.png",
     [](Camera& camera) {
       // No port: nothing is read. The trace file it creates goes to a scratch folder.
       const QTemporaryDir scratch;
       const QString home = QDir::currentPath();
       QDir::setCurrent(scratch.path());
       TraceCaptureDialog dlg(camera.Host());
       dlg.DoModal();
       QDir::setCurrent(home);
     }},
    {"update_warning.png", [](Camera& camera) { UpdateWarningDialog(camera.Host()).DoModal(); }},
    {"update_result.png", [](Camera& camera) { UpdateResultDialog(camera.Host()).DoModal(); }},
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
  for (const tolvarine::gui::Shot& shot : tolvarine::gui::kShots) {
    const QString path = folder.filePath(QString::fromLatin1(shot.file));
    if (camera.Shoot(path, shot.open)) {
      std::printf("%s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "could not save %s\n", qPrintable(path));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
