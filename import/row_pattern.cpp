#include "import/row_pattern.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "import/pattern_program.h"

namespace {

// What stands on one side of a place in the text, all that the tests of
// ^, $, \b, \< and \> look at: the text's edge, a word byte or another byte.
enum class Side : std::uint8_t { edge, word, other };

Side sideOf(unsigned char byte) { return isWordByte(byte) ? Side::word : Side::other; }

bool passes(PatternTest test, Side before, Side after) {
  switch (test) {
    case PatternTest::textStart: return before == Side::edge;
    case PatternTest::textEnd: return after == Side::edge;
    case PatternTest::wordBoundary: return (before == Side::word) != (after == Side::word);
    case PatternTest::wordStart: return before != Side::word && after == Side::word;
    case PatternTest::wordEnd: return before == Side::word && after != Side::word;
  }
  return false;
}

// The bytes in classes that no set and no test tells apart, so that a state
// of the automaton needs one way on per class, not per byte.
struct ByteClasses {
  std::array<std::uint8_t, 256> classOf{};
  std::vector<unsigned char> example;  // a byte of each class
};

ByteClasses byteClassesOf(const PatternProgram& program) {
  std::array<int, 256> classOf{};
  int count = 1;
  const auto splitBy = [&](auto holds) {
    std::vector<int> renamed(static_cast<std::size_t>(count) * 2, -1);
    int named = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
      int& name = renamed[static_cast<std::size_t>(classOf[byte]) * 2 + (holds(byte) ? 1 : 0)];
      if (name < 0) name = named++;
      classOf[byte] = name;
    }
    count = named;
  };
  splitBy([](unsigned byte) { return isWordByte(static_cast<unsigned char>(byte)); });
  for (const auto& set : program.sets) splitBy([&](unsigned byte) { return set.test(byte); });
  ByteClasses classes;
  classes.example.assign(static_cast<std::size_t>(count), 0);
  for (unsigned byte = 256; byte-- > 0;) {
    classes.classOf[byte] = static_cast<std::uint8_t>(classOf[byte]);
    classes.example[static_cast<std::size_t>(classOf[byte])] = static_cast<unsigned char>(byte);
  }
  return classes;
}

// One state of the automaton built from the steps as the text asks for it:
// the steps reached after the bytes read so far, before their ways without
// a byte are followed (those depend on the byte that comes next), and what
// stood before the place.
struct State {
  std::vector<int> steps;
  Side before = Side::edge;
  std::int8_t matchAtEnd = -1;  // not yet known
};

// What a way from a state leads to, besides a state's row in the table of
// ways: not yet built, the match found, or no match possible any more.
constexpr int unknown = -1;
constexpr int found = -2;
constexpr int none = -3;

// How much the states built may hold before they are all dropped and built
// anew: the cost of a byte is then at most one new state, never more memory.
constexpr std::size_t mostStateBytes = 8u << 20;

}  // namespace

struct RowPattern::Compiled {
  PatternProgram program;
  ByteClasses classes;
  std::size_t classCount;
  // Copies of a pattern share what was built of its automaton, one search at a time.
  mutable std::mutex searching;
  mutable std::vector<State> states;
  // By state and byte class: the row of the state it goes on to (its index
  // times classCount, so that a byte costs one addition and one look), or
  // unknown, found or none.
  mutable std::vector<int> ways;
  mutable std::unordered_map<std::string, int> stateNamed;
  mutable std::size_t stateBytes = 0;
  mutable int firstRow = unknown;
  // Room for following the ways without a byte.
  mutable std::vector<std::uint32_t> seenIn;
  mutable std::uint32_t round = 0;
  mutable std::vector<int> pending;
  mutable std::vector<int> reached;
  // Whether the start leads nowhere but at the text's start (every way
  // begins with ^), so that a state with no steps left can never match.
  bool startOnlyAtTextStart = false;
  // The bytes that start something from an idle state, one with no steps
  // left but the start: any other byte leads from one idle state to the
  // other, by what it is, so a search skips a run of them at once.
  std::array<bool, 256> startsWork{};
  // The rows of the idle states after a word byte and after another byte, once built.
  mutable std::array<int, 2> idleRow{unknown, unknown};

  explicit Compiled(PatternProgram compiled)
      : program(std::move(compiled)),
        classes(byteClassesOf(program)),
        classCount(classes.example.size()),
        seenIn(program.steps.size(), 0) {
    startOnlyAtTextStart = true;
    for (const Side before : {Side::word, Side::other})
      for (const Side after : {Side::edge, Side::word, Side::other})
        if (follow(State{{}, before}, after) || !reached.empty()) startOnlyAtTextStart = false;
    std::vector<bool> classStartsWork(classCount);
    for (std::size_t byteClass = 0; byteClass < classCount; ++byteClass)
      for (const Side before : {Side::word, Side::other})
        if (takes(State{{}, before}, classes.example[byteClass])) classStartsWork[byteClass] = true;
    for (unsigned byte = 0; byte < 256; ++byte) startsWork[byte] = classStartsWork[classes.classOf[byte]];
  }

  // Whether a byte after the state finds the match or leaves a step to go on from.
  bool takes(const State& from, unsigned char byte) const {
    if (follow(from, sideOf(byte))) return true;
    return std::any_of(reached.begin(), reached.end(), [&](int at) {
      return program.sets[static_cast<std::size_t>(program.steps[static_cast<std::size_t>(at)].set)].test(byte);
    });
  }

