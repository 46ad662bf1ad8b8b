/*
 * Turns the text of option values into typed settings, or into nullopt with a one-line reason that
 * quotes the refused text. Numbers pass through WholeNumber, which accepts a complete number and
 * nothing else, so trailing characters, blanks and overflow are refused in one place. A fault rule
 * is split at its commas and its words are applied in turn to one rule object, which is handed out
 * only when every word was good and at least one named an effect. The functions share no mutable
 * state, and `error` is written only on failure.
 */
#include "sim/pty/sim_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <vector>

#include "sim/frame.h"

namespace tolvarine::sim {
namespace {

// Both the frame= lookup and the help list read this table, so a kind left out can be neither
// selected nor listed. Its order is the order of the help list.
constexpr FrameKind kAllKinds[] = {
    FrameKind::LinkCheck,      FrameKind::BootHandshake,    FrameKind::BootKick,
    FrameKind::SetBaud,        FrameKind::RebootWrite5A,    FrameKind::RebootWriteA5,
    FrameKind::RegisterWrite,  FrameKind::FlashStatusRead,  FrameKind::FlashStatusClear,
    FrameKind::FlashErase,     FrameKind::FlashWriteBlock,  FrameKind::FlashCrc,
    FrameKind::FlashReadBlock, FrameKind::OtherHci,         FrameKind::GetVersion,
    FrameKind::DebugOn,        FrameKind::DebugOff,         FrameKind::GetParameter,
    FrameKind::SetParameter,   FrameKind::OtherApplication,
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from `b`
  // as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter where char is signed: std::tolower is undefined for negative values
           // other than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The whole text as an unsigned number in `base`; nothing else may follow.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, int base) {
  Number value{};
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign or 0x prefix, and it refuses a minus for
  // unsigned types. A value too large for Number sets `status`: 256 read as std::uint8_t fails
  // instead of wrapping to 0.
  const auto [stop, status] = std::from_chars(text.data(), end, value, base);
  // Without the `stop` test, "12ab" would pass as 12 in base 10.
  if (text.empty() || status != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::size_t> Count(std::string_view text) {
  return WholeNumber<std::size_t>(text, 10);
}

std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
  // Digits are taken in pairs, so a byte below 0x10 needs its leading zero: "5A05" gives 5A and
  // 05, while "5A5" is refused.
  if (text.empty() || text.size() % 2 != 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const std::optional<std::uint8_t> byte = WholeNumber<std::uint8_t>(text.substr(i, 2), 16);
    if (!byte) {
      return std::nullopt;
    }
    bytes.push_back(*byte);
  }
  return bytes;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one, so a doubled comma
// reaches the caller as an empty word. The parts are views into the caller's text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(at + 1);
  }
}

// Applies one word of a fault rule; false (with `error`) when it is not one.
bool ApplyFaultWord(std::string_view word, FrameFaultRule& rule, bool& has_effect, std::string& error) {
  // Only the first '=' divides the word. "reply=" has an empty value, which is not the same as
  // having none.
  const std::size_t equals = word.find('=');
  const std::string_view key = word.substr(0, equals);
  const std::optional<std::string_view> value =
      equals == std::string_view::npos ? std::nullopt : std::optional(word.substr(equals + 1));
  // Returns false so that a caller can report and leave in one statement.
  auto bad = [&](const char* expected) {
    error = "\"" + std::string(word) + "\": " + expected;
    return false;
  };
  // Bare words end here, so a word that needs a value, such as cut, is refused when its '=' is
  // missing.
  if (!value) {
    if (key == "ignore") {
      rule.fault.ignore = true;
    } else if (key == "garble") {
      rule.fault.garble = true;
    } else {
      return bad("unknown word; see --help for the words of a fault rule");
    }
    has_effect = true;
    return true;
  }
  if (key == "frame") {
    const auto* kind = std::find_if(std::begin(kAllKinds), std::end(kAllKinds),
                                    [&](FrameKind k) { return EqualIgnoringCase(FrameKindName(k), *value); });
    if (kind == std::end(kAllKinds)) {
      return bad("unknown frame kind; one of the names --help lists was expected");
    }
    rule.match.kind = *kind;
    return true;
  }
  if (key == "param") {
    const auto id = WholeNumber<std::uint8_t>(*value, 10);
    if (!id) {
      return bad("a parameter id (a number from 0 to 255) was expected");
    }
    rule.match.parameter_id = *id;
    return true;
  }
  if (key == "address") {
    // from_chars does not know the 0x prefix, so it is taken off here; "0x" alone leaves no digits
    // and is refused.
    std::string_view digits = *value;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
      digits.remove_prefix(2);
    }
    const auto address = WholeNumber<std::uint32_t>(digits, 16);
    if (!address) {
      return bad("a hexadecimal flash address was expected");
    }
    rule.match.address = *address;
    return true;
  }
  // Must come before the shared decimal reading below, which would refuse hexadecimal digits such
  // as 5A.
  if (key == "reply") {
    auto bytes = HexBytes(*value);
    if (!bytes) {
      return bad("the reply as hexadecimal bytes, two digits each, was expected");
    }
    rule.fault.replace_reply = std::move(*bytes);
    has_effect = true;
    return true;
  }
  // The remaining words all take a decimal count, so it is read once, before the key is looked at.
  const std::optional<std::size_t> number = Count(*value);
  if (!number) {
    return bad("a whole number was expected");
  }
  if (key == "first") {
    if (*number == 0) {
      return bad("frames count from 1");
    }
    rule.match.first = *number;
  } else if (key == "count") {
    rule.match.count = *number;
  } else if (key == "cut") {
    rule.fault.cut_reply_to = *number;
    // The word counts as an effect whatever its number, so cut=0 makes a complete rule by itself.
    has_effect = true;
  } else if (key == "extra") {
    rule.fault.extra_bytes = *number;
    has_effect = true;
  } else if (key == "stray") {
    rule.fault.stray_leading_bytes = *number;
    has_effect = true;
  } else if (key == "delay") {
    rule.fault.delay = std::chrono::milliseconds(*number);
    has_effect = true;
  } else {
    return bad("unknown word; see --help for the words of a fault rule");
  }
  return true;
}

}  // namespace

