/*
 * Takes the place of a stream's buffer and passes each write straight on, keeping only the first
 * failure. It holds no text itself, so single characters arrive through overflow and runs of text
 * through xsputn.
 */
#include "terminal/output_watch.h"

#include "files/system_message.h"

OutputWatch::OutputWatch(std::ostream& out) : out_(out), inner_(out.rdbuf(this)) {}

// Setting a buffer clears the stream's error state, so flushed has to be asked before this.
OutputWatch::~OutputWatch() { out_.rdbuf(inner_); }

StepResult OutputWatch::flushed() {
  out_.flush();
  if (!failure_ && !out_) failure_ = "the output stream failed";
  return failure_;
}

void OutputWatch::note() {
  if (!failure_) failure_ = lastFailure();
}

OutputWatch::int_type OutputWatch::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::eq_int_type(inner_->sputc(traits_type::to_char_type(c)), traits_type::eof())) {
    note();
    return traits_type::eof();
  }
  return c;
}

std::streamsize OutputWatch::xsputn(const char* text, std::streamsize count) {
  const std::streamsize written = inner_->sputn(text, count);
  if (written < count) note();
  return written;
}

int OutputWatch::sync() {
  if (inner_->pubsync() == 0) return 0;
  note();
  return -1;
}
