/*
 * Holds a table of answers the program is expected to refuse, each row paired with the full text
 * of the reason. Rows refused for the same cause share one string, so a changed wording is
 * corrected in one place. The table is built on the first call and handed out by reference
 * afterwards.
 */
#include "support/refused_answers.h"

namespace {

// The row with "groceries1" has 10 bytes, just one over this limit.
const std::string typeTooLong =
    "The type of payment can be at most 9 bytes in the file (an accented letter may take two); the transaction was "
    "not added.";
const std::string whoTooLong =
    "Who made the payment can be at most 4 bytes in the file (an accented letter may take two); the transaction was "
    "not added.";
const std::string notANumber = "The amount must be a number, such as 12.50 or -45; the transaction was not added.";
const std::string tooLarge = "The amount is too large to hold; the transaction was not added.";
const std::string tooSmall = "The amount is too small to hold (it would be kept as 0); the transaction was not added.";

// This is 1e400 written out, while the largest double is about 1.8e308.
const std::string hugeWithoutExponent = "1" + std::string(400, '0');
const std::string hugeNegativeWithAPoint = "-1" + std::string(400, '0') + ".5";
// This is 1e-401, below the smallest positive double of about 4.9e-324.
const std::string tinyWithoutExponent = "0." + std::string(400, '0') + "1";

}  // namespace

const std::vector<RefusedAnswer>& refusedAnswers() {
  using R = RefusedAnswer::Refused;
  // Some rows keep c_str() pointers into the strings above, so those must be constructed before
  // the first call.
  static const std::vector<RefusedAnswer> answers = {
      {"groceries1", "t", "5", R::type, typeTooLong},
      {"food", "tomwx", "5", R::who, whoTooLong},
      {"food", "t", "1e39", R::amount, tooLarge},
      {"food", "t", "-1e39", R::amount, tooLarge},
      {"food", "t", "1e50", R::amount, tooLarge},
      {"food", "t", "1e-50", R::amount, tooSmall},
      {"food", "t", "-1e-46", R::amount, tooSmall},
      {"food", "t", "+1e-400", R::amount, tooSmall},
      {"food", "t", "0.00000000000000000000000000000000000000000000000001", R::amount, tooSmall},
      // Beyond double precision without an exponent.
      {"food", "t", hugeWithoutExponent.c_str(), R::amount, tooLarge},
      {"food", "t", hugeNegativeWithAPoint.c_str(), R::amount, tooLarge},
      {"food", "t", tinyWithoutExponent.c_str(), R::amount, tooSmall},
      {"food", "t", "1e-", R::amount, notANumber},
      {"food", "t", "1e-50x", R::amount, notANumber},
      {"food", "t", "-inf", R::amount, notANumber},
      {"food", "t", "12..5", R::amount, notANumber},
  };
  return answers;
}
