/*
 * Turns the record of changes into checksummed text and back, and uses it in two directions. Going
 * forward, recordedChange wraps the new text of each recorded file so that a Watched compares it
 * with the old text while it is written, then adds the record as the last file, its text made from
 * those comparisons only when it is asked for. Going back, planUndo takes the newest change off
 * the record and checks its files against the bytes it left; takeBack then writes kept lines,
 * restored lines and the shorter record as one replacement.
 */
#include "files/change_history.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "files/checksum.h"
#include "files/file_read.h"
#include "files/own_files.h"
#include "files/pending_list.h"
#include "files/platform.h"
#include "files/replace_names.h"

namespace {

constexpr std::string_view historyHeader = "accounts.history 1";
constexpr std::string_view changeWord = "change ";
constexpr std::string_view fileWord = "file ";
constexpr std::string_view restoredMark = "| ";
constexpr std::string_view checksumWord = "checksum ";

std::size_t lineEndsIn(std::string_view text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); }

// How many bytes at the start of both texts agree: compared a block at a
// time, since a rewrite mostly writes again what was there.
std::size_t agreeingBytes(std::string_view a, std::string_view b) {
  constexpr std::size_t block = 4096;
  const std::size_t length = std::min(a.size(), b.size());
  // Whole blocks are skipped while they agree; the byte loop then finds the exact place in the
  // first block that differs, or covers a tail shorter than a block. Texts of 5000 bytes that part
  // at byte 4500 take one block and 404 single steps.
  std::size_t same = 0;
  while (same + block <= length && std::memcmp(a.data() + same, b.data() + same, block) == 0) same += block;
  while (same < length && a[same] == b[same]) ++same;
  return same;
}

// The lines of a text, the last one counted even without its line end.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  // "a\nb" gives two lines, and "a" and "a\n" both give one, so the result does not tell whether
  // the last line had its line end.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// The text with the platform's line ends read back as the program writes
// them; on a system whose text files end lines with a line feed alone, the
// text itself.
void withProgramLineEnds(std::string& text) {
  std::string converted;
  // A lone line feed serves as a probe: when it comes back unchanged, the platform needs no
  // conversion and the text is not copied.
  if (withPlatformLineEnds("\n", converted) == "\n") return;
  text = withPlainLineEnds(text);
}

// Two spaces in a row give an empty word, but a single space at the end gives none, so
// fileChangeOf cannot rely on the word count alone.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  }
  return words;
}

// "file NAME KEPT RESTORED WRITTEN SIZE CHECKSUM", without its line end.
std::string fileLine(const FileChange& file, std::size_t restored) {
  return std::string(fileWord) + file.name + ' ' + std::to_string(file.kept) + ' ' + std::to_string(restored) + ' ' +
         std::to_string(file.written) + ' ' + std::to_string(file.after.size) + ' ' + checksumText(file.after.checksum);
}

// A file's line, every number as the program writes it.
std::optional<FileChange> fileChangeOf(std::string_view line, std::size_t& restored) {
  constexpr std::size_t checksumDigits = 16;
  const std::vector<std::string_view> words = wordsOf(line.substr(fileWord.size()));
  // The name is one word, so a name with a space in it makes the count wrong and the line is
  // refused.
  if (words.size() != 6 || words[0].empty() || words[5].size() != checksumDigits) return std::nullopt;
  // The first four are decimal: kept, restored, written and size. The fifth is the checksum, in
  // hexadecimal.
  std::optional<std::uint64_t> numbers[5];
  for (int i = 0; i < 4; ++i) numbers[i] = numberIn(words[1 + i], 10);
  numbers[4] = numberIn(words[5], 16);
  if (!std::ranges::all_of(numbers, [](const auto& number) { return number.has_value(); })) return std::nullopt;
  FileChange file;
  file.name = std::string(words[0]);
  file.kept = *numbers[0];
  restored = *numbers[1];
  file.written = *numbers[2];
  file.after = {*numbers[3], *numbers[4]};
  // Writing the line again and comparing refuses other spellings of the same values, such as "02"
  // for 2, upper-case checksum digits or a space at the end.
  if (fileLine(file, restored) != line) return std::nullopt;
  return file;
}

// What stands for the record's text after the checksum is taken off, or why
// not: the checksum line is its last.
std::optional<std::string_view> checkedBody(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  // The search starts before the final line end, to find the one that closes the line above. For a
  // text that is a single line feed, size() - 2 wraps round, the search finds that same line feed,
  // and the empty line left over fails the prefix check below.
  const std::size_t last = text.rfind('\n', text.size() - 2);
  const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
  const std::string_view line = text.substr(start, text.size() - 1 - start);
  if (!line.starts_with(checksumWord)) return std::nullopt;
  const auto checksum = numberIn(line.substr(checksumWord.size()), 16);
  const std::string_view body = text.substr(0, start);
  // The body keeps the line end before the checksum line, just as changeHistoryText had it when it
  // took the checksum. The whole line is compared, not only the number, so its spelling is fixed
  // too.
  if (!checksum || line != std::string(checksumWord) + checksumText(checksumOf(body))) return std::nullopt;
  return body;
}

