#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "firmware/bt_info_record.h"
#include "firmware/kept_text.h"
#include "link/box_identity.h"

namespace tolvarine {

// The Bluetooth addresses of boxes, kept on the user's machine from just before an update erases a box's
// flash until that box's update has succeeded. An update cut between the erase and the record's write leaves
// no copy on the box; the next update of that box, in this run or a later one, takes the address from here.
// Each address is kept with what identified its box, and goes to no other box. The program chooses where
// (`KeptText`); without a store it keeps nothing. Failures to keep or forget are silent: the update goes on,
// as it did before it kept.
class KeptBtAddress {
 public:
  // The file's name where a directory holds them.
  static constexpr const char* kFileName = "bt-address";
  // Boxes cut one after another without ever being updated again are not kept for ever.
  static constexpr std::size_t kMostEntries = 16;

  struct Entry {
    BtAddressBytes address{};
    BoxIdentity box;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // `most_entries`: how many boxes' addresses it holds at once, the latest kept ones. A program that cannot
  // tell boxes apart at all holds one, so that a box never takes an address left by another one's cut.
  explicit KeptBtAddress(std::unique_ptr<KeptText> store, std::size_t most_entries = kMostEntries)
      : store_(std::move(store)), most_entries_(most_entries) {}

  // The entries kept, oldest first; damaged lines are left out.
  [[nodiscard]] std::vector<Entry> Entries() const;
  // The address kept for this box: one kept with the same identity, else, only for a box that shows what a
  // cut update leaves (no firmware answering, no record), the latest one whose box cannot be told apart
  // from it. Never one of a box known to be another.
  [[nodiscard]] std::optional<BtAddressBytes> FindFor(const BoxIdentity& box, bool shows_cut_update) const;
  // Keeps the address for the box, in place of what was kept for that box or under that address.
  void Keep(const BtAddressBytes& address, const BoxIdentity& box) const;
  // The box holds its record again: forgets its entry (the address, and anything kept for that box).
  void Forget(const BtAddressBytes& address, const BoxIdentity& box) const;

 private:
  void Write(const std::vector<Entry>& entries) const;

  std::unique_ptr<KeptText> store_;
  std::size_t most_entries_;
};

}  // namespace tolvarine
