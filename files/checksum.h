#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// XXH64 (seed 0), the 64-bit xxHash: a well-known checksum of file contents
// that runs at about memory speed and that anyone can check with
// `xxhsum -H64`. Text can be handed over in pieces of any size; the result
// is the same as for the whole text at once.
class Checksum {
 public:
  void add(std::string_view piece);
  std::uint64_t value() const;

 private:
  void addStripe(const unsigned char* stripe);

  std::array<std::uint64_t, 4> lanes_{};
  std::array<unsigned char, 32> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalSize_ = 0;
  bool started_ = false;
};

// The checksum of a whole text at once.
std::uint64_t checksumOf(std::string_view text);

// 16 lower-case hexadecimal digits, as xxhsum prints them.
std::string checksumText(std::uint64_t checksum);
