#include "import/csv_records.h"

#include <array>
#include <functional>

namespace {

using RecordsResult = Result<std::string, std::vector<CsvRecord>>;

// Where the reading stands in the text, and the line it is on.
struct CsvScan {
  std::string_view text;
  char separator;
  std::array<bool, 256> unquotedStops{};  // the bytes that end a run of an unquoted field's own bytes
  std::array<bool, 256> quotedStops{};    // and of a quoted one's
  std::size_t at = 0;
  std::size_t line = 1;
};

CsvScan scanOf(std::string_view text, char separator) {
  CsvScan scan{text, separator};
  for (const char stop : {'"', '\r', '\n'}) {
    scan.unquotedStops[static_cast<unsigned char>(stop)] = true;
    scan.quotedStops[static_cast<unsigned char>(stop)] = true;
  }
  scan.unquotedStops[static_cast<unsigned char>(separator)] = true;
  return scan;
}

// Where the run of bytes from `at` that `stops` lets through ends.
std::size_t runEnd(const CsvScan& scan, const std::array<bool, 256>& stops, std::size_t at) {
  while (at < scan.text.size() && !stops[static_cast<unsigned char>(scan.text[at])]) ++at;
  return at;
}

bool atEnd(const CsvScan& scan) { return scan.at == scan.text.size(); }
bool atLineEnd(const CsvScan& scan) {
  return !atEnd(scan) && (scan.text[scan.at] == '\r' || scan.text[scan.at] == '\n');
}

// Steps over the line end the scan stands at: CR LF, LF or CR, one line.
void passLineEnd(CsvScan& scan) {
  if (scan.text[scan.at++] == '\r' && !atEnd(scan) && scan.text[scan.at] == '\n') ++scan.at;
  ++scan.line;
}

// A space or a tab that does not separate fields: what a bank may put
// between a separator and a quote.
bool isBlank(const CsvScan& scan, std::size_t at) {
  const char c = scan.text[at];
  return (c == ' ' || c == '\t') && c != scan.separator;
}

std::size_t afterBlanks(const CsvScan& scan, std::size_t at) {
  while (at < scan.text.size() && isBlank(scan, at)) ++at;
  return at;
}

std::string refusal(std::size_t line, std::string_view what) {
  return "line " + std::to_string(line) + " " + std::string(what);
}

// A quoted field from after its opening quote: "" stands for one quote, and a
// line end inside it for one line feed. Only blanks may stand between its
// closing quote and the separator or line end.
Result<std::string> readQuoted(CsvScan& scan, std::string& field) {
  const std::size_t opened = scan.line;
  for (;;) {
    const std::size_t special = runEnd(scan, scan.quotedStops, scan.at);
    if (special == scan.text.size())
      return Result<std::string>::failure(refusal(opened, "opens a quoted field that is never closed"));
    field.append(scan.text.substr(scan.at, special - scan.at));
    scan.at = special;
    if (scan.text[special] != '"') {
      passLineEnd(scan);
      field += '\n';
    } else if (special + 1 < scan.text.size() && scan.text[special + 1] == '"') {
      field += '"';
      scan.at = special + 2;
    } else {
      scan.at = afterBlanks(scan, special + 1);
      if (atEnd(scan) || atLineEnd(scan) || scan.text[scan.at] == scan.separator) return {};
      return Result<std::string>::failure(refusal(scan.line, "has text after a quoted field's closing quote"));
    }
  }
}

// An unquoted field is kept as it stands, blanks and all, up to the
// separator or the line end. A quote inside one is refused, not kept: RFC
// 4180 has no such field, a field such as `a "b" c` may as well be a quoted
// one written wrongly, and hledger refuses it alike, so that a statement
// read here reads there too.
Result<std::string> readUnquoted(CsvScan& scan, std::string& field) {
  const std::size_t start = scan.at;
  scan.at = runEnd(scan, scan.unquotedStops, start);
  if (!atEnd(scan) && scan.text[scan.at] == '"')
    return Result<std::string>::failure(refusal(scan.line, "has a quote inside a field that is not quoted"));
  field.assign(scan.text.substr(start, scan.at - start));
  return {};
}

// A field is quoted when a quote is its first byte after any blanks. The
// blanks outside its quotes are not the field's: some programs write a space
// after each separator, and a quote after it can only open a field.
Result<std::string> readField(CsvScan& scan, std::string& field) {
  const std::size_t opening = afterBlanks(scan, scan.at);
  if (opening < scan.text.size() && scan.text[opening] == '"') {
    scan.at = opening + 1;
    return readQuoted(scan, field);
  }
  return readUnquoted(scan, field);
}

// The record that starts where the scan stands, up to and past its line end,
// read into the strings `record` holds already, so that a reading of many
// records makes its fields' strings once.
Result<std::string> readRecord(CsvScan& scan, CsvRecord& record) {
  std::size_t count = 0;
  for (;;) {
    if (count == record.fields.size()) record.fields.emplace_back();
    std::string& field = record.fields[count++];
    field.clear();
    if (auto read = readField(scan, field); read.failed()) return read;
    if (atEnd(scan) || atLineEnd(scan)) break;
    ++scan.at;  // the separator
  }
  record.fields.resize(count);
  if (!atEnd(scan)) passLineEnd(scan);
  return {};
}

}  // namespace

Result<std::string> eachCsvRecord(std::string_view text, char separator,
                                  const std::function<void(const CsvRecord&)>& use) {
  if (separator == '"' || separator == '\r' || separator == '\n')
    return Result<std::string>::failure("a quote or a line end cannot separate fields");
  CsvScan scan = scanOf(text, separator);
  CsvRecord record;
  while (!atEnd(scan)) {
    if (atLineEnd(scan)) {
      passLineEnd(scan);  // a blank line
      continue;
    }
    record.line = scan.line;
    if (auto read = readRecord(scan, record); read.failed()) return read;
    use(record);
  }
  return {};
}

Result<std::string, std::vector<CsvRecord>> csvRecords(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  const auto read = eachCsvRecord(text, separator, [&](const CsvRecord& record) { records.push_back(record); });
  if (read.failed()) return RecordsResult::failure(read.failure());
  return RecordsResult::doneWith(std::move(records));
}
