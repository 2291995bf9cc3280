#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/step_result.h"

// The records of a CSV text as RFC 4180 has them and as banks write them:
// fields quoted with ", a doubled "" inside a quoted field standing for one,
// separators and line breaks inside quoted fields, CR LF, LF or CR line
// ends, blank lines left out. A trailing separator gives an empty last field.

struct CsvRecord {
  std::size_t line = 0;  // the line of the text where the record starts, from 1
  std::vector<std::string> fields;
};

// Hands each record of the text to `use` in order, the same record each
// time with new fields; or says why the text is not CSV, as csvRecords does,
// after the records before the fault.
[[nodiscard]] Result<std::string> eachCsvRecord(std::string_view text, char separator,
                                                const std::function<void(const CsvRecord&)>& use);

// Every record of the text, in order; or why the text is not CSV (a quoted
// field never closed, a quote inside an unquoted field), with its line.
[[nodiscard]] Result<std::string, std::vector<CsvRecord>> csvRecords(std::string_view text, char separator);