std::optional<int> ParseFirmwareVersion(std::string_view text, std::string& error) {
  // Three digits keep the value within 0xFFF, so the cast to int below cannot overflow. Leading
  // zeros count as digits: "0704" is refused.
  const auto version = text.size() <= 3 ? WholeNumber<unsigned>(text, 16) : std::nullopt;
  if (!version) {
    error = "\"" + std::string(text) + "\": one to three hexadecimal digits were expected, such as 704";
    return std::nullopt;
  }
  return static_cast<int>(*version);
}

std::optional<BtAddressBytes> ParseBtAddress(std::string_view text, std::string& error) {
  const std::vector<std::string_view> parts = Split(text, ':');
  BtAddressBytes address{};
  // Checking the number of parts first keeps the index below inside the array. `ok` also ends the
  // loop at the first bad byte.
  bool ok = parts.size() == address.size();
  for (std::size_t i = 0; ok && i < parts.size(); ++i) {
    const auto byte = parts[i].size() == 2 ? WholeNumber<std::uint8_t>(parts[i], 16) : std::nullopt;
    ok = byte.has_value();
    if (ok) {
      // Fills from the back to reverse the order: in 06:04:0B:00:05:3C, 06 goes to address[5] and
      // 3C to address[0].
      address[address.size() - 1 - i] = *byte;
    }
  }
  if (!ok) {
    error = "\"" + std::string(text) + "\": six hexadecimal bytes such as 06:04:0B:00:05:3C were expected";
    return std::nullopt;
  }
  return address;
}