  static std::size_t idleIndex(Side before) { return before == Side::word ? 0 : 1; }

  // From an idle state at the place, past the bytes that start nothing:
  // the place of the next byte that does, or the text's end, and the idle
  // state there in the row.
  std::size_t skippedFrom(std::string_view text, std::size_t at, int& row) const {
    const std::size_t from = at;
    while (at < text.size() && !startsWork[static_cast<unsigned char>(text[at])]) ++at;
    if (at == from) return at;
    const Side before = sideOf(static_cast<unsigned char>(text[at - 1]));
    row = idleRow[idleIndex(before)] != unknown ? idleRow[idleIndex(before)] : rowOf({}, before);
    return at;
  }

  void newRound() const {
    if (++round != 0) return;
    std::fill(seenIn.begin(), seenIn.end(), 0);
    round = 1;
  }

  // Every byte step reached from the state's steps and the start without
  // taking a byte, with what stands before and after the place; whether the
  // match is among them.
  bool follow(const State& from, Side after) const {
    newRound();
    reached.clear();
    pending.assign(from.steps.begin(), from.steps.end());
    pending.push_back(program.start);
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      if (seenIn[static_cast<std::size_t>(at)] == round) continue;
      seenIn[static_cast<std::size_t>(at)] = round;
      const PatternStep& step = program.steps[static_cast<std::size_t>(at)];
      switch (step.kind) {
        case PatternStepKind::match: return true;
        case PatternStepKind::byte: reached.push_back(at); break;
        case PatternStepKind::split:
          pending.push_back(step.other);
          pending.push_back(step.next);
          break;
        case PatternStepKind::test:
          if (passes(step.test, from.before, after)) pending.push_back(step.next);
          break;
      }
    }
    return false;
  }

  void forget() const {
    states.clear();
    ways.clear();
    stateNamed.clear();
    stateBytes = 0;
    firstRow = unknown;
    idleRow = {unknown, unknown};
  }

  // The row of the state with these steps, built if it is new.
  int rowOf(std::vector<int> steps, Side before) const {
    std::string name(1, static_cast<char>(before));
    name.append(reinterpret_cast<const char*>(steps.data()), steps.size() * sizeof(int));
    if (const auto known = stateNamed.find(name); known != stateNamed.end()) return known->second;
    stateBytes += name.size() * 2 + classCount * sizeof(int) + 64;
    const auto row = static_cast<int>(ways.size());
    states.push_back({std::move(steps), before});
    ways.resize(ways.size() + classCount, unknown);
    if (states.back().steps.empty() && before != Side::edge) idleRow[idleIndex(before)] = row;
    stateNamed.emplace(std::move(name), row);
    return row;
  }

  const State& stateAt(int row) const { return states[static_cast<std::size_t>(row) / classCount]; }

  // The way from a state on a byte of the class, built now.
  int build(int from, std::size_t byteClass) const {
    const unsigned char byte = classes.example[byteClass];
    int& way = ways[static_cast<std::size_t>(from) + byteClass];
    if (follow(stateAt(from), sideOf(byte))) return way = found;
    newRound();
    std::vector<int> next;
    for (const int at : reached) {
      const PatternStep& step = program.steps[static_cast<std::size_t>(at)];
      if (!program.sets[static_cast<std::size_t>(step.set)].test(byte)) continue;
      if (seenIn[static_cast<std::size_t>(step.next)] == round) continue;
      seenIn[static_cast<std::size_t>(step.next)] = round;
      next.push_back(step.next);
    }
    if (next.empty() && startOnlyAtTextStart) return way = none;
    std::sort(next.begin(), next.end());
    if (stateBytes > mostStateBytes) {
      forget();
      return rowOf(std::move(next), sideOf(byte));
    }
    const int to = rowOf(std::move(next), sideOf(byte));
    ways[static_cast<std::size_t>(from) + byteClass] = to;
    return to;
  }

  bool matchesAtEnd(int row) const {
    State& state = states[static_cast<std::size_t>(row) / classCount];
    if (state.matchAtEnd < 0) state.matchAtEnd = follow(state, Side::edge) ? 1 : 0;
    return state.matchAtEnd == 1;
  }

  bool search(std::string_view text) const {
    const std::lock_guard<std::mutex> hold(searching);
    if (firstRow == unknown) firstRow = rowOf({}, Side::edge);
    int row = firstRow;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (row == idleRow[0] || row == idleRow[1]) {
        at = skippedFrom(text, at, row);
        if (at == text.size()) break;
      }
      const std::size_t byteClass = classes.classOf[static_cast<unsigned char>(text[at])];
      int to = ways[static_cast<std::size_t>(row) + byteClass];
      if (to < 0) {
        if (to == unknown) to = build(row, byteClass);
        if (to == found) return true;
        if (to == none) return false;
      }
      row = to;
    }
    return matchesAtEnd(row);
  }
};

bool RowPattern::foundIn(std::string_view text) const { return compiled_->search(text); }

Result<std::string, RowPattern> compileRowPattern(std::string_view pattern) {
  auto program = compilePatternProgram(pattern);
  if (program.failed()) return program.failure();
  return RowPattern(std::make_shared<const RowPattern::Compiled>(std::move(program.value())));
}