std::optional<ChangeHistory> historyOf(std::string_view text) {
  const auto body = checkedBody(text);
  if (!body) return std::nullopt;
  const std::vector<std::string> lines = linesOf(*body);
  if (lines.empty() || lines[0] != historyHeader) return std::nullopt;
  ChangeHistory history;
  // The index moves inside the body, because a file line also uses up the restored lines that
  // follow it.
  for (std::size_t i = 1; i < lines.size();) {
    const std::string_view line = lines[i++];
    if (line.starts_with(changeWord)) {
      history.push_back({std::string(line.substr(changeWord.size())), {}});
      continue;
    }
    std::size_t restored = 0;
    std::optional<FileChange> file;
    // A file line needs a change line before it, since it is added to the newest entry of the
    // history.
    if (history.empty() || !line.starts_with(fileWord) || !(file = fileChangeOf(line, restored))) return std::nullopt;
    // The count from the file line says how many marked lines belong to it. A count larger than
    // the lines left ends in a refusal, not in a read past the end.
    for (; restored > 0; --restored, ++i) {
      if (i >= lines.size() || !lines[i].starts_with(restoredMark)) return std::nullopt;
      file->restored.push_back(lines[i].substr(restoredMark.size()));
    }
    history.back().files.push_back(std::move(*file));
  }
  return history;
}

}  // namespace

// Nothing is escaped: a line feed in `what` would be read back as a line of its own, and a space
// in a file's name as the start of another word.
std::string changeHistoryText(const ChangeHistory& history) {
  std::string text = std::string(historyHeader) + '\n';
  for (const RecordedChange& change : history) {
    text += std::string(changeWord) + change.what + '\n';
    for (const FileChange& file : change.files) {
      text += fileLine(file, file.restored.size()) + '\n';
      for (const std::string& line : file.restored) text += std::string(restoredMark) + line + '\n';
    }
  }
  return text + std::string(checksumWord) + checksumText(checksumOf(text)) + '\n';
}

FileResult<LinesRead> readLines(Disk& disk, const std::string& path) {
  InputFile file(disk, path);
  LinesRead read;
  if (file.missing()) {
    read.missing = true;
    return read;
  }
  if (auto problem = file.problem()) return *std::move(problem);
  if (file.size() > 0) read.text.reserve(static_cast<std::size_t>(file.size()));
  constexpr std::size_t blockSize = 256 * 1024;
  std::vector<char> block(blockSize);
  Checksum checksum;
  std::istream& stream = file.stream();
  // The last read usually comes up short and ends the loop, so gcount, not the block size, tells
  // how much arrived. A read error ends the loop in the same way, which is why the problem is
  // asked for again afterwards.
  while (stream) {
    stream.read(block.data(), blockSize);
    const std::string_view got(block.data(), static_cast<std::size_t>(stream.gcount()));
    checksum.add(got);
    read.text += got;
  }
  if (auto problem = file.problem()) return *std::move(problem);
  // Size and checksum must be taken before the line ends are converted: they describe the bytes on
  // disk, which fileToRestore later compares with those the change left.
  read.bytes = {read.text.size(), checksum.value()};
  withProgramLineEnds(read.text);
  return read;
}

FileResult<ChangeHistory> readChangeHistory(Disk& disk, const std::string& path) {
  FileResult<LinesRead> read = readLines(disk, path);
  if (read.failed()) return read.problem();
  // Only a missing file counts as an empty record. A file that exists with no bytes in it fails
  // checkedBody and is reported as damaged.
  if (read.value().missing) return ChangeHistory{};
  auto history = historyOf(read.value().text);
  if (!history)
    return FileProblem{path, 0,
                       "is damaged: it is not the record of changes the program wrote (its checksum or its "
                       "layout does not agree)"};
  return *std::move(history);
}

// One file's new text compared, as it is written, with the text it replaces:
// where the two part, how many lines follow there, and the bytes written.
struct RecordingChange::Watched {
  std::string old;
  std::string name;
  std::size_t matched = 0;     // bytes of the new text that agree with the old one so far
  bool parted = false;         // whether they no longer agree
  std::size_t lineStart = 0;   // where the line after the last agreeing line end starts
  std::size_t kept = 0;        // the agreeing lines
  std::size_t linesAfter = 0;  // line ends written after the parting
  std::uint64_t newSize = 0;   // the new text's length, as the program writes it
  char lastByte = '\n';
  Checksum checksum;
  std::uint64_t size = 0;  // the bytes written, as the platform writes them

