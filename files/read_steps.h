#pragma once

#include <string>
#include <vector>

// The steps by which the file layer reads a file: the look at what is there,
// the opening, the look at what was opened, and each read. Each one can be
// made to fail as the system's input/output error would, and is recorded in
// order, so tests can fail every read of a screen in turn, in-process.
enum class ReadStep { look, open, status, read };

struct ReadStepRecord {
  ReadStep step;
  std::string path;
  bool operator==(const ReadStepRecord&) const = default;
};

// Starts counting and recording the reading steps from now on; the number-th
// of them (counting from 1) fails. 0 fails none and only records.
void failReadStepNumber(int number);

// The steps taken since failReadStepNumber, the failed one included.
const std::vector<ReadStepRecord>& recordedReadSteps();

// Stops failing and recording, and forgets what was recorded.
void resetReadSteps();

// "look", "open", "status" or "read".
std::string readStepName(ReadStep step);

// Called by the file layer before each step: counts and records it, and says
// whether it must fail. A failing step sets errno to EIO.
bool readStepFails(ReadStep step, const std::string& path);
