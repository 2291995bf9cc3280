// The import's row patterns: POSIX extended syntax with word boundaries,
// ASCII case folded, what a rules file writes, the patterns refused with
// their place, and texts that would take a backtracking matcher for ever.
#include "import/row_pattern.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "import/pattern_program.h"

namespace {

using namespace std::string_view_literals;

struct MatchCase {
  std::string_view pattern;
  std::string_view text;
  bool found;
};

const MatchCase kMatchCases[] = {
    // Literals, anywhere in the text; the empty pattern matches everything.
    {"food", "Lidl food 12", true},
    {"abc", "ab", false},
    {"abc", "xxabxabcx", true},
    {"", "", true},
    {"", "anything", true},
    // ASCII case is folded both ways, in literals, ranges and classes alike.
    {"rewe", "REWE MARKT GMBH", true},
    {"REWE", "rewe markt", true},
    {"[a-c]x", "BX", true},
    {"[^a]", "A", false},
    {"[^a]", "Ab", true},
    {"[[:upper:]]", "a", true},
    {"^[[:lower:]]+$", "ABC", true},
    // Bytes beyond ASCII match themselves only: no case folding of them.
    {"stra\xc3\x9f"
     "e",
     "HAUPTSTRA\xc3\x9f"
     "E 5",
     true},
    {"\xc3\xa4", "\xc3\x84", false},
    // `.` takes one byte, whatever it is: a line feed, a NUL, half of a character.
    {"a.c", "abc", true},
    {"a.c", "ac", false},
    {"a.b", "a\nb", true},
    {"a.b", "a\0b"sv, true},
    {"a..b",
     "a\xc3\xa4"
     "b",
     true},
    {"a.b",
     "a\xc3\xa4"
     "b",
     false},
    // Bracket expressions: ranges, a ] or - taken as itself, classes, negation.
    {"[0-9][0-9][0-9][0-9]", "Rechnung 2026", true},
    {"[0-9][0-9][0-9][0-9]", "Rechnung 202", false},
    {"[]x]", "]", true},
    {"[^]x]", "]", false},
    {"[a-]", "-", true},
    {"[%--]", ",", true},
    {"[[:digit:][:space:]]", "\t", true},
    {"[[:digit:]]", "x", false},
    {"[[:alpha:]]", "1_", false},
    {"[[:alnum:]]", "_", false},
    {"[[:alnum:]]", "7", true},
    {"[[:punct:]]", "!", true},
    {"[[:punct:]]", "a 1", false},
    {"[[:space:]]", "a\rb", true},
    {"x[[:space:]]y", "x_y", false},
    {"[\\.]", "\\", true},  // a backslash inside brackets is itself
    {"[^,]*,", "no comma", false},
    {"^[^,]*,", "one, two", true},
    // A character of more than one byte inside brackets is its whole sequence.
    {"[\xc3\xa4\xc3\xb6]", "K\xc3\xb6ln", true},
    {"x[\xc3\xa4\xc3\xb6]y", "x\xc3y", false},
    {"^[a\xc3\xa4]+$",
     "a\xc3\xa4"
     "A",
     true},
    // Repeats, also of groups and of characters of more than one byte.
    {"ab*c", "ac", true},
    {"ab*c", "abbbc", true},
    {"ab+c", "ac", false},
    {"ab+c", "abbc", true},
    {"ab?c", "abbc", false},
    {"ab?c", "xacx", true},
    {"^a{3}$", "aaa", true},
    {"^a{3}$", "aaaa", false},
    {"^a{2,}$", "a", false},
    {"^a{2,}$", "aaaaaaa", true},
    {"^a{2,3}$", "aa", true},
    {"^a{2,3}$", "aaaa", false},
    {"^a{0,1}$", "", true},
    {"^(ab){2}$", "abab", true},
    {"^(ab){2}$", "aba", false},
    {"^\xc3\xa4+$", "\xc3\xa4\xc3\xa4", true},
    {"^\xc3\xa4+$", "\xc3\xa4\xa4", false},
    {"^(a*)*$", "aaa", true},
    {"^(a|b)*c", "ababbc", true},
    {"^a**$", "aa", true},
    {"^a{2}{2}$", "aaaa", true},
    {"^a{2}{2}$", "aaa", false},
    {"x{0}y", "y", true},
    {"a{255}", std::string_view("aaaa"), false},
    // Alternation, groups, the empty group.
    {"REWE|EDEKA", "EDEKA CENTER", true},
    {"REWE|EDEKA", "ALDI SUED", false},
    {"^(a|b)c$", "bc", true},
    {"^(a|b)c$", "abc", false},
    {"^ab|cd$", "abxx", true},
    {"^ab|cd$", "xxcd", true},
    {"^ab|cd$", "xabcdx", false},
    {"a()b", "ab", true},
    {"(|x)y", "y", true},
    // Anchors hold at the text's edges only, not at a line end inside it.
    {"^AMAZON", "AMAZON EU SARL", true},
    {"^AMAZON", "PAYPAL AMAZON", false},
    {"ON$", "AMAZON", true},
    {"ON$", "AMAZON ", false},
    {"^b", "a\nb", false},
    {"a$", "a\nb", false},
    {"^$", "", true},
    {"^$", "x", false},
    {"a^b", "a^b", false},
    // A pattern anchored at the start in every way stops where it fails;
    // one anchored in some ways only goes on searching.
    {"^a|^b", "xb", false},
    {"(^a|b)c", "xbc", true},
    {"(^a|b)c", "xac", false},
    {"(^a|b)c", "acx", true},
    // Escapes of the characters that mean something.
    {"a\\.b", "a.b", true},
    {"a\\.b", "axb", false},
    {"\\(1\\)", "(1)", true},
    {"\\\\", "C:\\", true},
    {"\\$5", "costs $5", true},
    {"a\\|b", "a|b", true},
    {"a\\|b", "a", false},
    {"\\*\\+\\?\\{\\}\\[\\]\\^", "*+?{}[]^", true},
    {"x}y]", "x}y]", true},
    // Word boundaries: ASCII letters, digits and _ are word characters.
    {"\\bLIDL\\b", "LIDL SAGT DANKE", true},
    {"\\bLIDL\\b", "(LIDL)", true},
    {"\\bLIDL\\b", "LIDLX", false},
    {"\\bLIDL\\b", "XLIDL", false},
    {"\\bLIDL\\b", "LIDL_1", false},
    {"\\bLIDL\\b", "2LIDL", false},
    {"\\bLIDL\\b", "LIDL\xc3\xa4", true},  // a byte beyond ASCII is no word character
    {"\\<ALDI\\>", "ALDI SUED", true},
    {"\\<ALDI", "KALDI", false},
    {"ALDI\\>", "ALDIS", false},
    {"ALDI\\>", "ALDI.", true},
    {"\\<", "x", true},
    {"\\<", " .", false},
    {"\\>", "x", true},
    {"\\b", "", false},
    {"\\b", " ", false},
    {"a\\b b", "a b", true},
    {"a\\bb", "ab", false},
    // What hledger users write in their rules.
    {"^\"?AMAZON", "\"AMAZON MKTPLACE PMTS\",\"-12.50\"", true},
    {"^\"?AMAZON", "AMAZON.DE", true},
    {"^\"?AMAZON", "\"\"AMAZON", false},
    {"REWE|EDEKA", "2026-12-01,Rewe Markt GmbH,-23.40", true},
    {"^[0-9]{2}\\.[0-9]{2}\\.[0-9]{4};", "01.12.2026;Gehalt;1.665,70", true},
    {"gehalt|lohn", "01.12.2026;GEHALT DEZEMBER;1.665,70", true},
    {"(netflix|spotify)\\b", "SPOTIFYAB", false},
    {"paypal.*ebay", "PAYPAL *EBAY DE", true},
    {"^-", "-45.50", true},
    {"[[:digit:]]+,[[:digit:]]{2}$", "Miete;-850,00", true},
};

TEST(RowPattern, MatchesAsTheTableSays) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + std::string(c.text));
    const auto pattern = compileRowPattern(c.pattern);
    ASSERT_TRUE(pattern.done()) << pattern.failure();
    EXPECT_EQ(pattern.value().foundIn(c.text), c.found);
    // Again, now that the states this text reached are built and kept.
    EXPECT_EQ(pattern.value().foundIn(c.text), c.found);
  }
}