  // Keeps two measures apart: checksum and size follow the bytes as the platform writes them,
  // while the comparison, newSize and the line counts follow the program's own text, the form in
  // which the old text was read.
  void watch(std::string_view piece) {
    std::string converted;
    const std::string_view bytes = withPlatformLineEnds(piece, converted);
    checksum.add(bytes);
    size += bytes.size();
    newSize += piece.size();
    if (!piece.empty()) lastByte = piece.back();
    if (parted) {
      linesAfter += lineEndsIn(piece);
      return;
    }
    const std::size_t agree = agreeingBytes(piece, std::string_view(old).substr(matched));
    const std::string_view same = piece.substr(0, agree);
    kept += lineEndsIn(same);
    // A parting in the middle of a line makes that whole line a changed one. With old "a\nb\nc\n"
    // and new "a\nbx\nc\n", three bytes agree, but kept is 1 and lineStart is 2; "b" and "c" are
    // restored and two lines count as written.
    if (const std::size_t end = same.rfind('\n'); end != std::string_view::npos) lineStart = matched + end + 1;
    matched += agree;
    // Not parted yet: the next piece goes on at `matched` in the old text, or the new text ends
    // here as a beginning of the old one.
    if (agree == piece.size()) return;
    parted = true;
    linesAfter += lineEndsIn(piece.substr(agree));
  }

  FileChange change() const {
    FileChange file;
    file.name = name;
    file.kept = kept;
    // Everything in the old text from lineStart on is recorded; no common ending is looked for. A
    // change in the first line therefore records the whole old file, while lines added after a
    // final line end record none.
    file.restored = linesOf(std::string_view(old).substr(lineStart));
    // A last line without a line end is counted here, even when the texts never parted: old
    // "a\nbc\n" cut to "a\nb" has no line ends after the parting, yet writes one line, "b", in
    // place of "bc".
    file.written = linesAfter + (newSize > lineStart && lastByte != '\n' ? 1 : 0);
    file.after = {size, checksum.value()};
    return file;
  }
};

// Defined here, where Watched is complete, because destroying the unique_ptrs to it needs the full
// type.
RecordingChange::RecordingChange() = default;
RecordingChange::~RecordingChange() = default;

namespace {

bool isRecorded(const Disk& disk, const std::string& path) {
  const OwnFile* own = ownFileNamed(disk.ownFiles, nameOf(path));
  return own != nullptr && own->emptyForm.has_value();
}

// The files' new texts watched as they are written.
ChangeResult watchRecordedFiles(Disk& disk, RecordingChange& recording) {
  for (PiecewiseReplacement& file : recording.files) {
    if (!isRecorded(disk, file.path)) continue;
    // Checked before the old text is read, so a path that cannot be replaced is refused without
    // being opened for its lines.
    if (ChangeResult fit = unfitToReplace(disk, file.path, fileBehind(disk, file.path)); fit.failed()) return fit;
    FileResult<LinesRead> old = readLines(disk, file.path);
    if (old.failed()) return old.problem();
    auto watched = std::make_unique<RecordingChange::Watched>();
    watched->name = nameOf(file.path);
    // A missing file is compared as if it held its empty form, so taking the change back writes
    // that form and does not remove the file. The lookup cannot fail here, as isRecorded has just
    // found the same name.
    watched->old =
        old.value().missing ? *ownFileNamed(disk.ownFiles, watched->name)->emptyForm : std::move(old.value().text);
    // The raw pointer stays good when recording.watched grows, since only the unique_ptrs move.
    // The wrapped text may be asked for just once: a second pass would add to the same counts and
    // checksum.
    file.text = [inner = std::move(file.text),
                 seen = watched.get()](const std::function<void(std::string_view)>& write) {
      inner([&](std::string_view piece) {
        seen->watch(piece);
        write(piece);
      });
    };
    recording.watched.push_back(std::move(watched));
  }
  return {};
}

}  // namespace

bool recordsChange(const Disk& disk, std::span<const PiecewiseReplacement> files) {
  // A change that writes the record itself is left out, which keeps takeBack's own replacement
  // from being recorded as a new change.
  if (disk.changeHistoryName.empty()) return false;
  const bool writesRecord = std::ranges::any_of(
      files, [&](const PiecewiseReplacement& file) { return nameOf(file.path) == disk.changeHistoryName; });
  return !writesRecord &&
         std::ranges::any_of(files, [&](const PiecewiseReplacement& file) { return isRecorded(disk, file.path); });
}

