#include "ledger/token_scanner.h"

#include <cstring>

namespace {

// Small enough to stay in the processor's cache while it is split into words.
constexpr std::size_t pieceSize = 256 * 1024;

}  // namespace

bool TokenScanner::readMore(std::size_t keepFrom) {
  if (source_ == nullptr || sourceDone_) return false;
  // What is kept already lies in the buffer: move it to the front.
  const std::size_t kept = text_.size() - keepFrom;
  if (kept > 0) std::memmove(buffer_.data(), text_.data() + keepFrom, kept);
  if (buffer_.size() < kept + pieceSize) buffer_.resize(kept + pieceSize);
  source_->read(buffer_.data() + kept, static_cast<std::streamsize>(pieceSize));
  const auto got = static_cast<std::size_t>(source_->gcount());
  if (got < pieceSize) sourceDone_ = true;
  text_ = std::string_view(buffer_.data(), kept + got);
  position_ = 0;
  return got > 0 || kept > 0;
}
