#pragma once

#include <span>
#include <string>
#include <vector>

#include "files/file_replace.h"

// A file's new text, whole, as the tests give it.
struct FileReplacement {
  std::string path;
  std::string text;
};

// replaceFilesPiecewise with each text handed over in one piece.
inline ChangeResult replaceFiles(Disk& disk, std::span<const FileReplacement> files) {
  std::vector<PiecewiseReplacement> pieces;
  pieces.reserve(files.size());
  for (const FileReplacement& file : files) pieces.push_back({file.path, wholeText(file.text)});
  return replaceFilesPiecewise(disk, pieces);
}
