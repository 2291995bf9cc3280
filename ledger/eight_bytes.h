#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight characters at a time, for the readers and writers of long files.

// The eight bytes at `p`, the first in the lowest bits.
inline std::uint64_t eightBytes(const char* p) {
  std::uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, p, 8);
  } else {
    for (int i = 7; i >= 0; --i) bytes = bytes << 8 | static_cast<unsigned char>(p[i]);
  }
  return bytes;
}

// Where the first space or control character among eight bytes is; 8 when
// there is none. Only the first mark is sure: a borrow may mark later bytes.
inline std::size_t firstSpaceOrControl(std::uint64_t bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  const std::uint64_t marks = (bytes - ones * 0x21) & ~bytes & ones * 0x80;
  return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}
