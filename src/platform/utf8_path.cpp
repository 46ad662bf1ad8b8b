#include "platform/utf8_path.h"

#include <cstdint>

namespace tolvarine::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point that starts at `at`, which it moves past; a byte that starts no well-formed sequence (an
// overlong form, a surrogate, beyond U+10FFFF, cut short) is one U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<std::uint8_t>(text[at++]);
  if (lead < 0x80) {
    return lead;
  }
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    code = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    code = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return kReplacement;
  }
  std::size_t next = at;
  for (int i = 0; i < length; ++i, ++next) {
    if (next >= text.size() || (static_cast<std::uint8_t>(text[next]) & 0xC0) != 0x80) {
      return kReplacement;
    }
    code = (code << 6) | (static_cast<std::uint8_t>(text[next]) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  at = next;
  return code;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One form for each kind of native name; the path's own kind picks it.
[[maybe_unused]] std::string ToUtf8(const std::string& native) {
  return native;
}

[[maybe_unused]] std::string ToUtf8(const std::wstring& native) {
  std::string text;
  text.reserve(native.size());
  for (std::size_t i = 0; i < native.size(); ++i) {
    const auto unit = static_cast<char32_t>(native[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < native.size()) {
      const auto low = static_cast<char32_t>(native[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return text;
}

template <typename Native>
Native FromUtf8(std::string_view text);

template <>
[[maybe_unused]] std::string FromUtf8<std::string>(std::string_view text) {
  return std::string(text);
}

template <>
[[maybe_unused]] std::wstring FromUtf8<std::wstring>(std::string_view text) {
  std::wstring native;
  native.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = DecodeUtf8(text, at);
    if (code >= 0x10000) {
      native += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      native += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      native += static_cast<wchar_t>(code);
    }
  }
  return native;
}

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view text) {
  return {FromUtf8<std::filesystem::path::string_type>(text)};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return ToUtf8(path.native());
}

}  // namespace tolvarine::platform