ChangeResult recordedChange(Disk& disk, std::span<const PiecewiseReplacement> files, std::string_view what,
                            RecordingChange& recording) {
  // Filled before the check, so the caller can use recording.files whether or not the change is
  // recorded.
  recording.files.assign(files.begin(), files.end());
  if (!recordsChange(disk, files)) return {};
  // The folder of the first file decides where the record lies, and only names are stored in it,
  // so the files of one change are expected to share that folder.
  const std::string path = pathIn(folderOf(files.front().path), disk.changeHistoryName);
  FileResult<ChangeHistory> history = readChangeHistory(disk, path);
  if (history.failed()) return history.problem();
  recording.history = std::move(history.value());
  if (ChangeResult watched = watchRecordedFiles(disk, recording); watched.failed()) return watched;
  // Written last, once every recorded file's new text has been seen.
  recording.files.push_back(
      {path, [&recording, what = std::string(what)](const std::function<void(std::string_view)>& write) {
         // Works on a copy, so recording.history stays as it was read. The counts from change()
         // are final only once the other texts have been written, so this entry has to stay behind
         // them in the list.
         ChangeHistory history = recording.history;
         RecordedChange change{what, {}};
         for (const auto& watched : recording.watched) change.files.push_back(watched->change());
         history.push_back(std::move(change));
         // With 25 changes already recorded, the new one makes 26 and the single oldest is erased.
         if (history.size() > keptChanges)
           history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keptChanges));
         write(changeHistoryText(history));
       }});
  return {};
}

namespace {

// Where the line after the first `lines` ones starts, if the text has them.
std::optional<std::size_t> endOfLines(std::string_view text, std::size_t lines) {
  std::size_t at = 0;
  // Only lines closed by a line feed count, which fits `kept`, itself a count of line ends: two
  // lines asked of "a\nb" give nothing, and zero lines give position 0.
  for (; lines > 0; --lines) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
  return at;
}

FileProblem changedSince(const std::string& path) {
  return FileProblem{path, 0, "was changed since the last change the program made to it"};
}

FileResult<FileToRestore> fileToRestore(Disk& disk, const std::string& folder, const FileChange& change) {
  const std::string path = pathIn(folder, change.name);
  FileResult<LinesRead> read = readLines(disk, path);
  if (read.failed()) return read.problem();
  // Size and checksum cover the whole file, so an edit within the kept lines stops the undo as
  // well.
  if (read.value().missing || read.value().bytes != change.after) return changedSince(path);
  FileToRestore file{path, std::move(read.value().text), 0, {}, change.restored};
  const auto kept = endOfLines(file.now, change.kept);
  if (!kept) return changedSince(path);
  file.keptBytes = *kept;
  file.taken = linesOf(std::string_view(file.now).substr(*kept));
  // The line counts are checked even though the bytes agree, so that a record whose numbers do not
  // fit the file is not used to cut it.
  if (file.taken.size() != change.written) return changedSince(path);
  return file;
}

}  // namespace

FileResult<UndoPlan> planUndo(Disk& disk, const std::string& folder) {
  FileResult<ChangeHistory> history = readChangeHistory(disk, pathIn(folder, disk.changeHistoryName));
  if (history.failed()) return history.problem();
  UndoPlan plan;
  plan.left = std::move(history.value());
  if (plan.left.empty()) return plan;
  plan.change = std::move(plan.left.back());
  plan.left.pop_back();
  // The first file that fails ends the planning, so a plan is never returned for only some of the
  // change's files.
  for (const FileChange& change : plan.change->files) {
    FileResult<FileToRestore> file = fileToRestore(disk, folder, change);
    if (file.failed()) return file.problem();
    plan.files.push_back(std::move(file.value()));
  }
  return plan;
}

ChangeResult takeBack(Disk& disk, const UndoPlan& plan, const std::string& folder) {
  std::vector<PiecewiseReplacement> files;
  // Sized in advance because the text callbacks hold references to its elements, which a growing
  // vector would move.
  std::vector<std::string> restored(plan.files.size());
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const FileToRestore& file = plan.files[i];
    for (const std::string& line : file.restored) restored[i] += line + '\n';
    files.push_back({file.path, [&file, &back = restored[i]](const std::function<void(std::string_view)>& write) {
                       write(std::string_view(file.now).substr(0, file.keptBytes));
                       write(back);
                     }});
  }
  // Must live until the replacement returns, as wholeText does not keep the text itself alive. The
  // callbacks above likewise lean on `plan` and `restored`.
  const std::string history = changeHistoryText(plan.left);
  files.push_back({pathIn(folder, disk.changeHistoryName), wholeText(history)});
  return replaceFilesPiecewise(disk, files);
}
