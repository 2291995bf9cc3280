/*
 * Turns the text of a regular expression into steps for an automaton, in two passes. Reader goes
 * through the pattern once by recursive descent and builds a tree whose nodes refer to each other
 * by index, adding up on the way how many steps each will need. Only when the whole pattern is
 * read and its count is within the limit does Layout walk the tree from the end to the front and
 * write the steps. A fault in the pattern travels up through Reader as -1, with the message kept
 * beside it, and no steps are then laid out.
 */
#include "import/pattern_program.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "text/quoted_word.h"

namespace {

// The pattern as a tree, read first so that a counted repeat can be laid
// out as often as it counts.
enum class NodeKind { bytes, test, concatenation, alternation, repeat, empty };

// Below every real count, so `most` has to be compared with this before it is compared with
// `least`.
constexpr int unbounded = -1;

// Children are indexes into the Reader's nodes, which stay right when that vector grows and moves.
// A child is added before its parent, so its `steps` are known when the parent's are worked out.
struct Node {
  NodeKind kind = NodeKind::empty;
  int set = 0;  // bytes
  PatternTest test = PatternTest::textStart;
  std::vector<int> children{};  // concatenation, alternation; a repeat's one
  int least = 0;                // repeat
  int most = unbounded;         // repeat
  std::int64_t steps = 0;       // the steps it compiles to, at most one more than mostPatternSteps
};

// Groups and repeats of repeats nest at most this deep, so that reading and
// laying out the tree never runs out of stack.
constexpr int mostDepth = 200;

// The bytes of one character of the pattern where it starts: a UTF-8
// sequence whole, any other byte alone.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  // Leads from 0xF5 up were given length 3 above and are put back to a single byte here, as is a
  // sequence that the pattern's end cuts short.
  if (length == 1 || lead > 0xF4 || at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// Must run before a set is negated. [^a] folds to a and A and then flips to leave out both;
// flipped first, the set would hold A, and folding would bring a back.
void foldCase(std::bitset<256>& bytes) {
  for (unsigned char lower = 'a'; lower <= 'z'; ++lower) {
    const unsigned char upper = lower - 'a' + 'A';
    if (bytes.test(lower) || bytes.test(upper)) bytes.set(lower).set(upper);
  }
}

struct NamedClass {
  std::string_view name;
  bool (*holds)(unsigned char);
};

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAlpha(unsigned char c) { return isUpper(c) || isLower(c); }
bool isAlnum(unsigned char c) { return isAlpha(c) || isDigit(c); }
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isPrint(unsigned char c) { return c >= ' ' && c <= '~'; }

// The classes of [:name:], ASCII only: never the locale's.
constexpr NamedClass namedClasses[] = {
    {"alpha", isAlpha},
    {"digit", isDigit},
    {"alnum", isAlnum},
    {"space", isSpace},
    {"upper", isUpper},
    {"lower", isLower},
    {"punct", [](unsigned char c) { return isPrint(c) && c != ' ' && !isAlnum(c); }},
    {"blank", [](unsigned char c) { return c == ' ' || c == '\t'; }},
    {"xdigit", [](unsigned char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }},
    {"cntrl", [](unsigned char c) { return c < ' ' || c == 0x7F; }},
    {"print", isPrint},
    {"graph", [](unsigned char c) { return isPrint(c) && c != ' '; }},
};

// Stopping one above the limit keeps "too large" visible while counts multiply. A repeat then
// works out at most some 5 million (256 times 20001, plus 1) before it is capped again, so nesting
// cannot overflow it.
std::int64_t capped(std::int64_t steps) { return std::min<std::int64_t>(steps, mostPatternSteps + 1); }

// Each reading method starts at `at_`, moves it past what it read and returns a node's index, or
// -1 once refuse() has set the problem. Callers check for -1 before they use the index. The calls
// go from alternation() through concatenation() and repeated() to atom(), and from there back to
// alternation() for a group.
class Reader {
 public:
  explicit Reader(std::string_view pattern) : pattern_(pattern) {}

  // The whole pattern's tree, or -1 with problem() set.
  int whole() {
    const int root = alternation();
    // alternation() stops only at the end or at a ), so whatever is left over here starts with a )
    // that no group took.
    if (root >= 0 && at_ < pattern_.size()) return refuse(at_, "the ) at character %d has no ( before it");
    // The one added is the match step, which belongs to no node.
    if (root >= 0 && nodes_[root].steps + 1 > mostPatternSteps)
      return refuse(0, "its repeats make it too large to match");
    return root;
  }
  const std::string& problem() const { return problem_; }
  std::vector<Node>& nodes() { return nodes_; }
  std::vector<std::bitset<256>>& sets() { return sets_; }

 private:
  bool atEnd() const { return at_ >= pattern_.size(); }
  char peek() const { return pattern_[at_]; }

  // Refuses the pattern with what is wrong; a %d in it stands for the
  // character where that is.
  int refuse(std::size_t place, std::string_view what) {
    // The first fault found is the one reported; a later call leaves it as it is.
    if (!problem_.empty()) return -1;
    // Counts characters and not bytes by passing over UTF-8 continuation bytes: in "é)" the ) is
    // the third byte but character 2.
    const int character = 1 + static_cast<int>(std::count_if(pattern_.begin(), pattern_.begin() + place, [](char c) {
                            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                          }));
    std::string said(what);
    if (const auto mark = said.find("%d"); mark != std::string::npos) said.replace(mark, 2, std::to_string(character));
    problem_ = "the pattern " + quotedWord(pattern_) + " is not a regular expression: " + said;
    return -1;
  }

  int add(Node node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
  }

  int bytes(std::bitset<256> set) {
    // Equal sets are stored once. In "xXx" all three letters fold to the same set, so there are
    // three nodes but one entry in sets_.
    const auto [found, added] = setIndex_.try_emplace(set, static_cast<int>(sets_.size()));
    if (added) sets_.push_back(set);
    return add(Node{.kind = NodeKind::bytes, .set = found->second, .steps = 1});
  }

  int test(PatternTest kind) { return add(Node{.kind = NodeKind::test, .test = kind, .steps = 1}); }

  // Several nodes one after the other (concatenation) or one of them
  // (alternation); a single one stands for itself.
  int joined(NodeKind kind, std::vector<int> children) {
    // Nothing between the marks, as in "a|" or "()", is allowed and becomes a node that takes no
    // steps.
    if (children.empty()) return add(Node{.kind = NodeKind::empty});
    if (children.size() == 1) return children.front();
    // Choosing among k ways takes k - 1 splits: "a|b|c" is three byte steps and two splits, five
    // in all.
    std::int64_t steps = kind == NodeKind::alternation ? static_cast<std::int64_t>(children.size()) - 1 : 0;
    for (const int child : children) steps = capped(steps + nodes_[child].steps);
    return add(Node{.kind = kind, .children = std::move(children), .steps = steps});
  }

  int alternation() {
    std::vector<int> ways{concatenation()};
    while (ways.back() >= 0 && !atEnd() && peek() == '|') {
      ++at_;
      ways.push_back(concatenation());
    }
    if (ways.back() < 0) return -1;
    return joined(NodeKind::alternation, std::move(ways));
  }

  int concatenation() {
    std::vector<int> parts;
    while (!atEnd() && peek() != '|' && peek() != ')') {
      parts.push_back(repeated());
      if (parts.back() < 0) return -1;
    }
    return joined(NodeKind::concatenation, std::move(parts));
  }

  static bool startsRepeat(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

  int repeated() {
    if (startsRepeat(peek())) return refuse(at_, std::string("the ") + peek() + " at character %d repeats nothing");
    int node = atom();
    // Each further mark wraps the node once more, as in a+*, and counts as a level. The depth is
    // put back afterwards, so that repeats side by side, as in a*b*, do not add up.
    const int depthBefore = depth_;
    while (node >= 0 && !atEnd() && startsRepeat(peek())) {
      // A group leaves no node of its own, so (^)* is refused here as well as ^*.
      if (nodes_[node].kind == NodeKind::test)
        return refuse(at_, std::string("the ") + peek() + " at character %d repeats an anchor, which takes no text");
      if (++depth_ > mostDepth)
        return refuse(at_, "its repeats nest more than " + std::to_string(mostDepth) + " deep at character %d");
      node = repeatOf(node);
    }
    depth_ = depthBefore;
    return node;
  }

  int repeatOf(int child) {
    const std::size_t place = at_;
    int least = 0;
    int most = unbounded;
    switch (pattern_[at_++]) {
      case '+': least = 1; break;
      case '?': most = 1; break;
      case '{':
        if (!counts(least, most)) return refuse(place, "the { at character %d is not a repeat {m}, {m,} or {m,n}");
        if (most != unbounded && most < least)
          return refuse(place, "the repeat at character %d counts from more to fewer");
        if (least > mostRepeatCount || most > mostRepeatCount)
          return refuse(place, "the repeat at character %d counts more than " + std::to_string(mostRepeatCount));
        break;
      default: break;
    }
    const std::int64_t each = nodes_[child].steps;
    // Must agree with what Layout::repeat() writes. For a{2,4} that is two copies and two optional
    // ones with a split each, 2 + 2 * 2 = 6; for a{2,} two copies, one more in the loop and its
    // split, 4.
    const std::int64_t steps =
        most == unbounded ? capped(least * each + each + 1) : capped(least * each + (most - least) * (each + 1));
    return add(Node{.kind = NodeKind::repeat, .children = {child}, .least = least, .most = most, .steps = steps});
  }

  // Reads "m}", "m,}" or "m,n}" after a {.
  bool counts(int& least, int& most) {
    const auto number = [&]() -> std::optional<int> {
      if (atEnd() || !isDigit(peek())) return std::nullopt;
      // Held at 100000, so that a long run of digits cannot overflow, yet is still far above
      // mostRepeatCount and refused by repeatOf().
      int value = 0;
      while (!atEnd() && isDigit(peek())) value = std::min(value * 10 + (pattern_[at_++] - '0'), 100000);
      return value;
    };
    const auto first = number();
    if (!first || atEnd()) return false;
    least = *first;
    most = *first;
    if (peek() == ',') {
      ++at_;
      const auto second = number();
      // "{2}" leaves both counts at 2, "{2,}" has no upper one, and "{,2}" has failed already for
      // want of a first number.
      most = second ? *second : unbounded;
    }
    if (atEnd() || peek() != '}') return false;
    ++at_;
    return true;
  }

  int atom() {
    const std::size_t place = at_;
    switch (peek()) {
      case '(': return group();
      case '[': return bracket();
      case '.': ++at_; return bytes(std::bitset<256>().set());
      case '^': ++at_; return test(PatternTest::textStart);
      case '$': ++at_; return test(PatternTest::textEnd);
      case '\\':
        if (++at_ >= pattern_.size()) return refuse(place, "it ends in a lone backslash");
        switch (peek()) {
          case 'b': ++at_; return test(PatternTest::wordBoundary);
          case '<': ++at_; return test(PatternTest::wordStart);
          case '>': ++at_; return test(PatternTest::wordEnd);
          default:
            // An unknown letter or digit is refused and not read as itself, so \d does not quietly
            // match a d. Other characters, as in \., lose any special meaning.
            if (isAlnum(static_cast<unsigned char>(peek())))
              return refuse(place, std::string("the escape \\") + peek() + " at character %d means nothing here");
            return literal();
        }
      default: return literal();
    }
  }

  int group() {
    const std::size_t open = at_++;
    if (++depth_ > mostDepth)
      return refuse(open, "its groups nest more than " + std::to_string(mostDepth) + " deep at character %d");
    const int inner = alternation();
    --depth_;
    if (inner < 0) return -1;
    if (atEnd()) return refuse(open, "the ( at character %d is never closed");
    // alternation() stopped before the end, so the character passed over is the closing ).
    ++at_;
    return inner;
  }

  // One character as it stands, a UTF-8 sequence as a whole; an ASCII
  // letter in either case.
  int literal() {
    const std::size_t length = characterLength(pattern_, at_);
    std::vector<int> parts;
    for (std::size_t i = 0; i < length; ++i) {
      std::bitset<256> set;
      set.set(static_cast<unsigned char>(pattern_[at_ + i]));
      foldCase(set);
      parts.push_back(bytes(set));
    }
    at_ += length;
    // Joined into one node so that a repeat after it covers the whole character: é* repeats both
    // bytes, not just the second.
    return joined(NodeKind::concatenation, std::move(parts));
  }

  // [...]: single bytes, ranges of them, classes, and characters of more
  // than one byte, each of which stands for its whole sequence.
  int bracket() {
    const std::size_t open = at_++;
    const bool negated = !atEnd() && peek() == '^';
    if (negated) ++at_;
    std::bitset<256> set;
    std::vector<std::string_view> longer;
    for (bool first = true;; first = false) {
      if (atEnd()) return refuse(open, "the [ at character %d is never closed");
      // A ] directly after [ or [^ is a member and does not close the bracket, so []a] holds ] and
      // a.
      if (peek() == ']' && !first) break;
      if (!bracketMember(set, longer)) return -1;
    }
    ++at_;
    foldCase(set);
    if (negated && !longer.empty())
      return refuse(open, "the [^ at character %d leaves out a character of more than one byte, which it cannot");
    if (negated) set.flip();
    std::vector<int> ways;
    // With only longer characters, as in [é], a step for the empty set would be of no use. With
    // none of those either it is kept, since joined() would make no ways at all into the empty
    // node, which matches everywhere.
    if (set.any() || longer.empty()) ways.push_back(bytes(set));
    for (const std::string_view sequence : longer) {
      std::vector<int> parts;
      for (const char byte : sequence) parts.push_back(bytes(std::bitset<256>().set(static_cast<unsigned char>(byte))));
      ways.push_back(joined(NodeKind::concatenation, std::move(parts)));
    }
    return joined(NodeKind::alternation, std::move(ways));
  }

  bool bracketMember(std::bitset<256>& set, std::vector<std::string_view>& longer) {
    const std::size_t place = at_;
    if (pattern_.substr(at_).starts_with("[:")) return namedClass(set);
    // refuse() returns -1, so `>= 0` turns it into the false that tells bracket() to give up.
    if (pattern_.substr(at_).starts_with("[.") || pattern_.substr(at_).starts_with("[="))
      return refuse(place, "the collating element at character %d is not supported") >= 0;
    const std::string_view from = pattern_.substr(at_, characterLength(pattern_, at_));
    at_ += from.size();
    // A - is a plain member when the ] follows it, as in [a-]. The size is tested first, so that
    // neither look ahead goes past the pattern. A backslash is plain here too: [\.] holds both
    // characters.
    if (pattern_.size() - at_ < 2 || peek() != '-' || pattern_[at_ + 1] == ']') {
      if (from.size() == 1) set.set(static_cast<unsigned char>(from[0]));
      if (from.size() > 1) longer.push_back(from);
      return true;
    }
    ++at_;
    const std::string_view to = pattern_.substr(at_, characterLength(pattern_, at_));
    at_ += to.size();
    if (from.size() > 1 || to.size() > 1)
      return refuse(place, "the range at character %d has a character of more than one byte") >= 0;
    const auto low = static_cast<unsigned char>(from[0]);
    const auto high = static_cast<unsigned char>(to[0]);
    if (high < low) return refuse(place, "the range at character %d runs backwards") >= 0;
    // Counted in an unsigned, not an unsigned char, which would wrap at 255 and never pass a
    // `high` of 0xFF.
    for (unsigned byte = low; byte <= high; ++byte) set.set(byte);
    return true;
  }

  bool namedClass(std::bitset<256>& set) {
    const std::size_t place = at_;
    const std::size_t close = pattern_.find(":]", at_ + 2);
    if (close == std::string_view::npos) return refuse(place, "the [: at character %d is never closed") >= 0;
    const std::string_view name = pattern_.substr(at_ + 2, close - at_ - 2);
    const auto* found = std::find_if(std::begin(namedClasses), std::end(namedClasses),
                                     [&](const NamedClass& named) { return named.name == name; });
    if (found == std::end(namedClasses))
      return refuse(place,
                    "the class at character %d is none of [:alpha:], [:digit:], [:alnum:], [:space:], "
                    "[:upper:], [:lower:], [:punct:], [:blank:], [:xdigit:], [:cntrl:], [:print:], "
                    "[:graph:]") >= 0;
    for (unsigned byte = 0; byte < 256; ++byte)
      if (found->holds(static_cast<unsigned char>(byte))) set.set(byte);
    at_ = close + 2;
    return true;
  }

  // Only a view: the caller's text has to last as long as the Reader.
  std::string_view pattern_;
  std::size_t at_ = 0;
  int depth_ = 0;
  std::vector<Node> nodes_;
  std::vector<std::bitset<256>> sets_;
  std::unordered_map<std::bitset<256>, int> setIndex_;
  std::string problem_;
};

// Lays the tree out as steps, each node before the step it goes on to, so
// that no step has to be patched later but the loop of an unbounded repeat.
class Layout {
 public:
  explicit Layout(PatternProgram& program, const std::vector<Node>& nodes) : program_(program), nodes_(nodes) {}

  // Writes the steps of a node that go on to `next` when it is done, and returns the step where it
  // is entered. With the match at 0, "ab" puts b at 1, going to 0, and a at 2, going to 1; the
  // entry is 2.
  int node(int index, int next) {
    const Node& n = nodes_[index];
    switch (n.kind) {
      case NodeKind::bytes: return step({.kind = PatternStepKind::byte, .set = n.set, .next = next});
      case NodeKind::test: return step({.kind = PatternStepKind::test, .test = n.test, .next = next});
      case NodeKind::empty: return next;
      case NodeKind::concatenation:
        for (auto child = n.children.rbegin(); child != n.children.rend(); ++child) next = node(*child, next);
        return next;
      case NodeKind::alternation: {
        // Built from the last way to the first, each split trying one way or the rest. All ways go
        // on to the same `next`.
        int way = node(n.children.back(), next);
        for (auto child = n.children.rbegin() + 1; child != n.children.rend(); ++child)
          way = split(node(*child, next), way);
        return way;
      }
      case NodeKind::repeat: return repeat(n, next);
    }
    return next;
  }

 private:
  int step(PatternStep s) {
    program_.steps.push_back(s);
    return static_cast<int>(program_.steps.size()) - 1;
  }
  int split(int first, int second) { return step({.kind = PatternStepKind::split, .next = first, .other = second}); }

  // x{m,n} as m copies of x, then n - m nested optional ones; x{m,} as m
  // copies, then a loop.
  int repeat(const Node& n, int next) {
    const int child = n.children.front();
    int rest = next;
    if (n.most == unbounded) {
      // The split is written first because the child has to lead back to it, so its own way into
      // the child is filled in after. The right side of the assignment runs before the left, so
      // the step is looked up after node() has added to the vector.
      rest = split(-1, next);
      program_.steps[rest].next = node(child, rest);
    } else {
      // Each split can leave straight for `next`. For a{1,3} with the match at 0, the optional
      // copies are a at 1, split 2 to 1 or 0, a at 3, split 4 to 3 or 0; the required a at 5 goes
      // to 4.
      for (int i = n.least; i < n.most; ++i) rest = split(node(child, rest), next);
    }
    // The child is laid out anew for each copy, since every copy goes on to a different step.
    for (int i = 0; i < n.least; ++i) rest = node(child, rest);
    return rest;
  }

  PatternProgram& program_;
  const std::vector<Node>& nodes_;
};

}  // namespace

Result<std::string, PatternProgram> compilePatternProgram(std::string_view pattern) {
  Reader reader(pattern);
  const int root = reader.whole();
  if (root < 0) return reader.problem();
  PatternProgram program;
  // The nodes name their sets by index, so moving the vector out as it stands keeps those indexes
  // right for the steps.
  program.sets = std::move(reader.sets());
  program.steps.reserve(static_cast<std::size_t>(reader.nodes()[root].steps) + 1);
  // The match is laid first, as step 0, because every other step needs to know where it goes on.
  // An empty pattern adds nothing to it and starts at the match itself.
  const int match = static_cast<int>(program.steps.size());
  program.steps.push_back({.kind = PatternStepKind::match});
  program.start = Layout(program, reader.nodes()).node(root, match);
  return program;
}
