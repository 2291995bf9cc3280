// Stand-ins until the real ones land; removed at the merge.
#include <algorithm>
#include <vector>

#include "import/csv_records.h"
#include "import/row_pattern.h"
#include "import/statement_text.h"

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t size = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (size == 0 || c > 0xF4 || i + size > text.size()) return false;
    for (std::size_t k = 1; k < size; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += size;
  }
  return true;
}

}  // namespace

std::optional<StatementEncoding> statementEncodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
  if (lower == "utf-8") return StatementEncoding::utf8;
  if (lower == "iso-8859-1") return StatementEncoding::iso8859_1;
  return std::nullopt;
}

Result<std::string, std::string> statementAsUtf8(std::string_view bytes, StatementEncoding encoding) {
  if (encoding == StatementEncoding::utf8) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!validUtf8(bytes)) return Result<std::string, std::string>::failedWith("the statement is not UTF-8");
    return Result<std::string, std::string>::doneWith(std::string(bytes));
  }
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return Result<std::string, std::string>::doneWith(std::move(text));
}

Result<std::string, std::vector<CsvRecord>> csvRecords(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string field;
  std::size_t line = 1;
  bool quoted = false, wasQuoted = false, any = false;
  auto endField = [&] {
    record.fields.push_back(field);
    field.clear();
    wasQuoted = false;
  };
  auto endRecord = [&] {
    if (any) {
      endField();
      records.push_back(std::move(record));
    }
    record = {};
    field.clear();
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (!any) record.line = line;
    if (c == '\n' || c == '\r') {
      endRecord();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    any = true;
    if (c == separator) {
      endField();
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == '"') {
      return "line " + std::to_string(line) + ": a quote inside an unquoted field";
    } else {
      field += c;
    }
  }
  if (quoted) return "line " + std::to_string(record.line) + ": a quoted field is never closed";
  endRecord();
  return records;
}

struct RowPattern::Compiled {
  std::vector<std::string> alternatives;  // lowered; a leading ^ anchors one
};

bool RowPattern::foundIn(std::string_view text) const {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
  for (const std::string& alternative : compiled_->alternatives) {
    if (alternative.starts_with('^') ? lower.starts_with(alternative.substr(1))
                                     : lower.find(alternative) != std::string::npos)
      return true;
  }
  return false;
}

Result<std::string, RowPattern> compileRowPattern(std::string_view pattern) {
  auto compiled = std::make_shared<RowPattern::Compiled>();
  std::string lower(pattern);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
  for (std::size_t start = 0;;) {
    const std::size_t bar = std::min(lower.find('|', start), lower.size());
    compiled->alternatives.push_back(lower.substr(start, bar - start));
    if (bar == lower.size()) break;
    start = bar + 1;
  }
  if (lower.find_first_of("()[]*+?{}\\") != std::string::npos) return std::string("not read by the stand-in");
  return RowPattern(std::move(compiled));
}
