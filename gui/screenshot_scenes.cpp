#include "gui/screenshot_scenes.h"

#include <filesystem>
#include <system_error>

#include "app/about_dlg.h"
#include "app/velmora_dlg.h"
#include "firmware/dial_number.h"
#include "firmware/firmware_image.h"
#include "firmware/shift_bit_dlg.h"
#include "settings/dial_tone.h"
#include "settings/threshold.h"
#include "trace/aec_dlg.h"

namespace tolvarine::gui {
namespace {

const Scene kScenes[] = {
    {"main_window.png",
     [](Stage& stage) {
       CVelmoraDlg dlg(stage.Host());
       dlg.DoModal();
     }},
    {"main_window_box_found.png",
     [](Stage& stage) {
       CVelmoraDlg dlg(stage.Host());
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
       CVelmoraDlg dlg(stage.Host());
       stage.BeforePicture([&dlg] {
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
     [](Stage& stage) {
       CAboutDlg dlg(stage.Host());
       dlg.DoModal();
     }},
    {"settings_dialog.png",
     [](Stage& stage) {
       Threshold dlg(stage.Host(), 0x704);
       static_cast<ParameterBlock&>(dlg) = {.m_a2dp = 1,
                                            .m_aec = 1,
                                            .m_callerid = 1,
                                            .m_reverse_dis = 1,
                                            .m_dtmf_command = 1,
                                            .m_aec_index = 2,
                                            .m_dtmf_th_index = 1,
                                            .m_hook_speed_index = 1,
                                            .m_offhook_pwr_index = 1,
                                            .m_mic_vol_index = 2,
                                            .m_spk_vol_index = 2};
       dlg.DoModal();
     }},
    {"settings_dialog_firmware_301.png",
     [](Stage& stage) {
       Threshold dlg(stage.Host(), 0x301);
       static_cast<ParameterBlock&>(dlg) = {
           .m_aec = 1, .m_callerid = 1, .m_aec_index = 2, .m_offhook_pwr_index = 4};
       dlg.DoModal();
     }},
    {"settings_help.png",
     [](Stage& stage) {
       DialTone dlg(stage.Host());
       dlg.DoModal();
     }},
    {"debug_trace.png",
     [](Stage& stage) {
       // No port: nothing is read. The trace file it creates goes to a scratch folder.
       const std::filesystem::path home = std::filesystem::current_path();
       const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "tolvarine-screenshots";
       std::filesystem::create_directories(scratch);
       std::filesystem::current_path(scratch);
       AecDlg dlg(stage.Host());
       dlg.DoModal();
       std::filesystem::current_path(home);
       std::error_code ignored;
       std::filesystem::remove_all(scratch, ignored);
     }},
    {"update_warning.png", [](Stage& stage) { DialNumber(stage.Host()).DoModal(); }},
    {"update_result.png", [](Stage& stage) { ShiftBitDlg(stage.Host()).DoModal(); }},
};

}  // namespace

std::span<const Scene> Scenes() {
  return kScenes;
}

}  // namespace tolvarine::gui
