#include "ledger/csv_field.h"

std::string csvField(std::string_view field) {
  std::string text;
  if (!field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos) text = "'";
  text += field;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}
