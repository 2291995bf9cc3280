#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "files/file_handle.h"
#include "files/file_problem.h"

// Failing is not missing: only a name with no entry at all (not even a link
// that leads nowhere, see name_entry.h) makes a file missing. Anything
// else that goes wrong (a status that cannot be read, an open or a read that
// the system refuses) is a problem, reported with the system's reason, and
// a read that fails part-way is never taken for the end of the file.
struct FileText {
  std::string text;
  bool missing = false;                // no such file: callers treat it as empty
  std::optional<FileProblem> problem;  // it exists but could not be read
};

// Reads a whole file in one go, for files that are never long: one of more
// than 64 MiB is refused as too large to hold. Only a plain file, or a link
// to one, is read: a folder, a named pipe, a device or anything else is a
// problem, never opened.
FileText readFileText(Disk& disk, const std::string& path);
// Reads at most the first `limit` bytes of a file, for files that are only
// ever a few bytes long: a huge one never fills memory.
FileText readFileStart(Disk& disk, const std::string& path, std::size_t limit);

// A file opened for reading piece by piece, for files too long to hold whole,
// through the system's own calls, so that a read that fails is told from the
// end of the file. Only a plain file, or a file a link leads to, is opened,
// as readFileText says; what was opened is looked at again before it is read.
class InputFile {
 public:
  InputFile(Disk& disk, const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Ends early, like the end of the file, when a read fails: check problem()
  // after reading.
  std::istream& stream() { return stream_; }
  std::streamoff size() const { return size_; }
  bool missing() const { return missing_; }
  // Why the file could not be opened, or why a read of it failed.
  std::optional<FileProblem> problem() const;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(InputFile& file) : file_(file) {}

   protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* into, std::streamsize count) override;

   private:
    InputFile& file_;
    char piece_[4096];
  };

  // Reads up to `count` bytes; 0 at the end of the file or when a read failed.
  std::size_t readSome(char* into, std::size_t count);
  // Following the name found nothing: missing, or a link that leads nowhere.
  void takeMissingName();

  Disk& disk_;
  std::string path_;
  FileHandle file_ = noFile;
  std::streamoff size_ = -1;
  bool missing_ = false;
  std::optional<FileProblem> problem_;
  Buffer buffer_{*this};
  std::istream stream_{&buffer_};
};

// Why a file was refused: what it holds would not fit in memory.
FileProblem tooLargeToHold(const std::string& path);

// The text with each CR before a line feed taken out: a file the program
// wrote with CR LF line ends read back as the text it wrote.
std::string withPlainLineEnds(std::string_view text);
