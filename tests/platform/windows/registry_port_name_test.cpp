// Port names from the data of the registry's port list, whatever the data holds.
#include "platform/windows/registry_port_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvarine::platform::windows {
namespace {

// The bytes of a UTF-16 text as the registry stores it, with no terminator unless the text has one.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST(RegistryPortName, DataUpToTheFirstTerminatorOrAllOfIt) {
  struct Case {
    std::u16string data;
    std::string name;
  };
  const std::vector<Case> cases = {
      {std::u16string(u"COM3\0", 5), "COM3"},
      {u"COM12", "COM12"},  // no terminator
      {std::u16string(u"COM5\0COM6\0", 10), "COM5"},
      {std::u16string(u"\0COM7", 5), ""},
      {u"", ""},
      {u"COM\u00e9", "COM\xc3\xa9"},  // kept as it is, in UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortNameFromValueData(Utf16Bytes(c.data)), c.name);
  }
}

TEST(RegistryPortName, AnOddLastByteIsDropped) {
  std::vector<std::uint8_t> data = Utf16Bytes(u"COM4");
  data.push_back('5');
  EXPECT_EQ(PortNameFromValueData(data), "COM4");
  EXPECT_EQ(PortNameFromValueData(std::vector<std::uint8_t>{'C'}), "");
}

TEST(RegistryPortName, AFullBufferWithoutTerminatorIsReadToItsEndAndNoFurther) {
  const std::u16string long_name(kValueDataBytes / 2, u'X');
  std::vector<std::uint8_t> buffer = Utf16Bytes(long_name);
  buffer.push_back('Y');  // past the data: must not be read
  buffer.push_back(0);
  const std::string name = PortNameFromValueData(std::span(buffer.data(), kValueDataBytes));
  EXPECT_EQ(name, std::string(kValueDataBytes / 2, 'X'));
}

}  // namespace
}  // namespace tolvarine::platform::windows
