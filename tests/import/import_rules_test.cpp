/*
 * Checks how the text of a rules file becomes an ImportRules value, and how that value then gives
 * a statement row its type, who-code, account and skip mark. Text goes through readImportRules,
 * whose result holds either a value or a failure message, so the tests ask done() or failed()
 * before they take either one. The row tests pass the value on to assignmentsFor, together with
 * the row's fields and the row as a whole. Each test reads rules text of its own; the file name
 * that opens the refusals is all they share.
 */
#include "import/import_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view rulesName = "bank.rules";

// Gives the failure message, or an empty string when the text is accepted. A text that should have
// been refused thus shows up as a plain mismatch with the expected message, and failure() is asked
// for only where there is one.
std::string refusalOf(std::string_view text) {
  const auto rules = readImportRules(text, rulesName);
  return rules.failed() ? rules.failure() : "";
}

// Both comment signs, a blank line and an indented comment stand among the directives and must
// leave no trace in the result. The last line ends in CR LF, so the who-code comes out as "t" only
// if the CR is dropped.
TEST(ImportRules, EachDirectiveOfTheLayout) {
  const auto rules = readImportRules(
      "# a German bank\n"
      "skip 4\n"
      "separator ;\n"
      "\n"
      "fields date, , description, amount, balance, code, mine\n"
      "date-format %d.%m.%Y\n"
      "decimal-mark ,\n"
      "newest-first\n"
      "encoding ISO-8859-1\n"
      "  ; an indented comment\n"
      "account savings\n"
      "type misc\n"
      "who t\r\n",
      rulesName);
  ASSERT_TRUE(rules.done()) << rules.failure();
  const ImportRules& read = rules.value();
  EXPECT_EQ(read.skipRecords, 4u);
  EXPECT_EQ(read.separator, ';');
  // The blank between two commas keeps its place as an empty name. Were it dropped, description
  // would move from column 2 to 1 and each later column would be read one field too far left. A
  // name with no meaning of its own, such as mine, is kept too, since patterns may refer to fields
  // by name.
  EXPECT_EQ(read.fieldNames,
            (std::vector<std::string>{"date", "", "description", "amount", "balance", "code", "mine"}));
  // Columns are positions in fieldNames counted from 0, unlike the numbers after % in a pattern,
  // which count from 1.
  EXPECT_EQ(read.columns.date, 0u);
  EXPECT_EQ(read.columns.description, 2u);
  EXPECT_EQ(read.columns.amount, 3u);
  EXPECT_EQ(read.columns.balance, 4u);
  EXPECT_EQ(read.columns.code, 5u);
  EXPECT_FALSE(read.columns.amountIn);
  EXPECT_EQ(read.dateFormat, "%d.%m.%Y");
  EXPECT_EQ(read.decimalMark, ',');
  EXPECT_TRUE(read.newestFirst);
  EXPECT_EQ(read.encoding, StatementEncoding::iso8859_1);
  EXPECT_EQ(read.defaults.toSavings, true);
  EXPECT_EQ(read.defaults.type, "misc");
  EXPECT_EQ(read.defaults.who, "t");
  // Only rule words that are accepted without effect are collected here; the unknown field name
  // mine is not one of them.
  EXPECT_TRUE(read.ignoredWords.empty());
}

// The text opens with a UTF-8 byte order mark, which must not become part of the first word, or
// the line would no longer begin with "fields".
TEST(ImportRules, WhatALayoutLeavesUnsaid) {
  const auto rules = readImportRules(
      "\xEF\xBB\xBF"
      "fields date,amount-in,amount-out\n",
      rulesName);
  ASSERT_TRUE(rules.done()) << rules.failure();
  EXPECT_EQ(rules.value().skipRecords, 0u);
  EXPECT_EQ(rules.value().separator, ',');
  // Empty can only mean that no format was given, because a date-format line with nothing after it
  // is refused.
  EXPECT_EQ(rules.value().dateFormat, "");
  EXPECT_EQ(rules.value().decimalMark, '.');
  EXPECT_FALSE(rules.value().newestFirst);
  EXPECT_EQ(rules.value().encoding, StatementEncoding::utf8);
  EXPECT_EQ(rules.value().columns.amountIn, 1u);
  EXPECT_EQ(rules.value().columns.amountOut, 2u);
  // The type and who-code are tested for being set at all, not for what they hold.
  EXPECT_FALSE(rules.value().defaults.toSavings || rules.value().defaults.type || rules.value().defaults.who);
}

