#pragma once

// What the capture tests share: the trace file's bytes, the box's debug text, and waiting for the reader
// thread with a real-time guard. The trace file's name is relative: every test captures in a
// test_support::TemporaryWorkingDirectory of its own.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/debug_stream.h"
#include "trace/trace_file.h"

namespace tolvarine::test_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadTraceFile(const std::filesystem::path& path = TraceFile::kName) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes Banner() {
  return {TraceFile::kBanner.begin(), TraceFile::kBanner.end()};
}

// The box's debug output from byte `first` on, `count` bytes of it.
inline Bytes DebugText(std::uint64_t first, std::uint64_t count) {
  Bytes text;
  for (std::uint64_t i = first; i < first + count; ++i) {
    text.push_back(sim::DebugStream::ByteAt(i));
  }
  return text;
}

// Where in the box's debug output `bytes` stand as one unbroken run, searching the first `limit` positions;
// nullopt when they are not such a run (a byte lost, doubled, changed or out of order).
inline std::optional<std::uint64_t> PlaceInDebugText(const Bytes& bytes, std::uint64_t limit) {
  for (std::uint64_t first = 0; first < limit; ++first) {
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == sim::DebugStream::ByteAt(first + i)) {
      ++i;
    }
    if (i == bytes.size()) {
      return first;
    }
  }
  return std::nullopt;
}

// Waits for something the reader thread brings about; false when it has not come after `guard` of real
// time, which only a hung reader takes.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds guard = std::chrono::seconds(30)) {
  const auto give_up = std::chrono::steady_clock::now() + guard;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) {
      return false;
    }
    std::this_thread::yield();
  }
  return true;
}

}  // namespace tolvarine::test_support
