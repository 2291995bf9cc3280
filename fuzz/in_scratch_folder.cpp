// The targets that run screens or write files run in a folder of their own,
// in memory where there is one, so the screens' own files never meet the
// user's. The folder is made once, before the first input, and removed when
// the target ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_checks.h"

namespace {

std::filesystem::path scratchFolder;

void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path shared = "/dev/shm";
  std::error_code error;
  const auto base = std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path();
  std::string pattern = (base / "accounts-fuzz-XXXXXX").string();
  fuzz::require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  scratchFolder = pattern;
  std::atexit(removeScratchFolder);
  std::filesystem::current_path(pattern);
  return 0;
}