// A bare skip counts as 1, while skip 0 is allowed and equals leaving it out. TAB may be written
// in either case. Each line comes after the fields list, which shows that these directives need
// not precede it and that a separator of ; leaves the list itself split on commas.
TEST(ImportRules, SkipAndSeparatorWords) {
  const struct {
    std::string_view line;
    std::size_t skip;
    char separator;
  } cases[] = {
      {"skip", 1, ','},        {"skip 0", 0, ','},      {"skip 12", 12, ','},       {"separator ,", 0, ','},
      {"separator ;", 0, ';'}, {"separator |", 0, '|'}, {"separator TAB", 0, '\t'}, {"separator tab", 0, '\t'},
  };
  for (const auto& c : cases) {
    const auto rules = readImportRules("fields date,amount\n" + std::string(c.line) + "\n", rulesName);
    // Stops at the first refused line, since the checks below need a value.
    ASSERT_TRUE(rules.done()) << c.line << ": " << rules.failure();
    EXPECT_EQ(rules.value().skipRecords, c.skip) << c.line;
    EXPECT_EQ(rules.value().separator, c.separator) << c.line;
  }
}

// hledger's own names for the first posting's amount and balance read as ours.
TEST(ImportRules, HledgersNumberedFieldsOfTheFirstPosting) {
  // The numbered names fill the same columns as amount-in, amount-out and balance. For that reason
  // amount-in and amount1-in together count as one field named twice.
  const auto rules = readImportRules("fields date, amount1-in, amount1-out, balance1\n", rulesName);
  ASSERT_TRUE(rules.done()) << rules.failure();
  EXPECT_EQ(rules.value().columns.amountIn, 1u);
  EXPECT_EQ(rules.value().columns.amountOut, 2u);
  EXPECT_EQ(rules.value().columns.balance, 3u);
}

TEST(ImportRules, HledgersAssignmentsAreAcceptedAndNamedOnce) {
  const auto rules = readImportRules(
      "fields date,description,amount\n"
      "account1 assets:bank\n"
      "currency EUR\n"
      "if shop\n"
      " account2 expenses:shop\n"
      " comment bought\n"
      " description %description\n"
      " type food\n"
      "if rent\n"
      " account2 expenses:rent\n"
      " comment2 x\n"
      " date2 %date\n"
      " status *\n"
      "balance-type ==\n",
      rulesName);
  ASSERT_TRUE(rules.done()) << rules.failure();
  // Words stand in order of first appearance: account2 occurs in both blocks but is listed once,
  // ahead of comment. The type rule is missing from the list because it is carried out.
  EXPECT_EQ(rules.value().ignoredWords,
            (std::vector<std::string>{"account1", "currency", "account2", "comment", "description", "comment2", "date2",
                                      "status", "balance-type"}));
  // The second block holds nothing but ignored words and is still kept. Ignored words also count
  // as rules under an if, so such a block is not refused as empty.
  EXPECT_EQ(rules.value().blocks.size(), 2u);
}

