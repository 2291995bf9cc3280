#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>

#include "ledger/file_read.h"

namespace {

// Only a plain file (or a link to one) is ever opened: a named pipe would
// keep the program waiting for a writer, and a device such as /dev/zero
// would never end. Anything else is in the way, like a folder.
std::optional<FileProblem> notAPlainFile(const std::string& path, std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular: return std::nullopt;
    case file_type::directory: return FileProblem{path, 0, "could not be read: it is a folder"};
    case file_type::fifo: return FileProblem{path, 0, "could not be read: it is a named pipe"};
    case file_type::block:
    case file_type::character: return FileProblem{path, 0, "could not be read: it is a device"};
    default: return FileProblem{path, 0, "could not be read: it is not a plain file"};
  }
}

}  // namespace

FileProblem readFailure(const std::string& path) { return FileProblem{path, 0, "could not be read"}; }

FileProblem tooLargeToHold(const std::string& path) {
  return FileProblem{path, 0, "could not be read: it is too large to hold in memory"};
}

InputFile openInputFile(const std::string& path) {
  InputFile result;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    result.missing = true;
    return result;
  }
  if (status.type() == std::filesystem::file_type::none) {
    result.problem = readFailure(path);
    return result;
  }
  if ((result.problem = notAPlainFile(path, status.type()))) return result;
  result.stream.open(path, std::ios::binary);
  if (!result.stream) {
    result.problem = readFailure(path);
    return result;
  }
  result.stream.seekg(0, std::ios::end);
  result.size = result.stream.tellg();
  result.stream.seekg(0, std::ios::beg);
  if (result.size < 0) result.stream.clear();  // no size known: read it as a stream
  return result;
}

FileText readFileText(const std::string& path) {
  InputFile file = openInputFile(path);
  FileText result{{}, file.missing, std::move(file.problem)};
  if (file.missing || result.problem) return result;
  // Held whole, a file this large would fill memory byte by byte first.
  constexpr std::streamoff largestWhole = 64 * 1024 * 1024;
  if (file.size > largestWhole) return FileText{{}, false, tooLargeToHold(path)};
  try {
    if (file.size >= 0) {
      result.text.resize(static_cast<std::size_t>(file.size));
      file.stream.read(result.text.data(), file.size);
      result.text.resize(static_cast<std::size_t>(file.stream.gcount()));
    } else {
      result.text.assign(std::istreambuf_iterator<char>(file.stream), std::istreambuf_iterator<char>());
    }
  } catch (const std::bad_alloc&) {
    return FileText{{}, false, tooLargeToHold(path)};
  }
  if (file.stream.bad()) result.problem = readFailure(path);
  return result;
}

FileText readFileStart(const std::string& path, std::size_t limit) {
  InputFile file = openInputFile(path);
  FileText result{{}, file.missing, std::move(file.problem)};
  if (file.missing || result.problem) return result;
  result.text.resize(limit);
  file.stream.read(result.text.data(), static_cast<std::streamsize>(limit));
  result.text.resize(static_cast<std::size_t>(file.stream.gcount()));
  if (file.stream.bad()) result.problem = readFailure(path);
  return result;
}
