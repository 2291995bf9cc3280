/*
 * Writes a field bare when it can, and in quotes when it holds a comma, a quote or a line break,
 * after any apostrophe is added.
 */
#include "ledger/csv_field.h"

std::string csvField(std::string_view field) {
  std::string text;
  appendCsvField(text, field);
  return text;
}

void appendCsvField(std::string& out, std::string_view field) {
  const bool formula = !field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos;
  if (!formula && field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  std::string text = formula ? "'" : "";
  text += field;
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  // A quote inside is doubled, so a"b comes out as "a""b".
  for (const char c : text) out += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
  out += '"';
}