// Every refusal names the rules file and the line that stands in the way.
TEST(ImportRules, RefusalsNameTheLine) {
  const struct {
    std::string_view text;
    std::string_view refusal;
  } cases[] = {
      {"fields date,amount\n\nfrobnicate 3\n",
       "bank.rules line 3: \"frobnicate\" is no rule of an import's rules file"},
      {"fields date,amount\nskip two\n", "bank.rules line 2: skip takes a number of lines, such as skip 1"},
      {"fields date,amount\nskip -1\n", "bank.rules line 2: skip takes a number of lines, such as skip 1"},
      {"separator :\nfields date,amount\n", "bank.rules line 1: the separator must be one of , ; | TAB"},
      {"fields date,amount\ndecimal-mark '\n", "bank.rules line 2: the decimal-mark must be . or ,"},
      {"fields date,amount\ndate-format %d.%m.%Y %H:%M\n",
       "bank.rules line 2: the date-format \"%d.%m.%Y %H:%M\" cannot be read: %H is none of %d %m %Y %y %-d %-m %b"},
      {"fields date,amount\ndate-format\n", "bank.rules line 2: the date-format \"\" cannot be read: it is empty"},
      {"fields date,amount\nnewest-first yes\n", "bank.rules line 2: newest-first takes nothing after it"},
      {"fields date,amount\nencoding koi8-r\n",
       "bank.rules line 2: the encoding must be one of utf-8, iso-8859-1, iso-8859-15, windows-1252"},
      {"fields date,amount\naccount cash\n", "bank.rules line 2: the account must be current or savings"},
      {"fields date,amount\ntype restaurant\n",
       "bank.rules line 2: the type can be at most 9 bytes in the file (an accented letter may take two); the "
       "statement was not added"},
      {"fields date,amount\ntype eating out\n",
       "bank.rules line 2: the type must be one word, without spaces; the statement was not added"},
      {"fields date,amount\ntype\n",
       "bank.rules line 2: the type must be one word, without spaces; the statement was not added"},
      {"fields date,amount\nwho tw\x1b\n",
       "bank.rules line 2: the who-code cannot hold a control character, such as Esc; the statement was not added"},
      {"fields date,amount\nif x\n who wives\n",
       "bank.rules line 3: the who-code can be at most 4 bytes in the file (an accented letter may take two); the "
       "statement was not added"},
      {"fields date,amount\nif shop\ntype food\n", "bank.rules line 2: the if block has no rule indented under it"},
      {"fields date,amount\nif shop\n", "bank.rules line 2: the if block has no rule indented under it"},
      {"fields date,amount\nif\n type food\n", "bank.rules line 3: the if block above has no pattern"},
      {"fields date,amount\n type food\n", "bank.rules line 2: an indented rule stands outside an if block"},
      {"fields date,amount\nif\n& shop\n type food\n",
       "bank.rules line 3: a pattern starting with & has no pattern before it"},
      {"fields date,amount\nif\nshop\n&\n type food\n", "bank.rules line 4: the pattern is empty"},
      {"fields date,amount\nif\n%amount\n type food\n", "bank.rules line 3: the pattern is empty"},
      {"fields date,amount\nif % shop\n type food\n", "bank.rules line 2: a % names no field"},
      {"fields date,amount\nif\nshop\n%payee shop\n type food\n",
       "bank.rules line 4: the field %payee is not in the fields list"},
      {"if %0 shop\n type food\nfields date,amount\n", "bank.rules line 1: the field %0 is not in the fields list"},
      {"fields date,amount\nif shop\n skip 2\n", "bank.rules line 3: skip in an if block takes nothing after it"},
      {"fields date,amount\nif shop\n end\n", "bank.rules line 3: \"end\" is no rule of an import's rules file"},
      {"fields date,amount\nif shop\n amount -%amount\n",
       "bank.rules line 3: \"amount\" is no rule of an import's rules file"},
      {"fields date,amount\ninclude common.rules\n",
       "bank.rules line 2: \"include\" is no rule of an import's rules file"},
      {"fields date,amount\nif,type\nshop,food\n",
       "bank.rules line 2: \"if,type\" is no rule of an import's rules file"},
      {"fields date,amount\naccount0 x\n", "bank.rules line 2: \"account0\" is no rule of an import's rules file"},
      {"fields date,amount\nfields date,amount\n", "bank.rules line 2: a second fields list"},
      {"fields description,amount\n", "bank.rules line 1: the fields list names no date"},
      {"fields date,description\n", "bank.rules line 1: the fields list names no amount, amount-in or amount-out"},
      {"fields date,amount,amount-out\n",
       "bank.rules line 1: the fields list names both amount and amount-in or amount-out"},
      {"fields date,amount,date\n", "bank.rules line 1: the field date is named twice"},
      {"fields date,amount-in,amount1-in\n", "bank.rules line 1: the field amount1-in is named twice"},
      {"fields date, my field, amount\n",
       "bank.rules line 1: the field name \"my field\" holds more than letters, digits, _ and -"},
      {"skip 1\ntype food\n", "bank.rules has no fields list, which names the statement's columns"},
      {"", "bank.rules has no fields list, which names the statement's columns"},
  };
  // The whole message is compared, so any change of wording in a refusal must be made here as
  // well. A mismatch does not end the loop, and the rules text printed with it tells which case
  // failed.
  for (const auto& c : cases) EXPECT_EQ(refusalOf(c.text), c.refusal) << c.text;
  // The matcher's own words follow on why a pattern is none.
  EXPECT_TRUE(refusalOf("fields date,amount\nif\nshop\n%amount (12\n type x\n")
                  .starts_with("bank.rules line 4: the pattern \"(12\" cannot be read: "));
}

