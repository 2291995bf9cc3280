/*
 * Refills the scanner's buffer from a stream, carrying a word split between two pieces to the
 * front so that it is scanned again whole. Since text_ views buffer_, each refill ends the life of
 * earlier words' text. Text given as a string has no source and is never refilled.
 */
#include "ledger/token_scanner.h"

#include <cstring>

bool TokenScanner::readMore(std::size_t keepFrom) {
  if (source_ == nullptr || sourceDone_) return false;
  // What is kept already lies in the buffer: move it to the front. It is
  // never more than the start of one word of at most longestWord characters.
  const std::size_t kept = text_.size() - keepFrom;
  // Lets a carriage return ending one piece and a line feed starting the next count as one line
  // end.
  if (!text_.empty()) beforePiece_ = text_.back();
  if (kept > 0) std::memmove(buffer_.data(), text_.data() + keepFrom, kept);
  if (buffer_.size() < kept + pieceSize_) buffer_.resize(kept + pieceSize_);
  source_->read(buffer_.data() + kept, static_cast<std::streamsize>(pieceSize_));
  const auto got = static_cast<std::size_t>(source_->gcount());
  countRead(std::string_view(buffer_.data() + kept, got));
  if (got < pieceSize_) sourceDone_ = true;
  text_ = std::string_view(buffer_.data(), kept + got);
  if (firstPiece_ && text_.starts_with(byteOrderMark)) text_.remove_prefix(byteOrderMark.size());
  firstPiece_ = false;
  position_ = 0;
  // Kept text counts even when nothing new was read: the last word is scanned once more, and the
  // next call returns false.
  return !text_.empty();
}

TokenScanner::Token TokenScanner::cutWord(std::size_t start, std::size_t scannedTo) {
  position_ = scannedTo;
  skippingWord_ = true;
  return Token{text_.substr(start, longestWord), line_, true};
}

void TokenScanner::skipRestOfWord() {
  skippingWord_ = false;
  while (true) {
    while (position_ < text_.size() && !isWordSeparator(text_[position_])) ++position_;
    // Keeps nothing of the skipped piece, so the buffer does not grow with the word.
    if (position_ < text_.size() || !readMore(text_.size())) return;
  }
}

void TokenScanner::countRead(std::string_view piece) {
  bytesRead_ += piece.size();
  if (checksum_ != nullptr) checksum_->add(piece);
}

void TokenScanner::readRest() {
  if (source_ == nullptr) return;
  // Dropped first, because the reads below overwrite the buffer it views.
  text_ = {};
  position_ = 0;
  if (buffer_.size() < pieceSize_) buffer_.resize(pieceSize_);
  while (!sourceDone_) {
    source_->read(buffer_.data(), static_cast<std::streamsize>(pieceSize_));
    const auto got = static_cast<std::size_t>(source_->gcount());
    countRead(std::string_view(buffer_.data(), got));
    if (got < pieceSize_) sourceDone_ = true;
  }
}
