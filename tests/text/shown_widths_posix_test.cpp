// The columns of every character against the C library's: the width tables
// are glibc's, so each character of Unicode outside the escaped ones takes
// the columns wcwidth gives it under C.UTF-8, one where it gives none.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <locale.h>
#include <string>
#include <wchar.h>

#include "text/shown_text.h"

namespace {

std::string utf8Of(char32_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

// Every character from U+00A0 up, so the first and last of each range of the
// tables and the characters just outside it are all compared.
TEST(ShownColumns, EveryCharacterTakesTheColumnsTheCLibraryGivesIt) {
  const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(utf8, nullptr) << "the C library has no C.UTF-8 locale";
  const locale_t before = ::uselocale(utf8);
  int mismatches = 0;
  for (char32_t c = 0xA0; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || formatCharacter(c)) continue;
    const int library = ::wcwidth(static_cast<wchar_t>(c));
    const std::size_t expected = library < 0 ? 1 : static_cast<std::size_t>(library);
    const std::size_t columns = shownColumns(utf8Of(c), Charset::utf8);
    if (columns != expected && ++mismatches <= 20)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": " << columns << " columns, wcwidth "
                    << library;
  }
  ::uselocale(before);
  ::freelocale(utf8);
  EXPECT_EQ(mismatches, 0);
}

// Combining and enclosing marks take no column, as the C library and
// terminals count them (a row holding them was a column short).
TEST(ShownColumns, MarksTakeNoColumn) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"Gujarati milk", "\xe0\xaa\xa6\xe0\xab\x82\xe0\xaa\xa7", 2},
      {"Tamil tea", "\xe0\xae\x9f\xe0\xaf\x80", 1},
      {"Telugu tea", "\xe0\xb0\x9f\xe0\xb1\x80", 1},
      {"Tibetan vowel sign", "\xe0\xbd\x80\xe0\xbd\xb2", 1},
      {"enclosing circle", "a\xe2\x83\x9d", 1},
      {"combining acute accent", "e\xcc\x81", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownColumns(c.text, Charset::utf8), c.columns);
    EXPECT_EQ(shownColumns(c.text, Charset::ascii), c.columns);
  }
}

}  // namespace
