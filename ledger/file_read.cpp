#include <filesystem>
#include <iterator>
#include <system_error>

#include "ledger/file_access.h"

FileProblem readFailure(const std::string& path) { return FileProblem{path, 0, "could not be read"}; }

InputFile openInputFile(const std::string& path) {
  InputFile result;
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
  result.stream.open(path, std::ios::binary);
  if (!result.stream) {
    result.problem = readFailure(path);
    return result;
  }
  result.stream.seekg(0, std::ios::end);
  result.size = result.stream.tellg();
  result.stream.seekg(0, std::ios::beg);
  if (result.size < 0) result.stream.clear();  // not a regular file: read it as a stream
  return result;
}

FileText readFileText(const std::string& path) {
  InputFile file = openInputFile(path);
  FileText result{{}, file.missing, std::move(file.problem)};
  if (file.missing || result.problem) return result;
  if (file.size >= 0) {
    result.text.resize(static_cast<std::size_t>(file.size));
    file.stream.read(result.text.data(), file.size);
    result.text.resize(static_cast<std::size_t>(file.stream.gcount()));
  } else {
    result.text.assign(std::istreambuf_iterator<char>(file.stream), std::istreambuf_iterator<char>());
  }
  if (file.stream.bad()) result.problem = readFailure(path);
  return result;
}