// One pattern over many texts reuses the states it built for the earlier
// ones, and its copies share them: every answer is still the text's own.
TEST(RowPattern, KeptStatesGiveEachTextItsOwnAnswer) {
  const auto compiled = compileRowPattern("\\bLIDL\\b|^\"?AMAZON|rewe.*[0-9]{2}$");
  ASSERT_TRUE(compiled.done()) << compiled.failure();
  const RowPattern copy = compiled.value();
  const std::pair<std::string_view, bool> texts[] = {
      {"LIDL", true},
      {"LIDLS", false},
      {"\"AMAZON", true},
      {"X AMAZON", false},
      {"REWE 12", true},
      {"REWE 1", false},
      {"", false},
      {"lidl", true},
      {"amazon lidl", true},
      {"rewe 12 lidlx", false},
      {"rewe 12 lidl", true},
      {"\"\"amazon", false},
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& [text, found] : texts) {
      SCOPED_TRACE(std::string(text));
      EXPECT_EQ(compiled.value().foundIn(text), found);
      EXPECT_EQ(copy.foundIn(text), found);
    }
  }
}

struct RefusedCase {
  std::string_view pattern;
  std::string_view why;  // after "the pattern "X" is not a regular expression: "
};

const RefusedCase kRefusedCases[] = {
    {"(ab", "the ( at character 1 is never closed"},
    {"a(b(c)", "the ( at character 2 is never closed"},
    {"ab)", "the ) at character 3 has no ( before it"},
    {"\xc3\xa4)", "the ) at character 2 has no ( before it"},  // characters, not bytes
    {"*a", "the * at character 1 repeats nothing"},
    {"a|+b", "the + at character 3 repeats nothing"},
    {"(?a)", "the ? at character 2 repeats nothing"},
    {"{2}", "the { at character 1 repeats nothing"},
    {"^*", "the * at character 2 repeats an anchor, which takes no text"},
    {"a\\b+", "the + at character 4 repeats an anchor, which takes no text"},
    {"[ab", "the [ at character 1 is never closed"},
    {"[]", "the [ at character 1 is never closed"},
    {"x[^]", "the [ at character 2 is never closed"},
    {"[[:alpha:]", "the [ at character 1 is never closed"},
    {"[[:alpha]]", "the [: at character 2 is never closed"},
    {"[[:word:]]",
     "the class at character 2 is none of [:alpha:], [:digit:], [:alnum:], [:space:], [:upper:], [:lower:], "
     "[:punct:], [:blank:], [:xdigit:], [:cntrl:], [:print:], [:graph:]"},
    {"[[.a.]]", "the collating element at character 2 is not supported"},
    {"[z-a]", "the range at character 2 runs backwards"},
    {"[a-\xc3\xa4]", "the range at character 2 has a character of more than one byte"},
    {"[^\xc3\xa4]", "the [^ at character 1 leaves out a character of more than one byte, which it cannot"},
    {"a{2,1}", "the repeat at character 2 counts from more to fewer"},
    {"a{x}", "the { at character 2 is not a repeat {m}, {m,} or {m,n}"},
    {"a{2", "the { at character 2 is not a repeat {m}, {m,} or {m,n}"},
    {"a{2,", "the { at character 2 is not a repeat {m}, {m,} or {m,n}"},
    {"a{,3}", "the { at character 2 is not a repeat {m}, {m,} or {m,n}"},
    {"a{1 }", "the { at character 2 is not a repeat {m}, {m,} or {m,n}"},
    {"a{256}", "the repeat at character 2 counts more than 255"},
    {"a{1,99999999999}", "the repeat at character 2 counts more than 255"},
    {"a\\", "it ends in a lone backslash"},
    {"\\d", "the escape \\d at character 1 means nothing here"},
    {"x\\w+", "the escape \\w at character 2 means nothing here"},
    {"(a{255}){255}", "its repeats make it too large to match"},
    {"[a-z]{255}{255}", "its repeats make it too large to match"},
};