std::optional<BtRecordPlace> ParseBtRecordPlace(std::string_view text, std::string& error) {
  // These words must match exactly, in lower case, unlike the frame names in a fault rule.
  if (text == "current") {
    return BtRecordPlace::Current;
  }
  if (text == "legacy") {
    return BtRecordPlace::Legacy;
  }
  if (text == "none") {
    return BtRecordPlace::None;
  }
  error = "\"" + std::string(text) + "\": current, legacy or none was expected";
  return std::nullopt;
}

std::optional<HandshakeBehaviour> ParseHandshake(std::string_view text, std::string& error) {
  if (text == "enter") {
    return HandshakeBehaviour::EnterBootLoader;
  }
  if (text == "ignore") {
    return HandshakeBehaviour::IgnoreUntilKick;
  }
  if (text == "short") {
    return HandshakeBehaviour::ShortReplyUntilKick;
  }
  error = "\"" + std::string(text) + "\": enter, ignore or short was expected";
  return std::nullopt;
}

std::optional<std::pair<std::uint8_t, std::int32_t>> ParseStoredSetting(std::string_view text,
                                                                        std::string& error) {
  const std::size_t equals = text.find('=');
  const auto id =
      equals == std::string_view::npos ? std::nullopt : WholeNumber<unsigned>(text.substr(0, equals), 10);
  // Wider than the result because -2147483648 has a magnitude that does not fit a signed 32-bit
  // number until the sign is applied.
  std::optional<std::int64_t> value;
  if (equals != std::string_view::npos) {
    std::string_view number = text.substr(equals + 1);
    // The sign comes off before the prefix, so "-0x10" is read as -16. A second minus is left for
    // WholeNumber to refuse.
    const bool negative = number.starts_with('-');
    if (negative) {
      number.remove_prefix(1);
    }
    const bool hex = number.starts_with("0x") || number.starts_with("0X");
    if (hex) {
      number.remove_prefix(2);
    }
    if (const auto magnitude = WholeNumber<std::uint32_t>(number, hex ? 16 : 10)) {
      // Hexadecimal is a bit pattern (0xFFFFFFFF is -1); decimal must fit a signed 32-bit number.
      const std::int64_t signed_magnitude = negative ? -static_cast<std::int64_t>(*magnitude) : *magnitude;
      // A negated hexadecimal number is not a bit pattern and takes the range check instead:
      // -0x80000000 passes, -0x80000001 does not. Unsigned 0xFFFFFFFE becomes -2 here, while
      // decimal 4294967294 is refused below.
      if (hex && !negative) {
        value = static_cast<std::int32_t>(*magnitude);
      } else if (signed_magnitude >= std::numeric_limits<std::int32_t>::min() &&
                 signed_magnitude <= std::numeric_limits<std::int32_t>::max()) {
        value = signed_magnitude;
      }
    }
  }
  // A missing '=', a bad id and a bad value all end here with one message. The range check also
  // makes the narrowing of the id below lossless.
  if (!id || *id < 1 || *id > 20 || !value) {
    error = "\"" + std::string(text) + "\": ID=VALUE with an id from 1 to 20 and a 32-bit value was expected";
    return std::nullopt;
  }
  return std::pair(static_cast<std::uint8_t>(*id), static_cast<std::int32_t>(*value));
}

std::optional<FrameFaultRule> ParseFaultRule(std::string_view text, std::string& error) {
  FrameFaultRule rule;
  bool has_effect = false;
  // Words apply from left to right, so a repeated one overrides the earlier: "cut=3,cut=5" cuts to
  // 5.
  for (const std::string_view word : Split(text, ',')) {
    if (!ApplyFaultWord(word, rule, has_effect, error)) {
      return std::nullopt;
    }
  }
  // "frame=GetVersion,count=2" is refused here, since each word is valid but none sets an effect.
  if (!has_effect) {
    error = "\"" + std::string(text) + "\": says which frames but not what goes wrong with them";
    return std::nullopt;
  }
  return rule;
}

std::string FrameKindNames() {
  std::string names;
  for (const FrameKind kind : kAllKinds) {
    names += names.empty() ? "" : ", ";
    names += FrameKindName(kind);
  }
  return names;
}

}  // namespace tolvarine::sim
