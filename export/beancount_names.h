#pragma once

#include <string>
#include <string_view>

// A type as one part of a Beancount account name (a capital letter or a
// digit first, then letters, digits and '-'): a function of the type's bytes
// alone, distinct types giving distinct names. ASCII letters and digits stand
// as they are; every other byte is '-' and its two hexadecimal digits in
// capitals (':' is -3A, '-' itself -2D, 'ä' in UTF-8 -C3-A4). A name that
// would start with anything but a capital other than X or a digit gets an X
// before it: food is Xfood, Food stays Food, Xmas is XXmas, -1 is X-2D1.
std::string beancountName(std::string_view type);

// Whether Beancount takes the code as a currency: 2 to 24 characters, a
// capital letter first, capitals, digits and ' . _ - after it, and a capital
// or a digit last.
bool beancountCurrency(std::string_view code);

// A word as a Beancount string's content: its journal text (journalWord),
// whose backslashes are doubled so that Beancount reads that text back.
std::string beancountString(std::string_view word);
void appendBeancountString(std::string& out, std::string_view word);

inline constexpr std::string_view defaultBeancountCurrency = "XXX";
