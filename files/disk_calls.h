#pragma once

// Every call the program makes to the operating system on the household's
// folder, as one table of functions, in the manner of SQLite's sqlite3_vfs:
// the file layer calls nothing else. The system's table is in the platform's
// file (platform_posix.cpp, platform_windows.cpp); a test hands its Disk a
// table of its own, which may keep what it needs in `state` and pass calls
// on to another table. Each call is given its own table first, so that it
// finds that state. When a call fails, the system's reason is lastFailure()
// (system_message.h) right after it for the system's table, or the reason
// given in the result.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ios>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "files/file_handle.h"
#include "files/step_result.h"

struct Disk;
struct InstanceLockResult;

enum class Opening { opened, missing, failed };

// What stands at a name, as far as one look tells it: its kind (not_found
// when the name, or the folder it would be in, is not there; none when it
// could not be looked at), the system's error and its words when the look
// failed.
struct NameStatus {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::error_code error;
  std::string reason;
};

// The time of a file's last change, as the system counts it, only to be
// compared with another.
using ChangeTime = std::int64_t;

// What tells that a file changed: its kind, following links, and for a plain
// file its size and time of last change (unset when they cannot be read).
struct FileTimes {
  NameStatus status;
  std::optional<std::uint64_t> size;
  std::optional<ChangeTime> modified;
};

// What stands at a name without following a link, and for a link whether
// what it leads to is there.
enum class NameKind {
  nothing,             // no entry at all
  linkLeadingNowhere,  // a symbolic link whose target, or its folder, is not there
  other,               // anything else: a file, a folder, a link that leads somewhere
  unknown              // it could not be looked at
};

struct NameLook {
  NameKind kind = NameKind::unknown;
  std::string detail;  // where the link leads, as it is written; or why it could not be looked at
};

struct DiskCalls {
  // What a table of the tests keeps for its calls; the system's keeps nothing.
  void* state = nullptr;
  // Why the last call that failed without giving its reason (an opening, a
  // look at what was opened, a read) failed, taken right after it.
  std::string (*lastFailure)(const DiskCalls& self);

  // Reading a file.
  // Opens a file for reading only. Never waits on a named pipe. On Windows
  // others may still write, rename over or remove the file while it is open.
  Opening (*openForReading)(const DiskCalls& self, const std::string& path, FileHandle& file);
  // The kind of file that was opened and its size; false when they cannot be told.
  bool (*describeOpened)(const DiskCalls& self, FileHandle file, std::filesystem::file_type& type,
                         std::streamoff& size);
  // Reads up to `count` bytes: the number read, 0 at the end, or -1 when the read failed.
  long long (*read)(const DiskCalls& self, FileHandle file, char* into, std::size_t count);
  void (*closeForReading)(const DiskCalls& self, FileHandle file);

  // Replacing a file, each step with the system's reason when it fails.
  // Creates the temporary file beside the one it replaces, never following a
  // link nor opening what is already there, with the replaced file's
  // permissions (and owner, where the program may give it).
  StepResult (*createExclusive)(const DiskCalls& self, const std::string& temporary, const std::string& replaced,
                                FileHandle& file);
  // Writes some of the bytes, at least one unless it fails; `done` says how many.
  StepResult (*write)(const DiskCalls& self, FileHandle file, std::string_view bytes, std::size_t& done);
  StepResult (*flush)(const DiskCalls& self, FileHandle file);
  StepResult (*close)(const DiskCalls& self, FileHandle file);
  StepResult (*rename)(const DiskCalls& self, const std::string& from, const std::string& to);
  StepResult (*remove)(const DiskCalls& self, const std::string& path);
  // Flushes the folder (ending in '/', or "."), which makes its renames durable.
  StepResult (*flushFolder)(const DiskCalls& self, const std::string& folder);
  // Read-only as writing in place would find it.
  bool (*isReadOnly)(const DiskCalls& self, const std::string& path);

  // Names.
  // What stands at the name, following links or not.
  NameStatus (*status)(const DiskCalls& self, const std::string& path, bool followLinks);
  // The kind, size and time of last change, following links.
  FileTimes (*times)(const DiskCalls& self, const std::string& path);
  // Where a symbolic link leads, as it is written; unset when it cannot be read.
  std::optional<std::string> (*readLink)(const DiskCalls& self, const std::string& path);
  // What stands at the name itself, and for a link whether it leads anywhere.
  NameLook (*lookAtName)(const DiskCalls& self, const std::string& path);
  // The folder the program runs in, as the system names it; empty when it cannot be told.
  std::string (*workingFolder)(const DiskCalls& self);

  // The lock (instance_lock.h).
  InstanceLockResult (*lock)(const DiskCalls& self, Disk& disk, const std::string& path);
  ChangeResult (*heldLockStillNamed)(const DiskCalls& self, const Disk& disk);
  bool (*lockHeldElsewhere)(const DiskCalls& self, const std::string& path);
};

// The operating system's own calls, in the platform's file.
const DiskCalls& systemDiskCalls();

inline std::string lastFailureOf(const DiskCalls& calls) { return calls.lastFailure(calls); }
