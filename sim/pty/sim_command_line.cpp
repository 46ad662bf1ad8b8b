#include "sim/pty/sim_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/pty/sim_options.h"

namespace tolvarine::sim {
namespace {

constexpr const char* kDescription =
    "tolvarine-sim: a simulated Tolvarine box on a pseudo-terminal, in real time.\n"
    "It prints the path of its serial port (such as /dev/pts/3) as the first line of standard output and\n"
    "then serves the box on it until it is stopped. Open that path as the box's port, for example with\n"
    "\"tolvarine-cli check --port /dev/pts/3\".\n"
    "\n"
    "The box listens and answers at the rate its firmware runs at (115,200 baud; 1,000,000 in its boot\n"
    "loader) with 8 data bits, no parity and one stop bit. It reads the port's line settings as bytes come:\n"
    "bytes sent at another rate are not heard, and its answers are lost on a port set to another rate. It\n"
    "answers at the line rate and takes its time for restarts and for erasing, writing and checking flash.";

constexpr const char* kSignals =
    "Signals:\n"
    "  SIGINT, SIGTERM  end the simulation; the port closes.\n"
    "  SIGUSR1          the box vanishes (as when it is pulled out): the port hangs up and the program "
    "ends.\n";

constexpr const char* kFooter =
    "\n"
    "A fault rule (--fault) is comma-separated words saying which frames it hits and what goes wrong:\n"
    "  which: frame=KIND, param=ID (parameter frames), address=HEX (flash frames), first=N (the first\n"
    "         matching frame it hits, counting from 1; default 1), count=N (how many; default 0, all)\n"
    "  what:  ignore (the box never hears the frame), garble (every reply byte inverted), cut=N (the reply\n"
    "         cut to N bytes; 0: no reply), extra=N (bytes after the reply), stray=N (bytes before it),\n"
    "         delay=MS, reply=HEX (the reply replaced by these bytes)\n"
    "  The first rule that fits a frame applies. Example: --fault frame=GetVersion,count=2,ignore\n"
    "  KIND is one of:\n";

constexpr const char* kExitCodes =
    "Exit codes: 0 ended by a signal or vanished as asked, 1 the pseudo-terminal failed, 2 usage error.";

// The frame kinds' names, a few to a line.
std::string KindLines() {
  std::string lines;
  std::string line = "   ";
  const std::string names = FrameKindNames();
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = std::min(names.find(' ', at), names.size());
    const std::string word = names.substr(at, end - at);
    if (line.size() + 1 + word.size() > 100) {
      lines += line + "\n";
      line = "   ";
    }
    line += " " + word;
    at = end + 1;
  }
  return lines + line + "\n";
}

// The option values as typed, checked once CLI11 has collected them.
struct RawOptions {
  std::string firmware_version = "704";
  std::string bt_record = "current";
  std::string bt_address = "06:04:0B:00:05:3C";
  std::vector<std::string> settings;
  std::vector<std::string> faults;
  std::string handshake = "enter";
};

// Turns the typed values into the box's configuration; false after reporting the first bad one.
bool Convert(const RawOptions& raw, SimCommandLine& line, const char* program, std::ostream& err) {
  std::string error;
  auto report = [&](const char* option) {
    err << program << ": " << option << ' ' << error << "\n";
    return false;
  };
  const auto version = ParseFirmwareVersion(raw.firmware_version, error);
  if (!version) {
    return report("--firmware-version");
  }
  line.box.firmware_version = *version;
  const auto place = ParseBtRecordPlace(raw.bt_record, error);
  if (!place) {
    return report("--bt-record");
  }
  line.box.bt_record = *place;
  const auto address = ParseBtAddress(raw.bt_address, error);
  if (!address) {
    return report("--bt-address");
  }
  line.box.bt_address = *address;
  for (const std::string& text : raw.settings) {
    const auto setting = ParseStoredSetting(text, error);
    if (!setting) {
      return report("--setting");
    }
    line.box.settings.SetValue(setting->first, setting->second);
  }
  for (const std::string& text : raw.faults) {
    auto rule = ParseFaultRule(text, error);
    if (!rule) {
      return report("--fault");
    }
    line.box.faults.rules.push_back(std::move(*rule));
  }
  const auto handshake = ParseHandshake(raw.handshake, error);
  if (!handshake) {
    return report("--handshake");
  }
  line.box.handshake = *handshake;
  return true;
}

}  // namespace

const SimProgramText& SimProgram() {
  static const SimProgramText kText{.name = "tolvarine-sim",
                                    .description = kDescription,
                                    .signal_help = kSignals,
                                    .exit_codes = kExitCodes};
  return kText;
}

bool AsksForHelp(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      return true;
    }
    if (word == "--") {
      break;
    }
  }
  return false;
}

PtyHostOptions HostOptionsFor(const SimCommandLine& line, std::string_view program) {
  PtyHostOptions options{.vanish_after_frames = line.vanish_after_frames,
                         .send_ahead = std::chrono::milliseconds(line.send_ahead_ms),
                         .read_period = std::nullopt,
                         .trace = nullptr,
                         .link = line.link};
  if (line.read_every_ms) {
    options.read_period = std::chrono::milliseconds(*line.read_every_ms);
  }
  if (line.verbose) {
    options.trace = [prefix = std::string(program) + ": "](const std::string& text) {
      std::cerr << prefix << text << std::endl;
    };
  }
  return options;
}

