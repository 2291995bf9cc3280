#include <gtest/gtest.h>

// Each test builds the Disk (files/disk.h) or Host (host/host.h) it runs
// on: accountsDisk() gives one that knows the accounts' own data files, as
// the program's does.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
