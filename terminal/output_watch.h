#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "files/step_result.h"

// Stands between a stream and its buffer while it lives and notes the
// system's reason the first time a write or a flush through it fails, taken
// at once, before anything else can change it: a stream only says that it
// failed, never why.
class OutputWatch : public std::streambuf {
 public:
  explicit OutputWatch(std::ostream& out);
  ~OutputWatch() override;
  OutputWatch(const OutputWatch&) = delete;
  OutputWatch& operator=(const OutputWatch&) = delete;

  // Flushes the stream: done, or failed with why a write or a flush failed.
  StepResult flushed();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void note();

  std::ostream& out_;
  std::streambuf* inner_;
  std::optional<std::string> failure_;
};