SimCommandLine ParseSimCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                   const SimProgramText& program) {
  SimCommandLine line;
  RawOptions raw;
  std::optional<std::size_t> stop_answering_after;
  bool every_byte_value = false;
  std::uint32_t debug_start_delay_ms = 0;

  CLI::App app(program.description, program.name);
  app.footer(std::string(program.signal_help) + kFooter + KindLines() + "\n" + program.exit_codes);
  app.get_formatter()->column_width(36);

  const std::string box = "The box";
  const std::string faults = "Faults";
  app.add_option("--firmware-version", raw.firmware_version, "Firmware version it runs, three hex digits")
      ->capture_default_str()
      ->type_name("HEX")
      ->group(box);
  app.add_option(
         "--bt-record", raw.bt_record,
         "Where its flash keeps the Bluetooth information\nrecord: current (0xFD000), legacy (0x7D000, as\n"
         "firmware older than 300 keeps it) or none")
      ->capture_default_str()
      ->type_name("PLACE")
      ->group(box);
  app.add_option("--bt-address", raw.bt_address, "The Bluetooth address in that record")
      ->capture_default_str()
      ->type_name("ADDRESS")
      ->group(box);
  app.add_option(
         "--setting", raw.settings,
         "A stored setting: parameter id 1 to 20, any\n32-bit value (decimal or 0x hex); repeatable.\n"
         "The others keep their factory values")
      ->type_name("ID=VALUE")
      ->group(box);
  app.add_option(
         "--debug-rate", line.box.debug.bytes_per_second,
         "Debug output after \"/d\" in bytes per second,\nonce its first burst is out (0: the burst only)")
      ->capture_default_str()
      ->type_name("N")
      ->group(box);
  app.add_option("--debug-burst", line.box.debug.first_burst,
                 "Bytes of debug output ready at once after \"/d\"")
      ->capture_default_str()
      ->type_name("N")
      ->group(box);
  app.add_option("--debug-start-delay", debug_start_delay_ms,
                 "Milliseconds from \"/d\" to the first byte of\ndebug output")
      ->capture_default_str()
      ->type_name("MS")
      ->group(box);
  app.add_flag(
         "--every-byte-value", every_byte_value,
         "Its debug output, and the unused rest of its\nBluetooth record, run through every byte value\n"
         "from 0x00 to 0xFF")
      ->group(box);

  app.add_option("--fault", raw.faults, "A fault rule (see below); repeatable")
      ->type_name("RULE")
      ->group(faults);
  app.add_option("--stop-answering-after", stop_answering_after,
                 "Frames after the first N go unheard, as by a\nhung box")
      ->type_name("N")
      ->group(faults);
  app.add_flag("--silent-until-restart", line.box.silent_until_restart,
               "The firmware answers nothing (but obeys the\nrestart frames) until the chip has restarted")
      ->group(faults);
  app.add_option(
         "--handshake", raw.handshake,
         "How the firmware takes the boot loader's\nhandshake: enter (the boot loader answers and\n"
         "takes over), ignore (no answer) or short (a\nshort answer); after ignore or short only the\n"
         "kick frame enters the boot loader")
      ->capture_default_str()
      ->type_name("HOW")
      ->group(faults);
  app.add_option(
         "--vanish-after-frames", line.vanish_after_frames,
         "The box vanishes as soon as it has received N\nframes, before answering the last: the port\n"
         "hangs up and the program ends")
      ->check(CLI::PositiveNumber)
      ->type_name("N")
      ->group(faults);

  app.add_option(
         "--send-ahead", line.send_ahead_ms,
         "How early the box's bytes may be handed to the\nport, so that a busy machine does not tear its\n"
         "replies apart (0: each byte at its instant)")
      ->capture_default_str()
      ->type_name("MS");
  app.add_option("--read-every", line.read_every_ms,
                 "The box takes what the port sends off the line\nonly every MS milliseconds, as a busy\n"
                 "microcontroller polling its UART")
      ->check(CLI::PositiveNumber)
      ->type_name("MS");
  app.add_option("--link", line.link,
                 "A symbolic link to the port, made at the start\nand removed when the box vanishes or the\n"
                 "program ends: a name that leads to this box only")
      ->type_name("PATH");
  app.add_flag("-v,--verbose", line.verbose,
               "Report every frame the box receives, and lost\nbytes, on standard error");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    line.exit_code = code == 0 ? kSimExitOk : kSimExitUsage;
    return line;
  }
  line.box.faults.stop_answering_after_frame = stop_answering_after;
  line.box.debug.every_byte_value = every_byte_value;
  line.box.record_tail_every_byte_value = every_byte_value;
  line.box.debug.start_delay = std::chrono::milliseconds{debug_start_delay_ms};
  if (!Convert(raw, line, program.name, err)) {
    line.exit_code = kSimExitUsage;
  }
  return line;
}

}  // namespace tolvarine::sim
