/*
 * Sends a listing to a pager process or straight to the stream. writePaged gets the command from
 * pagerCommand, which splits the variable's value with commandLineWords, and starts it. The
 * listing then goes into a PagerBuffer, which hands it on in pieces of up to 64 KiB, and the pager
 * is ended after the last piece.
 */
#include "terminal/pager.h"

#include <array>
#include <cstdlib>
#include <streambuf>

std::optional<std::vector<std::string>> commandLineWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // Quotes set this too, so a pair with nothing between them gives an empty word rather than none.
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash at the very end has nothing to take and is kept as itself.
    if (c == '\\' && quote != '\'' && i + 1 < text.size()) {
      word += text[++i];
      inWord = true;
    } else if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote != 0) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::optional<std::vector<std::string>> pagerCommand(const char* pagerVariable) {
  if (pagerVariable == nullptr) return std::vector<std::string>{"less"};
  const std::string_view value(pagerVariable);
  if (value.empty() || value == "cat") return std::nullopt;
  auto words = commandLineWords(value);
  // A value of spaces alone splits into no words, which leaves no program to start.
  if (!words || words->empty()) return std::nullopt;
  return words;
}

namespace {

// A stream's buffer that hands its text to the pager in pieces, and drops
// the rest once the pager has quit.
class PagerBuffer : public std::streambuf {
 public:
  explicit PagerBuffer(const PagerProcess& pager) : pager_(pager) {
    setp(piece_.data(), piece_.data() + piece_.size());
  }

 protected:
  // handOn empties the piece, so c has room. Success is returned even after the pager has quit,
  // which keeps the writer's stream good.
  int_type overflow(int_type c) override {
    handOn();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    handOn();
    return 0;
  }

 private:
  void handOn() {
    const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (open_ && !text.empty()) open_ = writeToPager(pager_, text);
    setp(piece_.data(), piece_.data() + piece_.size());
  }

  PagerProcess pager_;
  std::array<char, 64 * 1024> piece_{};
  bool open_ = true;
};

}  // namespace

void writePaged(std::ostream& out, const OutputKind& outKind, const std::function<void(std::ostream&)>& write) {
  std::optional<PagerProcess> pager;
  if (outKind.mayPage) {
    if (const auto words = pagerCommand(std::getenv("PAGER"))) pager = startPager(*words);
  }
  if (!pager) {
    write(out);
    out.flush();
    return;
  }
  out.flush();
  {
    PagerBuffer buffer(*pager);
    std::ostream paged(&buffer);
    write(paged);
    // PagerBuffer hands nothing on when it is destroyed, so without this flush the last piece
    // would be lost.
    paged.flush();
  }
  endPager(*pager);
}
