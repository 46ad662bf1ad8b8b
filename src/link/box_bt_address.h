#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/box_identity.h"

namespace tolvarine {

// Least significant byte first, as the box's flash and HCI keep it.
using BtAddressBytes = std::array<std::uint8_t, 6>;

// Where the address an update writes into the box's record came from.
enum class BtAddressOrigin {
  Box,       // read from the box's own record, in this update or earlier in this run
  Kept,      // the box's own, kept on this machine by an update of it that was cut off after the erase
  Assigned,  // made up, or not proven to be the box's
};

// The Bluetooth address the next update writes into the box's record, and where it came from.
class BoxBtAddress {
 public:
  static constexpr BtAddressBytes kInitial = {0x00, 0x01, 0x00, 0x0B, 0x04, 0x06};

  [[nodiscard]] const BtAddressBytes& Bytes() const { return bytes_; }
  [[nodiscard]] BtAddressOrigin Origin() const { return origin_; }
  // The box's own address, read or kept, and not one made up.
  [[nodiscard]] bool BelongsToBox() const { return origin_ != BtAddressOrigin::Assigned; }

  // A new reading of the box's record begins: until it succeeds, the address held is not known to be the
  // box's.
  void MarkUnproven() { origin_ = BtAddressOrigin::Assigned; }
  void ReadFromBox(const BtAddressBytes& address) { Take(address, BtAddressOrigin::Box); }
  void TakeKept(const BtAddressBytes& address) { Take(address, BtAddressOrigin::Kept); }
  // The box's record held an address whose first byte is 0, which no box has. Its upper bytes stay, so an
  // address assigned later keeps them.
  void HoldUnusable(const BtAddressBytes& address) {
    Take(address, BtAddressOrigin::Assigned);
    bytes_[1] = 1;
  }
  // Makes up the two low bytes from a millisecond tick; the upper ones stay as they are.
  void Assign(std::uint32_t tick) {
    bytes_[0] = static_cast<std::uint8_t>(tick & 0xFFU);
    bytes_[1] = static_cast<std::uint8_t>((tick >> 8U) & 0x0FU);
    origin_ = BtAddressOrigin::Assigned;
  }

 private:
  void Take(const BtAddressBytes& address, BtAddressOrigin origin) {
    bytes_ = address;
    origin_ = origin;
  }

  BtAddressBytes bytes_ = kInitial;
  BtAddressOrigin origin_ = BtAddressOrigin::Assigned;
};

// The address last read from a box's own record during this run. An update cut off after the erase leaves
// the box without its record; the retries of a later update then keep this address instead of making one up.
// It belongs to that box alone: forgotten when the search finds a box on another port and once the update has
// written the record back, and not given to a box known to be another.
class BtAddressReadThisRun {
 public:
  // The address as the box's record or the machine's kept copy gave it, with where it came from.
  void Remember(const BoxBtAddress& address, const BoxIdentity& owner) {
    address_ = address;
    owner_ = owner;
  }
  void Forget() { address_.reset(); }

  // The address, when it may go to `box`: the same box, or one that cannot be told apart from it and shows
  // what a cut update leaves.
  [[nodiscard]] std::optional<BoxBtAddress> For(const BoxIdentity& box, bool shows_cut_update) const {
    if (!address_) {
      return std::nullopt;
    }
    switch (CompareBoxes(owner_, box)) {
      case SameBox::Yes:
        return address_;
      case SameBox::No:
        return std::nullopt;
      case SameBox::CannotTell:
        return shows_cut_update ? address_ : std::nullopt;
    }
    return std::nullopt;
  }

 private:
  std::optional<BoxBtAddress> address_;
  BoxIdentity owner_;
};

}  // namespace tolvarine