TEST(RowPattern, RefusesWhatIsNoRegularExpressionSayingWhereItStands) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(std::string(c.pattern));
    const auto pattern = compileRowPattern(c.pattern);
    ASSERT_TRUE(pattern.failed());
    const std::string start = "the pattern \"" + std::string(c.pattern) + "\" is not a regular expression: ";
    if (c.pattern.size() <= 20)
      EXPECT_EQ(pattern.failure(), start + std::string(c.why));
    else
      EXPECT_TRUE(pattern.failure().ends_with(std::string(": ") + std::string(c.why))) << pattern.failure();
  }
}

TEST(RowPattern, RefusalShowsALongOrOddPatternSafely) {
  const auto longPattern = compileRowPattern("AMAZON|REWE|EDEKA|LIDL|ALDI(");
  ASSERT_TRUE(longPattern.failed());
  EXPECT_EQ(longPattern.failure(),
            "the pattern \"AMAZON|REWE|EDEKA|LI...\" is not a regular expression: "
            "the ( at character 28 is never closed");
  const auto withEscape = compileRowPattern("\x1b[");
  ASSERT_TRUE(withEscape.failed());
  EXPECT_EQ(withEscape.failure(),
            "the pattern \"\\x1b[\" is not a regular expression: the [ at character 2 is never closed");
}

