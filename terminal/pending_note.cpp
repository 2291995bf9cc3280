/*
 * Words the message for a command whose files could not be read as of one moment. Each case names
 * the command, what stood in the way, what was therefore not done and what to do next, and
 * wrapMessage breaks the result into lines for the terminal.
 */
#include "terminal/pending_note.h"

#include "files/pending_list.h"
#include "terminal/message.h"
#include "text/shown_text.h"

std::string notOfOneMomentMessage(const MomentReading& reading, std::string_view command, std::string_view nothingDone,
                                  Charset charset) {
  // The count is taken as milliseconds and cut down to whole seconds: 2500 would read as 2
  // seconds.
  const std::string seconds = std::to_string(momentPatience.count() / 1000) + " seconds";
  const std::string start = std::string(command) + ": ";
  switch (reading.outcome) {
    case MomentRead::whole: return {};
    case MomentRead::cutShort:
      return wrapMessage(start + "a change of two files waits in " + pendingReplacementsPath +
                             ", cut short: no copy of the program is running to finish it, so " +
                             std::string(nothingDone) +
                             ". Start the program once, which finishes the change (or says what stands in its way), "
                             "then try again.\n",
                         charset);
    case MomentRead::notFinished:
      return wrapMessage(start + "a change of two files still waited in " + pendingReplacementsPath + " after " +
                             seconds + ", while the program runs in another window, so " + std::string(nothingDone) +
                             ". Try again in a moment; if it still waits, end the program in that window and start it "
                             "once, which finishes the change (or says what stands in its way).\n",
                         charset);
    case MomentRead::listNowhere:
      // When the reading carries no problem, the list's path stands in its place.
      return wrapMessage(
          start + (reading.problem ? reading.problem->describe() : pendingReplacementsPath) +
              "; while it is, the program changes no file and a change of two files may wait there, so " +
              std::string(nothingDone) +
              ". Start the program once it is there again, which finishes the "
              "change.\n",
          charset);
    case MomentRead::listUnusable:
      // A reading with this outcome must carry a problem, since it is used here without a test.
      return wrapMessage(start + reading.problem->describe() + ", so " + std::string(nothingDone) +
                             ". See what it holds and remove it, then try again.\n",
                         charset);
    case MomentRead::keptChanging:
      // The file's name goes through shownText before it joins the sentence, because wrapMessage
      // keeps a line end it finds as a real one.
      return wrapMessage(start + shownText(reading.changed) + " changed while it was read, each time for " + seconds +
                             ", so " + std::string(nothingDone) + ". Try again when nothing else is writing to it.\n",
                         charset);
  }
  // Every outcome named in the switch has returned by now; a value outside them gives the same
  // empty text as a whole reading.
  return {};
}
