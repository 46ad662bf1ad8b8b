#include "firmware/kept_bt_address.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace tolvarine {
namespace {

// One line a box: twelve hexadecimal digits, least significant byte first as the box's record holds them,
// then, each after a tab, "serial=" and "port=" with what identified the box where the system told it. A
// file of an earlier version holds the digits alone: an address whose box cannot be told.
constexpr std::size_t kTextLength = 12;
constexpr char kSeparator = '\t';
constexpr std::string_view kSerialField = "serial=";
constexpr std::string_view kPortField = "port=";
// Boxes cut one after another without ever being updated again are not kept for ever.
constexpr std::size_t kMostEntries = 16;

std::string ToText(const BtAddressBytes& address) {
  std::string text;
  for (const std::uint8_t byte : address) {
    std::array<char, 3> digits{};
    std::snprintf(digits.data(), digits.size(), "%02X", byte);
    text += digits.data();
  }
  return text;
}

std::optional<BtAddressBytes> FromText(std::string_view text) {
  if (text.size() != kTextLength) {
    return std::nullopt;
  }
  BtAddressBytes address{};
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char* first = text.data() + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, address[i], 16);
    if (error != std::errc() || end != first + 2) {
      return std::nullopt;
    }
  }
  return address;
}

// A fact that would break the line is not kept: the box then counts as not told, never as another.
bool Storable(std::string_view fact) {
  return !fact.empty() && fact.find_first_of("\t\r\n") == std::string_view::npos;
}

std::string ToLine(const KeptBtAddress::Entry& entry) {
  std::string line = ToText(entry.address);
  if (Storable(entry.box.serial_number)) {
    line += kSeparator;
    line += kSerialField;
    line += entry.box.serial_number;
  }
  if (Storable(entry.box.stable_name)) {
    line += kSeparator;
    line += kPortField;
    line += entry.box.stable_name;
  }
  return line;
}

// Fields it does not know are passed over, so that a later version may add some.
std::optional<KeptBtAddress::Entry> FromLine(std::string_view line) {
  const std::size_t end = line.find(kSeparator);
  const std::optional<BtAddressBytes> address = FromText(line.substr(0, end));
  if (!address) {
    return std::nullopt;
  }
  KeptBtAddress::Entry entry{.address = *address, .box = {}};
  std::size_t at = end;
  while (at != std::string_view::npos) {
    const std::size_t next = line.find(kSeparator, at + 1);
    const std::string_view field = line.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (field.starts_with(kSerialField)) {
      entry.box.serial_number = field.substr(kSerialField.size());
    } else if (field.starts_with(kPortField)) {
      entry.box.stable_name = field.substr(kPortField.size());
    }
    at = next;
  }
  return entry;
}

std::vector<KeptBtAddress::Entry> EntriesIn(const std::string& text) {
  std::vector<KeptBtAddress::Entry> entries;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = std::string_view(text).substr(at, end - at);
    // A file that went through a Windows editor ends its lines with CR LF.
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (const std::optional<KeptBtAddress::Entry> entry = FromLine(line)) {
      entries.push_back(*entry);
    }
    at = end + 1;
  }
  return entries;
}

std::string TextOf(const std::vector<KeptBtAddress::Entry>& entries) {
  std::string text;
  for (const KeptBtAddress::Entry& entry : entries) {
    text += ToLine(entry);
    text += '\n';
  }
  return text;
}

// The entry this box's update stands for: the one kept with its identity, where the system tells one, and
// otherwise only one holding the very address the box is written with. Nothing else is this box's to drop: on
// a computer that tells the boxes apart by nothing, the entries of other boxes cut before stay until a box
// that shows a cut update takes one.
bool KeptForThisBox(const KeptBtAddress::Entry& entry, const BtAddressBytes& address,
                    const BoxIdentity& box) {
  switch (CompareBoxes(entry.box, box)) {
    case SameBox::Yes:
      return true;
    case SameBox::No:
      return false;
    case SameBox::CannotTell:
      break;
  }
  return entry.address == address;
}

}  // namespace

std::vector<KeptBtAddress::Entry> KeptBtAddress::Entries() const {
  return Usable() ? EntriesIn(files_->Read(File())) : std::vector<Entry>{};
}

std::optional<BtAddressBytes> KeptBtAddress::FindFor(const BoxIdentity& box, bool shows_cut_update) const {
  const std::vector<Entry> entries = Entries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (CompareBoxes(entry->box, box) == SameBox::Yes) {
      return entry->address;
    }
  }
  if (!shows_cut_update) {
    return std::nullopt;
  }
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (CompareBoxes(entry->box, box) == SameBox::CannotTell) {
      return entry->address;
    }
  }
  return std::nullopt;
}

void KeptBtAddress::Keep(const BtAddressBytes& address, const BoxIdentity& box) const {
  if (!Usable()) {
    return;
  }
  files_->Update(File(), [&](const std::string& text) -> std::optional<std::string> {
    std::vector<Entry> entries = EntriesIn(text);
    std::erase_if(entries, [&](const Entry& entry) { return KeptForThisBox(entry, address, box); });
    entries.push_back({.address = address, .box = box});
    if (entries.size() > kMostEntries) {
      entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kMostEntries));
    }
    return TextOf(entries);
  });
}

void KeptBtAddress::Forget(const BtAddressBytes& address, const BoxIdentity& box) const {
  if (!Usable()) {
    return;
  }
  files_->Update(File(), [&](const std::string& text) -> std::optional<std::string> {
    std::vector<Entry> entries = EntriesIn(text);
    const std::size_t removed =
        std::erase_if(entries, [&](const Entry& entry) { return KeptForThisBox(entry, address, box); });
    // No entries left: the file goes.
    return removed == 0 ? std::nullopt : std::optional(TextOf(entries));
  });
}

}  // namespace tolvarine
