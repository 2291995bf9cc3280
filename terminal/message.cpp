/*
 * Breaks the program's messages into lines that fit the screen and writes them. wrapMessage makes
 * the text showable, then takes it line by line; appendWrappedLine cuts each one where breakPoint
 * says. Widths are counted in terminal columns but cuts are byte positions, so the charset is
 * needed throughout.
 */
#include "terminal/message.h"

#include <algorithm>

#include "text/shown_text.h"

namespace {

// The longest start of the line, ending at a space, that fits a line; when
// even the first word does not fit, that word alone.
std::size_t breakPoint(std::string_view line, Charset charset) {
  std::size_t width = 0;
  std::size_t lastFit = 0;
  std::size_t position = 0;
  while (position < line.size()) {
    if (line[position] == ' ' && position > 0) {
      // The width is that of the text before this space, so a start of exactly 79 columns still
      // fits.
      if (width > messageWidth) break;
      // Only after a word, at the first of its spaces.
      if (line[position - 1] != ' ' && line.find_first_not_of(' ') < position) lastFit = position;
    }
    const ShownCharacter character = firstShownCharacter(line.substr(position), charset);
    position += character.length;
    width += character.columns;
  }
  if (lastFit > 0) return lastFit;
  const std::size_t firstWord = line.find_first_not_of(' ');
  // With no space after the first word this is npos, which tells appendWrappedLine to leave the
  // rest whole.
  return line.find(' ', firstWord == std::string_view::npos ? 0 : firstWord);
}

void appendWrappedLine(std::string& out, std::string_view line, Charset charset) {
  while (shownColumns(line, charset) > messageWidth) {
    const std::size_t cut = breakPoint(line, charset);
    if (cut == std::string_view::npos) break;
    out += line.substr(0, cut);
    out += '\n';
    line.remove_prefix(cut);
    // The spaces at the cut are dropped. When only spaces are left the search gives npos, and min
    // keeps remove_prefix within the line.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  }
  out += line;
}

}  // namespace

std::string wrapMessage(std::string_view message, Charset charset) {
  const std::string shown = shownLines(message, charset);
  std::string_view text = shown;
  std::string wrapped;
  wrapped.reserve(text.size() + text.size() / messageWidth + 1);
  while (true) {
    const std::size_t end = text.find('\n');
    // On the last line end is npos and substr takes all that is left.
    appendWrappedLine(wrapped, text.substr(0, end), charset);
    if (end == std::string_view::npos) return wrapped;
    wrapped += '\n';
    text.remove_prefix(end + 1);
  }
}

std::string wrapMessage(std::string_view message) { return wrapMessage(message, defaultCharset()); }

void showMessage(std::ostream& out, Charset charset, std::string_view text) { out << wrapMessage(text, charset); }

void showMessage(Console& console, std::string_view text) { showMessage(console.out, console.charset, text); }

std::string countedText(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string notEnoughMemoryFor(std::string_view what) { return "not enough memory to hold " + std::string(what); }
