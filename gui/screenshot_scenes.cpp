#include "gui/screenshot_scenes.h"

#include <filesystem>
#include <system_error>

#include "app/about_box.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/update_result_dialog.h"
#include "firmware/update_warning_dialog.h"
#include "settings/settings_dialog.h"
#include "settings/settings_help_dialog.h"
#include "trace/trace_capture_dialog.h"

namespace tolvarine::gui {
namespace {

const Scene kScenes[] = {
    {"main_window.png",
     [](Stage& stage) {
       MainWindow dlg(stage.Host());
       dlg.DoModal();
     }},
    {"main_window_box_found.png",
     [](Stage& stage) {
       MainWindow dlg(stage.Host());
       stage.BeforePicture([&dlg] {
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
     [](Stage& stage) {
       MainWindow dlg(stage.Host());
       stage.BeforePicture([&dlg] {
         dlg.ShowCommandButtons(true);
         for (const char* line :
              {" Device Firmware Version = 703", " Available Firmware for update = 704", " ",
               " Start the programming: ", " Check Device ...", " Get correct response at 0",
               "\t Device BT address : 53C", " Erase flash ..........", " Done", " Write flash .........."}) {
           dlg.Log().Print("%s", line);
         }
         dlg.ShowProgress(97, kProgramBlockCount);
       });
       dlg.DoModal();
     }},
    {"about_box.png",
     [](Stage& stage) {
       AboutBox dlg(stage.Host());
       dlg.DoModal();
     }},
    {"settings_dialog.png",
     [](Stage& stage) {
       SettingsDialog dlg(stage.Host(), 0x704);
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
     [](Stage& stage) {
       SettingsDialog dlg(stage.Host(), 0x301);
       dlg.Values() = {.aec = 1, .callerid = 1, .aec_index = 2, .offhook_pwr_index = 4};
       dlg.DoModal();
     }},
    {"settings_help.png",
     [](Stage& stage) {
       SettingsHelpDialog dlg(stage.Host());
       dlg.DoModal();
     }},
    {"debug_trace.png",
     [](Stage& stage) {
       // No port: nothing is read. The trace file it creates goes to a scratch folder.
       const std::filesystem::path home = std::filesystem::current_path();
       const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "tolvarine-screenshots";
       std::filesystem::create_directories(scratch);
       std::filesystem::current_path(scratch);
       TraceCaptureDialog dlg(stage.Host());
       dlg.DoModal();
       std::filesystem::current_path(home);
       std::error_code ignored;
       std::filesystem::remove_all(scratch, ignored);
     }},
    {"update_warning.png", [](Stage& stage) { UpdateWarningDialog(stage.Host()).DoModal(); }},
    {"update_result.png", [](Stage& stage) { UpdateResultDialog(stage.Host()).DoModal(); }},
};

}  // namespace

std::span<const Scene> Scenes() {
  return kScenes;
}

}  // namespace tolvarine::gui
