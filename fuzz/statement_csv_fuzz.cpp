// A bank statement's bytes read as text, then as CSV records. The first byte
// picks the encoding (its value modulo 4) and the separator (the quarter of
// it, modulo 4); the rest is the statement. What is read as text is valid
// UTF-8 without NUL and keeps the statement's lines; a single-byte encoding
// reads each byte as it reads it alone; a refusal names a line of the
// statement. The records start on lines of the text in order, read back the
// same when written again as a bank would, and do not depend on which line
// ends the text uses.
#include "fuzz/fuzz_checks.h"
#include "import/csv_records.h"
#include "import/statement_text.h"
#include "text/shown_text.h"

namespace {

using fuzz::require;

constexpr StatementEncoding encodings[] = {StatementEncoding::utf8, StatementEncoding::iso8859_1,
                                           StatementEncoding::iso8859_15, StatementEncoding::windows1252};
constexpr char separators[] = {',', ';', '\t', '|'};

// A refusal starts with "line N ", N a line of the text.
void requireRefusalWithinText(const std::string& why, std::string_view text) {
  require(why.starts_with("line "), "a refusal starts with its line");
  std::size_t line = 0;
  std::size_t at = 5;
  for (; at < why.size() && why[at] >= '0' && why[at] <= '9'; ++at) line = line * 10 + (why[at] - '0');
  require(at > 5 && at < why.size() && why[at] == ' ', "a refusal's line is a number");
  require(line >= 1 && line <= std::size_t(1 + fuzz::lineEndsIn(text)), "a refusal names a line within the text");
}

bool validUtf8WithoutNul(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\0') return false;
    const DecodedCharacter character = decodeUtf8(text.substr(at));
    if (character.length == 0) return false;
    at += character.length;
  }
  return true;
}

// Each byte of a single-byte encoding alone, in turn, makes the whole text.
std::string byteByByte(std::string_view bytes, StatementEncoding encoding) {
  std::string text;
  for (const char byte : bytes) {
    const auto alone = statementAsUtf8(std::string_view(&byte, 1), encoding);
    require(alone.done(), "a byte of a text that was read is read alone");
    text += alone.value();
  }
  return text;
}

void requireSoundText(std::string_view bytes, StatementEncoding encoding,
                      const Result<std::string, std::string>& text) {
  if (text.failed()) return requireRefusalWithinText(text.failure(), bytes);
  require(validUtf8WithoutNul(text.value()), "the text read is valid UTF-8 without NUL");
  require(fuzz::lineEndsIn(text.value()) == fuzz::lineEndsIn(bytes), "the text read keeps every line end");
  if (encoding == StatementEncoding::utf8) {
    const std::string_view unmarked = bytes.starts_with(byteOrderMark) ? bytes.substr(byteOrderMark.size()) : bytes;
    require(text.value() == unmarked, "UTF-8 is read as it is, without its byte-order mark");
  } else {
    require(!bytes.starts_with(byteOrderMark), "a UTF-8 mark is no single-byte text");
    require(text.value() == byteByByte(bytes, encoding), "a single-byte encoding reads each byte alone");
  }
}

using Records = Result<std::string, std::vector<CsvRecord>>;

bool sameFields(const std::vector<CsvRecord>& a, const std::vector<CsvRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CsvRecord& x, const CsvRecord& y) { return x.fields == y.fields; });
}

bool sameReading(const Records& a, const Records& b) {
  if (a.failed() || b.failed()) return a.failed() && b.failed() && a.failure() == b.failure();
  return sameFields(a.value(), b.value()) &&
         std::equal(a.value().begin(), a.value().end(), b.value().begin(), b.value().end(),
                    [](const CsvRecord& x, const CsvRecord& y) { return x.line == y.line; });
}

std::string replaced(std::string_view text, char from, std::string_view to) {
  std::string out;
  for (const char c : text) c == from ? out.append(to) : out.append(1, c);
  return out;
}

// The records written again, each field quoted when `quoteAll` says so or
// when it must be, the way a bank that quotes only where it has to writes.
std::string written(const std::vector<CsvRecord>& records, char separator, bool quoteAll, std::string_view lineEnd) {
  std::string text;
  for (const CsvRecord& record : records) {
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      const std::string& field = record.fields[i];
      if (i > 0) text += separator;
      const bool plain =
          !field.empty() && field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos;
      if (plain && !quoteAll) {
        text += field;
      } else {
        text += '"' + replaced(replaced(field, '"', "\"\""), '\n', lineEnd) + '"';
      }
    }
    text += lineEnd;
  }
  return text;
}

void requireSoundRecords(std::string_view text, char separator) {
  const Records records = csvRecords(text, separator);
  if (text.find('\r') == std::string_view::npos) {
    require(sameReading(records, csvRecords(replaced(text, '\n', "\r\n"), separator)),
            "CR LF line ends read as LF ones do");
    require(sameReading(records, csvRecords(replaced(text, '\n', "\r"), separator)), "CR line ends read as LF ones do");
  }
  if (records.failed()) return requireRefusalWithinText(records.failure(), text);
  std::size_t before = 0;
  for (const CsvRecord& record : records.value()) {
    require(record.line > before && record.line <= std::size_t(1 + fuzz::lineEndsIn(text)),
            "records start on lines of the text, in order");
    require(!record.fields.empty(), "a record has a field");
    for (const std::string& field : record.fields)
      require(field.find('\r') == std::string::npos, "a line end inside a field is a line feed");
    before = record.line;
  }
  for (const bool quoteAll : {false, true})
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      const Records again = csvRecords(written(records.value(), separator, quoteAll, lineEnd), separator);
      require(again.done() && sameFields(again.value(), records.value()), "records written again read the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const StatementEncoding encoding = encodings[data[0] % 4];
  const char separator = separators[(data[0] / 4) % 4];
  const std::string_view bytes = fuzz::asText(data + 1, size - 1);
  const auto text = statementAsUtf8(bytes, encoding);
  requireSoundText(bytes, encoding, text);
  // The records of the text read, or of the bytes themselves when they were
  // refused: the CSV reader takes any bytes.
  requireSoundRecords(text.done() ? std::string_view(text.value()) : bytes, separator);
  return 0;
}
