#include <gtest/gtest.h>

#include "ledger/data_files.h"

// The tests use the file layer as the program does: with the accounts' own
// data files handed to it before anything is replaced.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  useOwnFiles(accountDataFiles());
  return RUN_ALL_TESTS();
}
