/*
 * Computes XXH64 over text that arrives in pieces. add() cuts the text into 32-byte stripes,
 * whatever the piece borders, and holds an unfinished stripe in pending_; addStripe mixes each
 * full one into four running lanes. value() folds lanes, total length and pending bytes together
 * without changing any of them, so it can be asked for midway and more text added afterwards.
 */
#include "files/checksum.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;
constexpr std::size_t stripeSize = 32;

// Little-endian reads, whatever the machine's byte order.
std::uint64_t read64(const unsigned char* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::uint32_t read32(const unsigned char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
  lane += input * prime2;
  return std::rotl(lane, 31) * prime1;
}

std::uint64_t mergeLane(std::uint64_t hash, std::uint64_t lane) {
  hash ^= round(0, lane);
  return hash * prime1 + prime4;
}

std::uint64_t avalanche(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= prime2;
  hash ^= hash >> 29;
  hash *= prime3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace

void Checksum::addStripe(const unsigned char* stripe) {
  // The lanes get their starting values with the first full stripe; started_ also tells value()
  // whether they hold anything.
  if (!started_) {
    lanes_ = {prime1 + prime2, prime2, 0, 0 - prime1};
    started_ = true;
  }
  for (std::size_t lane = 0; lane < 4; ++lane) lanes_[lane] = round(lanes_[lane], read64(stripe + lane * 8));
}

void Checksum::add(std::string_view piece) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
  std::size_t size = piece.size();
  totalSize_ += size;
  // An unfinished stripe is filled first, to keep the text in order. With 20 bytes pending, a
  // piece of 30 gives 12 to complete the stripe, and the other 18 become pending.
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(size, stripeSize - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes, taken);
    pendingSize_ += taken;
    bytes += taken;
    size -= taken;
    if (pendingSize_ < stripeSize) return;
    addStripe(pending_.data());
    pendingSize_ = 0;
  }
  for (; size >= stripeSize; bytes += stripeSize, size -= stripeSize) addStripe(bytes);
  if (size > 0) std::memcpy(pending_.data(), bytes, size);
  pendingSize_ = size;
}

std::uint64_t Checksum::value() const {
  std::uint64_t hash = prime5;
  // A text shorter than 32 bytes never filled the lanes, so its hash starts from prime5 alone.
  if (started_) {
    hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) hash = mergeLane(hash, lane);
  }
  hash += totalSize_;
  const unsigned char* rest = pending_.data();
  std::size_t size = pendingSize_;
  // The tail, at most 31 bytes, goes in by eights, then one four, then single bytes: 15 bytes take
  // one step of 8, one of 4 and three of 1.
  for (; size >= 8; rest += 8, size -= 8) hash = std::rotl(hash ^ round(0, read64(rest)), 27) * prime1 + prime4;
  if (size >= 4) {
    hash = std::rotl(hash ^ (read32(rest) * prime1), 23) * prime2 + prime3;
    rest += 4;
    size -= 4;
  }
  for (; size > 0; ++rest, --size) hash = std::rotl(hash ^ (*rest * prime5), 11) * prime1;
  return avalanche(hash);
}

std::uint64_t checksumOf(std::string_view text) {
  Checksum checksum;
  checksum.add(text);
  return checksum.value();
}

std::string checksumText(std::uint64_t checksum) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Filled from the right, so a small value keeps its leading zeros and the length stays 16, as
  // fileChangeOf requires.
  for (int i = 15; i >= 0; --i, checksum >>= 4) text[static_cast<std::size_t>(i)] = digits[checksum & 0xF];
  return text;
}