// The largest counts and nesting that are allowed compile and match; one
// step further is refused, never a crash or an endless compile.
TEST(RowPattern, LimitsAreExactlyWhereTheySay) {
  const auto most = compileRowPattern("^a{255}$");
  ASSERT_TRUE(most.done());
  EXPECT_TRUE(most.value().foundIn(std::string(255, 'a')));
  EXPECT_FALSE(most.value().foundIn(std::string(254, 'a')));
  EXPECT_FALSE(most.value().foundIn(std::string(256, 'a')));
  EXPECT_TRUE(compileRowPattern("(a|b){0,255}c").done());

  const auto deep = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
  const auto deepest = compileRowPattern(deep(200));
  ASSERT_TRUE(deepest.done());
  EXPECT_TRUE(deepest.value().foundIn("xax"));
  const auto tooDeep = compileRowPattern(deep(201));
  ASSERT_TRUE(tooDeep.failed());
  EXPECT_TRUE(tooDeep.failure().ends_with("its groups nest more than 200 deep at character 201")) << tooDeep.failure();
  const auto stacked = compileRowPattern("a" + std::string(201, '?'));
  ASSERT_TRUE(stacked.failed());
  EXPECT_TRUE(stacked.failure().ends_with("its repeats nest more than 200 deep at character 202")) << stacked.failure();
  // A pattern of more literals than steps allowed.
  EXPECT_TRUE(compileRowPattern(std::string(mostPatternSteps + 1, 'x')).failed());
  EXPECT_TRUE(compileRowPattern(std::string(mostPatternSteps - 1, 'x')).done());
}

