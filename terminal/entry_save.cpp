/*
 * Saves a screen's entry through the callbacks in EntryToSave: stillAsLoaded runs first, and save
 * only when it reports the file unchanged. A message starts with a line end unless the screen has
 * already ended its line.
 */
#include "terminal/entry_save.h"

#include <string>

#include "terminal/change_command.h"
#include "terminal/message.h"

namespace {

void tellNotAdded(Console& console, const EntryToSave& entry, std::string_view why) {
  if (!entry.lineEnded) console.out << '\n';
  showMessage(console, std::string(why) + "; the " + std::string(entry.entry) + " was not added.\n");
}

}  // namespace

void saveUnlessChangedWhileTyping(Console& console, const EntryToSave& entry) {
  // failed() is asked first, so value() is read only from a result that did not fail.
  if (const FileResult<bool> unchanged = entry.stillAsLoaded(); unchanged.failed() || !unchanged.value()) {
    if (unchanged.failed())
      tellNotAdded(console, entry, unchanged.problem().describe());
    else
      tellNotAdded(console, entry, std::string(entry.path) + " changed while " + std::string(entry.answersTyped));
    return;
  }
  if (const ChangeResult saved = entry.save(); saved.failed()) {
    if (!entry.lineEnded) console.out << '\n';
    // afterFailedChange picks the ending: a change already recorded will be completed at the next
    // start, so it must not be reported as not added.
    showMessage(console, saved.problem().describe() +
                             afterFailedChange(saved.problem(), "the " + std::string(entry.entry) + " was not added"));
    return;
  }
  if (!entry.savedNote) return;
  if (!entry.lineEnded) console.out << '\n';
  showMessage(console, *entry.savedNote + "\n");
}
