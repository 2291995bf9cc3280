#include "export/output_pieces.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// An output several pieces long reaches the stream whole and once: each
// piece is written when it fills and then started afresh.
TEST(OutputPieces, AnOutputOfSeveralPiecesIsWrittenWholeAndOnce) {
  std::ostringstream out;
  std::string expected;
  OutputPieces pieces(out);
  for (int line = 0; line < 100000; ++line) {
    const std::string text = "line " + std::to_string(line) + " of an export longer than a piece\n";
    pieces.text() += text;
    expected += text;
    pieces.written();
    // Never more than was given, at any moment.
    ASSERT_LE(static_cast<std::size_t>(out.tellp()), expected.size());
  }
  ASSERT_GT(expected.size(), std::size_t{3} << 20);
  ASSERT_TRUE(pieces.finish());
  EXPECT_EQ(out.str().size(), expected.size());
  EXPECT_TRUE(out.str() == expected);
}

}  // namespace
