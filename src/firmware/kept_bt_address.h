#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "firmware/bt_info_record.h"
#include "link/box_identity.h"
#include "platform/shared_text_files.h"

namespace tolvarine {

// The Bluetooth addresses of boxes, kept on the user's machine from just before an update erases a box's
// flash until that box's update has succeeded. An update cut between the erase and the record's write leaves
// no copy on the box; the next update of that box, in this run or a later one, takes the address from here.
// Each address is kept with what identified its box, and goes to no other box known to be another; a box's
// success forgets only that box's entry, so the entries of other boxes cut before stay. The desktop
// program and the command line, and any number of each, share the file: every change holds its lock from the
// read to the write. Without a directory or files it keeps nothing. Failures to keep or forget are silent:
// the update goes on, as it did before it kept.
// "Kept" is the word the log and the owners use for it (" Use BT address kept from an unfinished update").
class KeptBtAddress {
 public:
  static constexpr const char* kFileName = "bt-address";

  struct Entry {
    BtAddressBytes address{};
    BoxIdentity box;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  KeptBtAddress(std::optional<std::filesystem::path> directory, const platform::SharedTextFiles* files)
      : directory_(std::move(directory)), files_(files) {}

  // The entries kept, oldest first; damaged lines are left out.
  [[nodiscard]] std::vector<Entry> Entries() const;
  // The address kept for this box: one kept with the same identity, else, only for a box that shows what a
  // cut update leaves (no firmware answering, no record), the latest one whose box cannot be told apart
  // from it. Never one of a box known to be another.
  [[nodiscard]] std::optional<BtAddressBytes> FindFor(const BoxIdentity& box, bool shows_cut_update) const;
  // Keeps the address for the box, in place of its entry: the one kept with the same identity, or, where
  // the two cannot be told apart, the one holding the same address. Other entries stay.
  void Keep(const BtAddressBytes& address, const BoxIdentity& box) const;
  // The box holds its record again, written with `address`: forgets its entry, the same one Keep replaces.
  void Forget(const BtAddressBytes& address, const BoxIdentity& box) const;

 private:
  [[nodiscard]] bool Usable() const { return directory_ && files_ != nullptr; }
  [[nodiscard]] std::filesystem::path File() const { return *directory_ / kFileName; }

  std::optional<std::filesystem::path> directory_;
  const platform::SharedTextFiles* files_;
};

}  // namespace tolvarine
