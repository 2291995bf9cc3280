// The checksum that a waiting change records for each new file: XXH64,
// checked against the values `xxhsum -H64` prints.
#include "files/checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct KnownChecksum {
  std::string text;
  std::string_view expected;
};

// The 31 and 32 byte texts stand on either side of the 32-byte stripe that XXH64 takes in at a
// time: the first is hashed wholly as a remainder, the second as one full stripe.
const KnownChecksum knownChecksums[] = {
    {"", "ef46db3751d8e999"},
    {"a", "d24ec4f1a98c6e5b"},
    {"abc", "44bc2cf5ad770999"},
    {std::string(31, 'x'), "60dd0d01083b99f0"},
    {std::string(32, 'y'), "64da1f1d3495ce66"},
};

// Five copies of a 44-byte phrase make 220 bytes: six full stripes and 28 bytes over.
std::string foxes() {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "The quick brown fox jumps over the lazy dog ";
  return text;
}

TEST(Checksum, MatchesXxhsumOnShortAndStripeSizedTexts) {
  for (const KnownChecksum& known : knownChecksums)
    EXPECT_EQ(checksumText(checksumOf(known.text)), known.expected) << known.text.size() << " bytes";
  EXPECT_EQ(checksumText(checksumOf(foxes())), "d6d932a349d7eabc");
}

TEST(Checksum, GivesTheSameValueWhateverPiecesTheTextComesIn) {
  const std::string text = foxes();
  for (std::size_t pieceSize : {1u, 3u, 7u, 31u, 32u, 33u, 64u, 200u}) {
    Checksum checksum;
    // substr cuts the last piece short, so pieces of 200 come as 200 and then 20 bytes.
    for (std::size_t start = 0; start < text.size(); start += pieceSize)
      checksum.add(std::string_view(text).substr(start, pieceSize));
    EXPECT_EQ(checksum.value(), checksumOf(text)) << "pieces of " << pieceSize;
  }
}

TEST(Checksum, ChangesWithOneByte) {
  std::string text = foxes();
  const std::uint64_t before = checksumOf(text);
  // Index 100 is the 'o' of "brown" in the third copy, so this does change the text.
  text[100] = 'X';
  EXPECT_NE(checksumOf(text), before);
}

}  // namespace
