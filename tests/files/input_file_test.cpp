#include <gtest/gtest.h>

#include <string>

#include "files/file_read.h"
#include "support/storage_fixture.h"

namespace {

using InputFileTest = StorageTest;

// Bytes that differ from one position to the next, so that a piece read
// twice or skipped shows.
std::string numberedBytes(std::size_t count) {
  std::string text(count, '\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return text;
}

// A long read after a few bytes were taken one by one first hands over the
// bytes already buffered, then the rest straight from the file, each once.
TEST_F(InputFileTest, ALongReadAfterBufferedBytesGivesEachByteOnce) {
  const std::string text = numberedBytes(20000);
  folder.write("long.txt", text);
  InputFile file(host.disk, pathOf("long.txt"));
  std::string read(3, '\0');
  for (char& c : read) c = static_cast<char>(file.stream().get());
  std::string rest(text.size() - read.size(), '\0');
  file.stream().read(rest.data(), static_cast<std::streamsize>(rest.size()));
  EXPECT_EQ(file.stream().gcount(), static_cast<std::streamsize>(rest.size()));
  EXPECT_EQ(read + rest, text);
  EXPECT_FALSE(file.problem());
}

// Reads of every size in turn, mixed with single bytes, give the file back.
TEST_F(InputFileTest, MixedReadsGiveTheWholeFileInOrder) {
  const std::string text = numberedBytes(50000);
  folder.write("mixed.txt", text);
  InputFile file(host.disk, pathOf("mixed.txt"));
  std::string read;
  for (std::size_t size = 1; read.size() < text.size(); size = size * 3 + 1) {
    read += static_cast<char>(file.stream().get());
    std::string piece(size, '\0');
    file.stream().read(piece.data(), static_cast<std::streamsize>(size));
    read.append(piece, 0, static_cast<std::size_t>(file.stream().gcount()));
  }
  EXPECT_EQ(read, text.substr(0, read.size()));
  EXPECT_EQ(read.size(), text.size());
}

}  // namespace
