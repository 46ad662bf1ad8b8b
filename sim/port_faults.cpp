#include "sim/port_faults.h"

#include <algorithm>
#include <utility>

namespace tolvarine::sim {

WriteFaultRule FaultOnWriteNumber(std::size_t write_number, WriteFaultPlan plan) {
  return [write_number, plan](std::size_t number, std::span<const std::uint8_t>) {
    return number == write_number ? plan : WriteFaultPlan{};
  };
}

WriteFaultRule FaultOnEveryWrite(WriteFaultPlan plan) {
  return [plan](std::size_t, std::span<const std::uint8_t>) { return plan; };
}

WriteFaultRule FaultOnWritesStartingWith(std::vector<std::uint8_t> prefix, WriteFaultPlan plan) {
  return [prefix = std::move(prefix), plan](std::size_t, std::span<const std::uint8_t> data) {
    const bool starts =
        data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
    return starts ? plan : WriteFaultPlan{};
  };
}

ReadFaultRule FaultOnEveryRead(platform::IoError error) {
  return [error](std::size_t) { return error; };
}

}  // namespace tolvarine::sim
