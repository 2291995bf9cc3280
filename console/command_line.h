#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "host/host.h"
#include "terminal/output_kind.h"

// A command that only reads the files, such as `accounts report`: it takes
// the disk alone.
using ReadingCommand = int (*)(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out,
                               std::ostream& err, const OutputKind& outKind);

// A word on the command line that runs a task of its own instead of the menu
// (such as `accounts report`). Its run gets the host (the disk and today's
// date), the arguments after the word, the streams and what its output
// stream is, and returns the exit status.
struct Subcommand {
  std::string_view name;
  int (*run)(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
             const OutputKind& outKind);
  std::string_view summary;  // what it does, for the usage: a few words
  // Whether its status 0 means that it changed files. Such a command ends
  // with 1 itself when an answer that changes nothing (its usage, a
  // listing) could not be written, so that 0 after a failed output still
  // says that the change is made.
  bool changesFiles = false;
};

// What the command line asks for. Without arguments: nothing, and the caller
// starts the program. --help (or -h) and --version answer on `out` with
// status 0; a subcommand's name runs it; anything else is refused on `err`,
// with the usage, with status 2. --help, --version and a refusal touch no
// file; a subcommand reads the files it reports on. `outKind` says what
// `out` is.
std::optional<int> answerCommandLine(Host& host, std::span<const std::string_view> arguments,
                                     std::span<const Subcommand> subcommands, std::ostream& out, std::ostream& err,
                                     const OutputKind& outKind = {});

// answerCommandLine on standard output and standard error, whose terminal
// reads the charset. When standard output could not be written or flushed (a
// full disk, a closed pipe), one line on standard error names the system's
// reason, and the status is 1; after a change of files that is made, it
// says so, and the status stays 0.
std::optional<int> answerOnStandardStreams(Host& host, std::span<const std::string_view> arguments,
                                           std::span<const Subcommand> subcommands, Charset charset);

// The short usage --help shows: what the program does, where it keeps its
// files, the options, and where to read more.
std::string usageText(std::span<const Subcommand> subcommands);

// The program's name and the version it was built as, such as "accounts 1.0.0".
std::string versionText();
