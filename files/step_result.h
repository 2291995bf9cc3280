#pragma once

#include <optional>
#include <string>
#include <utility>

#include "files/file_problem.h"

// How a step of the file layer ended: done, or failed and why. Both kinds
// are [[nodiscard]], so a result that is dropped does not compile; a step
// whose failure truly changes nothing goes through bestEffort below, which
// says so.

// A system step (a create, write, flush, rename, removal or folder flush):
// done, or failed with the system's own reason.
class [[nodiscard]] StepResult {
 public:
  StepResult() = default;  // done
  static StepResult failure(std::string reason) {
    StepResult result;
    result.reason_ = std::move(reason);
    return result;
  }
  bool done() const { return !reason_; }
  bool failed() const { return reason_.has_value(); }
  const std::string& reason() const { return *reason_; }
  bool operator==(const StepResult&) const = default;

 private:
  std::optional<std::string> reason_;
};

// A step of replacing files: done, or failed with the problem told to the user.
class [[nodiscard]] ChangeResult {
 public:
  ChangeResult() = default;  // done
  ChangeResult(FileProblem problem) : problem_(std::move(problem)) {}
  ChangeResult(std::optional<FileProblem> problem) : problem_(std::move(problem)) {}
  bool done() const { return !problem_; }
  bool failed() const { return problem_.has_value(); }
  const FileProblem& problem() const { return *problem_; }
  // The problem, if any, as the callers above the file layer take it.
  const std::optional<FileProblem>& asOptional() const { return problem_; }

 private:
  std::optional<FileProblem> problem_;
};

// Takes the result of a step that only tidies up after what was promised is
// already done or already refused: removing a temporary file nothing will
// use (a later change removes it as a leftover, the next start as a new
// version no list names), and making such a removal, or the rename of a
// single file, durable (the rename is done and either version is whole; a
// power cut can at worst bring back the old whole version, which no retry
// here could prevent). Its failure changes nothing the user was told.
inline void bestEffort(const StepResult&) {}
