#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "files/file_problem.h"

// The one result of everything that can fail, from a system step up to the
// screens and commands: done (with its value, if it has one), or failed with
// why. The type is [[nodiscard]], so a result that is dropped does not
// compile; a step whose failure truly changes nothing goes through
// bestEffort below, which says so. Ask it done() or failed(), never its
// truth: it has no conversion to bool.
template <class Failure, class Value = void>
class [[nodiscard]] Result {
  using Stored = std::conditional_t<std::is_void_v<Value>, std::monostate, Value>;

 public:
  // Done, for a result without a value.
  Result() requires std::is_void_v<Value>
  = default;
  // Done, with its value.
  Result(Stored value) requires(!std::is_void_v<Value>) : state_(std::in_place_index<0>, std::move(value)) {}
  // Failed.
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
  // Failed when there is a failure, otherwise done.
  Result(std::optional<Failure> failure) requires std::is_void_v<Value> {
    if (failure) state_.template emplace<1>(std::move(*failure));
  }
  static Result failure(Failure failure) { return Result(std::move(failure)); }
  // Done or failed where the value and the failure are of one type, which
  // the constructors cannot tell apart.
  static Result doneWith(Stored value) requires(!std::is_void_v<Value>) {
    return Result(std::in_place_index<0>, std::move(value));
  }
  static Result failedWith(Failure failure) { return Result(std::in_place_index<1>, std::move(failure)); }

  bool done() const { return state_.index() == 0; }
  bool failed() const { return state_.index() == 1; }
  // Only of a failed result.
  const Failure& failure() const { return std::get<1>(state_); }
  Failure& failure() { return std::get<1>(state_); }
  // Only of a result that is done.
  const Stored& value() const requires(!std::is_void_v<Value>) { return std::get<0>(state_); }
  Stored& value() requires(!std::is_void_v<Value>) { return std::get<0>(state_); }
  // The failure, if any, for a caller that keeps it beside what it read.
  std::optional<Failure> asOptional() const {
    if (failed()) return failure();
    return std::nullopt;
  }

  // The names the file layer's results have always had for their failure.
  const std::string& reason() const requires std::same_as<Failure, std::string> { return failure(); }
  const FileProblem& problem() const requires std::same_as<Failure, FileProblem> { return failure(); }

  bool operator==(const Result&) const = default;

 private:
  template <std::size_t Index, class Held>
  Result(std::in_place_index_t<Index> index, Held held) : state_(index, std::move(held)) {}

  std::variant<Stored, Failure> state_;
};

// A system step (a create, write, flush, rename, removal or folder flush):
// done, or failed with the system's own reason.
using StepResult = Result<std::string>;

// Whatever reads, checks or changes the household's files: done (with its
// value), or failed with the problem told to the user.
template <class Value = void>
using FileResult = Result<FileProblem, Value>;

// A step of replacing files, or a whole change: done, or failed with the
// problem told to the user.
using ChangeResult = FileResult<>;

// Takes the result of a step that only tidies up after what was promised is
// already done or already refused: removing a temporary file nothing will
// use (a later change removes it as a leftover, the next start as a new
// version no list names), and making such a removal, or the rename of a
// single file, durable (the rename is done and either version is whole; a
// power cut can at worst bring back the old whole version, which no retry
// here could prevent). Its failure changes nothing the user was told.
inline void bestEffort(const StepResult&) {}
