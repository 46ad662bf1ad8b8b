#include "link/device_search.h"

#include <string>

#include "link/boot_loader.h"
#include "link/device_session.h"

namespace tolvarine {
namespace {

bool Probe(DeviceSession& session) {
  return session.Channel().ExchangeFrame(DeviceCommand::LinkCheck) == CommandChannel::Exchange::Accepted;
}

bool Found(DeviceSession& session, const std::string& name) {
  if (name != session.Link().PortName()) {
    // Another port is taken to be another box, which must not be given the address read from the last one.
    session.AddressReadThisRun().Forget();
  }
  session.Link().SetPortName(name);
  // The ports that did not answer are no concern of a user whose box was found.
  session.Link().ForgetProblems();
  session.Log().Print(" Found device on %s", session.Link().PortName().c_str());
  return true;
}

// CheckPort's steps from the opening on; the port is closed on every way out.
bool OpenAndProbe(DeviceSession& session, const std::string& port_name, bool verbose) {
  MessageLog& log = session.Log();
  SerialLink& link = session.Link();
  if (!link.OpenPort(port_name)) {
    if (verbose) {
      log.Print("      Can't open port !!!!");
    } else if (link.LastOpenProblem().kind == platform::PortProblemKind::Absent) {
      // The scan tries every name the system could have: one that no port has is no finding.
      link.ForgetProblem(link.LastOpenProblem().port);
    }
    return false;
  }
  if (!link.ConfigurePort(SerialLink::kApplicationBaudRate)) {
    if (verbose) {
      log.Print("      Can't set parameters !!!!");
    }
    link.ClosePort();
    return false;
  }
  if (!link.SetCharReceivedMask()) {
    if (verbose) {
      log.Print("      Can't set Mask !!!!");
    }
    link.ClosePort();
    return false;
  }
  bool answered = Probe(session);
  if (!answered) {
    RebootDevice(session);
    link.ConfigurePort(SerialLink::kApplicationBaudRate);
    answered = Probe(session);
  }
  link.ClosePort();
  if (verbose) {
    log.Print("      Port check done, return %d", answered ? 1 : 0);
  }
  return answered;
}

}  // namespace

bool CheckPort(DeviceSession& session, std::string_view name, bool verbose) {
  const std::string port_name(name);
  if (verbose) {
    session.Log().Print("      Check %s", port_name.c_str());
  }
  const bool answered = OpenAndProbe(session, port_name, verbose);
  if (!answered) {
    // Only the box's port stays claimed: other programs may have the others back at once.
    session.Link().ReleaseClaim(port_name);
  }
  return answered;
}

bool FindDevice(DeviceSession& session) {
  MessageLog& log = session.Log();
  log.Print(" Search Device ...");
  session.Link().ClosePort();
  session.Link().ForgetProblems();

  const platform::PortListing listing = session.Registry().ListPorts();
  const char* note = nullptr;
  switch (listing.status) {
    case platform::PortListing::Status::KeyMissing:
      note = " Can't find comm port registry key";
      break;
    case platform::PortListing::Status::QueryFailed:
      note = " Can't query comm port information";
      break;
    case platform::PortListing::Status::Ok:
      if (listing.port_names.empty()) {
        note = " No COM port available.";
        break;
      }
      for (const std::optional<std::string>& name : listing.port_names) {
        if (name && CheckPort(session, *name, /*verbose=*/true)) {
          return Found(session, *name);
        }
      }
      log.Print(" Can't find device.");
      note = " COM port may be used by others.";
      break;
  }

  log.Print("%s", note);
  log.Print(" Scan all possible COM ports.....");
  for (const std::string& name : session.Registry().FallbackScanNames()) {
    if (CheckPort(session, name, /*verbose=*/false)) {
      return Found(session, name);
    }
  }
  log.Print(" Can't find device.");
  return false;
}

}  // namespace tolvarine
