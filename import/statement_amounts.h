#pragma once

#include <string>
#include <string_view>

#include "files/step_result.h"
#include "ledger/exact_decimal.h"

// An amount as a bank writes it, read exactly: digits with the decimal mark
// the rules give ('.' or ','), the other mark only as a separator of
// thousands (1.665,70; 1,665.70), a sign before the digits or parentheses
// around them for a negative ((12.50)), a currency sign or a three-letter
// code before or after (EUR 12,50; 12.50 $; -£3.20), spaces around the
// parts. Anything else is refused, never guessed at.
[[nodiscard]] Result<std::string, ExactDecimal> statementAmount(std::string_view text, char decimalMark);

// The text without the spaces and tabs around it, as the import reads a
// statement's fields and a rules file's words.
std::string_view withoutSpacesAround(std::string_view text);

// A reason from another part of the import as the end of a sentence that
// goes on: without its final full stop, if it has one.
std::string withoutFullStop(std::string reason);
