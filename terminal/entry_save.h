#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/step_result.h"
#include "terminal/console.h"

// A screen's new entry, to be saved into the file the screen loaded before
// it waited for the answers.
struct EntryToSave {
  std::string_view path;          // the file, as the messages name it
  std::string_view entry;         // what is added: "transaction"
  std::string_view answersTyped;  // what the screen waited for: "the answers were typed"
  // The screen has already ended the answer's line; otherwise a message
  // starts with a line end.
  bool lineEnded = false;
  // Whether the file still holds what the screen loaded; fails when it
  // cannot be read at all, saying why.
  std::function<FileResult<bool>()> stillAsLoaded;
  // Saves the entry, or tells why it could not.
  std::function<ChangeResult()> save;
  // What is said once the entry is saved, if anything: how its amount was
  // recorded.
  std::optional<std::string> savedNote;
};

// Saves the entry only when its file is still as the screen loaded it, so
// that a change made while the answers were typed is never overwritten. When
// the file changed or cannot be read, or the save fails, says why the entry
// was not added. Once it is saved, says its note.
void saveUnlessChangedWhileTyping(Console& console, const EntryToSave& entry);
