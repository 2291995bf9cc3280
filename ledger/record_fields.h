#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_problem.h"
#include "files/file_read.h"
#include "ledger/number_text.h"
#include "ledger/record_sink.h"
#include "ledger/token_scanner.h"
#include "ledger/transaction_record.h"
#include "ledger/usual_records.h"
#include "ledger/word.h"
#include "text/quoted_word.h"

// What is wrong with a word that stands where an amount belongs: a number
// beyond single precision, large or small, is told as one.
inline std::string_view amountRefusal(const TokenScanner::Token& token) {
  if (!token.cut && isTooLargeAmount(token.text)) return " is too large";
  if (!token.cut && isTooSmallAmount(token.text)) return " is too small to keep";
  return " is not a number";
}

// Reads the fields of one record from a scanner, for the ledger reader, the
// monthly list reader and the exact reader of the report and the export.
// Each call either yields the field or records why the file is damaged, with
// the line where it was found.
class RecordFields {
 public:
  RecordFields(TokenScanner& scanner, const std::string& path) : scanner_(scanner), path_(path) {}

  // The record's number; nullopt at a clean end of the data or on damage.
  std::optional<std::int32_t> number() {
    const auto token = scanner_.next();
    if (!token) return std::nullopt;
    lastLine_ = token->line;
    const auto value = token->cut ? std::nullopt : parseWholeInteger(token->text);
    closed_ = value == 0;
    if (!value)
      damage(token->line,
             "the number " + quotedWord(token->text) +
                 (!token->cut && isTooLargeWholeInteger(token->text) ? " is too large" : " is not a whole number"));
    return value;
  }

  template <std::size_t Limit>
  std::optional<Word<Limit>> word(const char* name) {
    const auto token = field();
    if (!token) return std::nullopt;
    auto value = Word<Limit>::from(token->text);
    if (!value)
      damage(token->line, std::string("the ") + name + " " + quotedWord(token->text) + " is longer than " +
                              std::to_string(Limit) + " bytes");
    return value;
  }

  std::optional<char> character(const char* name) {
    const auto token = field();
    if (!token) return std::nullopt;
    if (token->text.size() != 1) {
      damage(token->line, std::string("the ") + name + " " + quotedWord(token->text) + " is longer than 1 byte");
      return std::nullopt;
    }
    return token->text.front();
  }

  std::optional<float> amount() {
    const auto read = amountField();
    if (!read) return std::nullopt;
    return read->value;
  }

  // The amount with its text as the file writes it, for readers that need
  // the exact decimal; accepted and refused exactly as amount() does. The
  // text lasts as long as the scanner's word does.
  struct AmountField {
    std::string_view text;
    float value = 0;
  };
  std::optional<AmountField> amountField() {
    const auto token = field();
    if (!token) return std::nullopt;
    const auto value = token->cut ? std::nullopt : parseWholeAmount(token->text);
    if (!value) {
      damage(token->line, "the amount " + quotedWord(token->text) + std::string(amountRefusal(*token)));
      return std::nullopt;
    }
    return AmountField{token->text, *value};
  }

  // One whole transaction record, read field by field into `record`, with
  // `amountText` its amount as the file writes it, which lasts as long as
  // the scanner's word does. False at a clean end of the data, on damage,
  // and at the end marker (a record numbered 0, whose fields must read as
  // well); `record` is then left part-filled.
  bool transaction(TransactionRecord& record, std::string_view& amountText) {
    const auto number = this->number();
    if (!number) return false;
    const auto date = word<8>("date");
    if (!date) return false;
    const auto type = word<9>("type");
    if (!type) return false;
    const auto who = word<4>("who-code");
    if (!who) return false;
    const auto amount = amountField();
    if (!amount || *number == 0) return false;
    record = {*number, *date, *type, *who, amount->value};
    amountText = amount->text;
    return true;
  }

  // Every transaction up to the end marker, into the sink
  // (ledger/record_sink.h), and then whether the file is whole
  // (requireWholeEnd). Runs of records in the usual layout are read
  // straight from the scanner's piece; anything else, and a record near the
  // end of a piece, through transaction(), which also explains damage.
  template <RecordSink Sink>
  void transactions(Sink& sink) {
    std::string_view amountText;
    while (true) {
      const usual_records::Run run = usual_records::readRun(scanner_.unscanned(), sink);
      scanner_.skip(run.length, run.lineEnds);
      if (run.length > 0) lastLine_ = scanner_.line();
      if (run.ended) {
        closed_ = true;
        break;
      }
      if (!transaction(sink.slot(), amountText)) {
        sink.leave();
        break;
      }
      sink.keep(amountText);
    }
    requireWholeEnd(ledgerEndMarker);
  }

  // Called when a reader has stopped, at damage, at the end of the data or
  // after the closing line (`closingLine`, as the program writes it): the
  // file is whole only when the closing line was read and nothing but
  // whitespace follows it. Without it the damage is on the file's last line
  // that holds text (line 1 when none does); text after it is damage on the
  // line where that text starts. The rest of the file is only scanned for
  // a word, piece by piece, never read as records.
  void requireWholeEnd(std::string_view closingLine) {
    if (problem_) return;
    if (!closed_) {
      while (!closingLine.empty() && isWordSeparator(closingLine.back())) closingLine.remove_suffix(1);
      damage(lastLine_, "the file ends without its closing line \"" + std::string(closingLine) + '"');
      problem_->ending = FileProblem::Ending::noClosingLine;
      return;
    }
    if (const auto after = scanner_.next()) {
      damage(after->line, "text follows the closing line");
      problem_->ending = FileProblem::Ending::textAfterClosingLine;
    }
  }

  std::optional<FileProblem> takeProblem() { return std::move(problem_); }

 private:
  std::optional<TokenScanner::Token> field() {
    auto token = scanner_.next();
    if (!token) {
      damage(lastLine_, "the file ends in the middle of a record");
      return std::nullopt;
    }
    lastLine_ = token->line;
    return token;
  }

  void damage(int line, std::string what) {
    if (!problem_) problem_ = FileProblem{path_, line, std::move(what)};
  }

  TokenScanner& scanner_;
  const std::string& path_;
  std::optional<FileProblem> problem_;
  int lastLine_ = 1;
  // Whether the last record number read was 0: the readers stop there, so
  // without damage it says that the closing line was read whole.
  bool closed_ = false;
};

// Reads a file of records piece by piece, so its whole text is never held:
// `read(scanner, fileSize)` gives the Load. A missing file is an empty Load;
// a file that cannot be read, or whose records do not fit in memory, gives
// an empty Load with the problem. A read that fails part-way is such a
// problem, never the end of the file.
template <typename Load, typename Read>
Load scanRecordFile(Disk& disk, const std::string& path, Read read) {
  InputFile file(disk, path);
  if (auto problem = file.problem()) return Load{{}, std::move(problem)};
  if (file.missing()) return Load{};
  try {
    // A size the system could not give reads in the largest pieces.
    TokenScanner scanner(file.stream(),
                         file.size() < 0 ? TokenScanner::largestPiece : static_cast<std::size_t>(file.size()));
    Load load = read(scanner, file.size());
    if (auto problem = file.problem()) return Load{{}, std::move(problem)};
    return load;
  } catch (const std::bad_alloc&) {
    return Load{{}, tooLargeToHold(path)};
  }
}
