#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ledger/file_access.h"

FileText readFileText(const std::string& path) {
  FileText result;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    result.missing = true;
    return result;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    result.problem = FileProblem{path, 0, "could not be read: it is a folder"};
    return result;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.problem = FileProblem{path, 0, "could not be read"};
    return result;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size >= 0) {
    result.text.resize(static_cast<std::size_t>(size));
    file.read(result.text.data(), size);
    result.text.resize(static_cast<std::size_t>(file.gcount()));
  } else {  // not a regular file: read it as a stream
    file.clear();
    result.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (file.bad()) result.problem = FileProblem{path, 0, "could not be read"};
  return result;
}
