// Paths from outside in the program's messages: a link's target, named by
// whoever planted the link, is shown with its control characters escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/add_transaction.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

using ShownPaths = ScreenTest;

TEST_F(ShownPaths, ALinkTargetInAMessageIsEscaped) {
  folder.write("savings.txt", screens::emptyLedger);
  std::filesystem::create_symlink("\x1b]0;own\x07/\x1b[c/current.txt", "current.txt");
  type("bus t -5\n");

  addTransaction(console, host);

  EXPECT_EQ(out.str(), wrapMessage("current.txt is a link to \\x1b]0;own\\x07/\\x1b[c/current.txt, which is not "
                                   "there.\nNo transaction can be added until it is mended.\n"));
  EXPECT_EQ(folder.listing(), "current.txt\nsavings.txt\n");
}

}  // namespace