// Patterns that send a backtracking matcher into exponential time, on
// texts of 100,000 bytes: each answer comes back at once.
TEST(RowPattern, PathologicalPatternsStayLinear) {
  const std::string as(100'000, 'a');
  const std::pair<std::string_view, bool> cases[] = {
      {"(a*)*b", false},   {"(a|aa)*c", false},      {"^(a+)+$", true},
      {"(a|a)*b", false},  {"(.*a){20}x", false},    {"^(a?){50}a{50}$", false},
      {"(x+x+)+y", false}, {"a*a*a*a*a*a*b", false}, {"(a*)*$", true},
  };
  for (const auto& [pattern, found] : cases) {
    SCOPED_TRACE(std::string(pattern));
    const auto compiled = compileRowPattern(pattern);
    ASSERT_TRUE(compiled.done()) << compiled.failure();
    EXPECT_EQ(compiled.value().foundIn(as), found);
  }
}

// A pattern whose states are as many as the last eighteen bytes can be:
// the states outgrow what is kept and are built anew, and the answer is
// still the one the text's eighteenth byte from the end gives.
TEST(RowPattern, StatesDroppedAndBuiltAnewGiveTheSameAnswers) {
  const auto compiled = compileRowPattern("a[ab]{17}$");
  ASSERT_TRUE(compiled.done()) << compiled.failure();
  std::mt19937 random(38);
  for (int text = 0; text < 2; ++text) {
    std::string ab(100'000, 'a');
    for (char& c : ab) c = (random() & 1) ? 'a' : 'b';
    SCOPED_TRACE(text);
    EXPECT_EQ(compiled.value().foundIn(ab), ab[ab.size() - 18] == 'a');
  }
}

// Copies on two threads at once: each waits for the other's search, and
// every answer is its text's own.
TEST(RowPattern, CopiesSearchOnSeveralThreads) {
  const auto compiled = compileRowPattern("\\<(rewe|edeka)\\>.*-[0-9]+,[0-9]{2}$");
  ASSERT_TRUE(compiled.done()) << compiled.failure();
  const auto searchAll = [](RowPattern pattern, int& wrong) {
    for (int i = 0; i < 20'000; ++i) {
      const std::string amount = std::to_string(i % 997) + "," + std::to_string(10 + i % 90);
      wrong += !pattern.foundIn("01.12.2026;REWE Markt;-" + amount);
      wrong += pattern.foundIn("01.12.2026;REWEX Markt;-" + amount);
      wrong += pattern.foundIn("01.12.2026;edeka;+" + amount);
    }
  };
  int wrongFirst = 0;
  int wrongSecond = 0;
  std::thread first(searchAll, compiled.value(), std::ref(wrongFirst));
  std::thread second(searchAll, compiled.value(), std::ref(wrongSecond));
  first.join();
  second.join();
  EXPECT_EQ(wrongFirst, 0);
  EXPECT_EQ(wrongSecond, 0);
}

// Whether the steps match somewhere in the text, run one byte at a time
// with the set of steps reached, as the automaton's states are built, but
// with nothing kept, no byte classes and no early stop.
bool stepsMatch(const PatternProgram& program, std::string_view text) {
  const auto isWord = [&](std::size_t at) {
    return at < text.size() && isWordByte(static_cast<unsigned char>(text[at]));
  };
  std::vector<int> current;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const bool before = at > 0 && isWord(at - 1);
    const bool after = isWord(at);
    std::vector<int> pending = current;
    pending.push_back(program.start);
    std::vector<bool> seen(program.steps.size());
    std::vector<int> next;
    while (!pending.empty()) {
      const int index = pending.back();
      pending.pop_back();
      if (seen[static_cast<std::size_t>(index)]) continue;
      seen[static_cast<std::size_t>(index)] = true;
      const PatternStep& step = program.steps[static_cast<std::size_t>(index)];
      bool passes = true;
      switch (step.kind) {
        case PatternStepKind::match: return true;
        case PatternStepKind::split:
          pending.push_back(step.other);
          pending.push_back(step.next);
          continue;
        case PatternStepKind::byte:
          if (at < text.size() &&
              program.sets[static_cast<std::size_t>(step.set)].test(static_cast<unsigned char>(text[at])))
            next.push_back(step.next);
          continue;
        case PatternStepKind::test:
          switch (step.test) {
            case PatternTest::textStart: passes = at == 0; break;
            case PatternTest::textEnd: passes = at == text.size(); break;
            case PatternTest::wordBoundary: passes = before != after; break;
            case PatternTest::wordStart: passes = !before && after; break;
            case PatternTest::wordEnd: passes = before && !after; break;
          }
          if (passes) pending.push_back(step.next);
          continue;
      }
    }
    current = next;
  }
  return false;
}

// Random patterns of a few pieces on random texts of a few bytes: the
// automaton, built as the texts need it and kept from text to text, finds
// what the steps run one by one find.
TEST(RowPattern, AutomatonFindsWhatItsStepsFind) {
  const std::string_view pieces[] = {"a",   "b",    "B",    "_",           " ",     ".",   "*",       "+",
                                     "?",   "|",    "(",    ")",           "^",     "$",   "\\b",     "\\<",
                                     "\\>", "[ab]", "[^a]", "[[:upper:]]", "{1,2}", "{2}", "\xc3\xa4"};
  const std::string_view bytes = "abAB_ -\xc3\xa4";
  std::mt19937 random(38);
  int compared = 0;
  for (int tries = 0; tries < 4000; ++tries) {
    std::string pattern;
    for (int i = 1 + static_cast<int>(random() % 7); i > 0; --i) pattern += pieces[random() % std::size(pieces)];
    const auto compiled = compileRowPattern(pattern);
    const auto program = compilePatternProgram(pattern);
    ASSERT_EQ(compiled.done(), program.done()) << pattern;
    if (compiled.failed()) continue;
    ++compared;
    for (int texts = 0; texts < 20; ++texts) {
      std::string text;
      for (int i = static_cast<int>(random() % 8); i > 0; --i) text += bytes[random() % bytes.size()];
      ASSERT_EQ(compiled.value().foundIn(text), stepsMatch(program.value(), text)) << pattern << " in " << text;
    }
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
