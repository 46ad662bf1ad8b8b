#include "firmware/kept_bt_address.h"

// The page has no directory of the user's to keep the address in between visits: it keeps nothing, as the
// desktop program does without a state directory. An update cut after the erase then gives the box an
// assigned address on the next try.
namespace tolvarine {

std::vector<KeptBtAddress::Entry> KeptBtAddress::Entries() const {
  return {};
}
std::optional<BtAddressBytes> KeptBtAddress::FindFor(const BoxIdentity& /*box*/,
                                                     bool /*shows_cut_update*/) const {
  return std::nullopt;
}
void KeptBtAddress::Keep(const BtAddressBytes& /*address*/, const BoxIdentity& /*box*/) const {}
void KeptBtAddress::Forget(const BtAddressBytes& /*address*/, const BoxIdentity& /*box*/) const {}

}  // namespace tolvarine
