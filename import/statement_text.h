#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/step_result.h"

// A bank statement's bytes as the UTF-8 text the rest of the import reads.

enum class StatementEncoding { utf8, iso8859_1, iso8859_15, windows1252 };

// The encoding a rules file names (utf-8, iso-8859-1, iso-8859-15,
// windows-1252, in any ASCII case), if it is one of these.
std::optional<StatementEncoding> statementEncodingNamed(std::string_view name);

// The statement as UTF-8: a byte-order mark at its start is read as nothing;
// a byte that is not valid in the encoding refuses the whole statement, with
// the line where it stands, never a replacement character. So does a NUL in
// any encoding, a UTF-8 mark before a statement declared in a single-byte
// encoding (the refusal names UTF-8, the encoding it most likely has), and
// a UTF-16 mark. A refusal starts with "line N", without a final full stop.
[[nodiscard]] Result<std::string, std::string> statementAsUtf8(std::string_view bytes, StatementEncoding encoding);
