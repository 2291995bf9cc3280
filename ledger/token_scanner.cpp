#include "ledger/token_scanner.h"

#include <cstring>

bool TokenScanner::readMore(std::size_t keepFrom) {
  if (source_ == nullptr || sourceDone_) return false;
  // What is kept already lies in the buffer: move it to the front.
  const std::size_t kept = text_.size() - keepFrom;
  if (kept > 0) std::memmove(buffer_.data(), text_.data() + keepFrom, kept);
  if (buffer_.size() < kept + pieceSize_) buffer_.resize(kept + pieceSize_);
  source_->read(buffer_.data() + kept, static_cast<std::streamsize>(pieceSize_));
  const auto got = static_cast<std::size_t>(source_->gcount());
  if (got < pieceSize_) sourceDone_ = true;
  text_ = std::string_view(buffer_.data(), kept + got);
  position_ = 0;
  return got > 0 || kept > 0;
}