struct AssignedCase {
  // Split at every comma with no regard for quotes, so no field in a case can hold a comma.
  std::string_view row;   // the fields, joined by commas
  std::string_view type;  // empty: none
  std::string_view who;
  bool toSavings = false;
  bool skip = false;
};

// Reads the rules once and tries every row against them. Unset assignments are flattened to "" or
// false before comparing, so a case cannot tell an unset account from one set to current.
void expectAssignments(std::string_view rulesText, const std::vector<AssignedCase>& cases) {
  const auto rules = readImportRules(rulesText, rulesName);
  ASSERT_TRUE(rules.done()) << rules.failure();
  for (const AssignedCase& c : cases) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      // After the last comma find gives npos, which min cuts down to the row's size; that takes
      // the remainder as the last field and ends the loop. A row ending in a comma therefore
      // yields a final empty field, and an empty row yields one empty field.
      const std::size_t comma = std::min(c.row.find(',', start), c.row.size());
      fields.emplace_back(c.row.substr(start, comma - start));
      if (comma == c.row.size()) break;
      start = comma + 1;
    }
    // Patterns with a % look at the fields and the others at the row, so both are passed.
    const RuleAssignments assigned = assignmentsFor(rules.value(), fields, c.row);
    EXPECT_EQ(assigned.type.value_or(""), c.type) << c.row;
    EXPECT_EQ(assigned.who.value_or(""), c.who) << c.row;
    EXPECT_EQ(assigned.toSavings.value_or(false), c.toSavings) << c.row;
    EXPECT_EQ(assigned.skip, c.skip) << c.row;
  }
}

// Every matching block applies in file order, a later assignment winning,
// over the defaults at the top; lines of matchers are OR'd, & AND'ed.
TEST(ImportRules, MatchingBlocksApplyInOrderTheLastWinning) {
  // "Aldi Sued,-3.10" gets food and w from the first block, then discount from the second, which
  // sets no who-code and so leaves w standing. With 3.10 the & line finds no minus sign and food
  // remains. "Fuel Aldi" fails ^aldi but meets the fuel block. %3 is the amount, so ^50 takes both
  // 500 and 50. A skipped row still carries its other assignments, as "Transfer Interest" shows.
  expectAssignments(
      "fields date, description, amount\n"
      "type misc\n"
      "if rewe|aldi\n"
      " type food\n"
      " who w\n"
      "if\n"
      "%description ^aldi\n"
      "& %amount -\n"
      " type discount\n"
      "if\n"
      "fuel\n"
      "petrol\n"
      " type fuel\n"
      " who t\n"
      "if %3 ^50\n"
      " account savings\n"
      "if %description interest\n"
      " skip\n",
      {
          {"2027-01-02,REWE Markt,-12.50", "food", "w"},
          {"2027-01-02,Aldi Sued,-3.10", "discount", "w"},
          {"2027-01-02,Aldi Sued,3.10", "food", "w"},
          {"2027-01-02,Shell petrol,-40", "fuel", "t"},
          {"2027-01-02,Fuel Aldi,-40", "fuel", "t"},
          {"2027-01-02,Transfer,500", "misc", "", true},
          {"2027-01-02,Transfer Interest,50", "misc", "", true, true},
          {"2027-01-02,Rent,-700", "misc", ""},
      });
}

// A pattern on one field sees that field alone, and one on the whole row the
// fields joined with commas; a field that a short row lacks is empty.
TEST(ImportRules, FieldAndRowMatchers) {
  // The first pattern reaches across a comma, which only the joined row can satisfy. In ^none|gift
  // the anchor binds to none alone: "no gift" matches through gift, while "is none" does not
  // match. The type never would appear if a pattern on description were shown the whole row, which
  // starts with 2027. The last row has three fields for four names, so its note is empty and the
  // gift in its description does not count.
  expectAssignments(
      "fields date, description, amount, note\n"
      "if ^2027-01-02,shop\n"
      " type row\n"
      "if %note ^none|gift\n"
      " who n\n"
      "if %description ^2027\n"
      " type never\n",
      {
          {"2027-01-02,Shop,-1,gift", "row", "n"},
          {"2027-01-03,Shop,-1,none", "", "n"},
          {"2027-01-03,Shop,-1,no gift", "", "n"},
          {"2027-01-03,Shop,-1,is none", "", ""},
          {"2027-01-03,Shop gift,-1", "", ""},
      });
}

}  // namespace
