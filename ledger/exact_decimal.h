#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A decimal number held exactly, however many digits it needs: the report's
// sums are made of the amounts as the file writes them, never of floats.
class ExactDecimal {
 public:
  ExactDecimal() = default;

  // The value of an amount text the ledger reader accepts, such as -45.5,
  // 1.23457e+006 or 1e-005. Other text gives an unspecified value.
  static ExactDecimal fromText(std::string_view text);
  // units / 10^scale.
  static ExactDecimal fromUnits(std::int64_t units, int scale);

  ExactDecimal& operator+=(const ExactDecimal& other);
  friend ExactDecimal operator-(ExactDecimal value) {
    value.negative_ = !value.negative_ && !value.isZero();
    return value;
  }

  bool isZero() const { return limbs_.empty(); }
  bool isNegative() const { return negative_; }
  // The smallest whole number at or above the value, for magnitudes below
  // 2^62: 1.01 gives 2, -1.99 gives -1.
  std::int64_t ceiling() const;
  // Near value, for scaling a picture; never for a figure that is shown.
  double approximate() const;
  // At least two decimals and every further one the value needs: 12.50,
  // -0.125, 10000.00. Zero is 0.00, never -0.00.
  std::string text() const;
  // Plain decimal notation with no more digits than the value needs: 12.5,
  // -0.00001, 1234570. Zero is 0.
  std::string plainText() const;
  // Rounded to six significant digits, halves away from zero, in the notation
  // the files write amounts in: 2394.5, 0, 1.23457e+006, 1e-005.
  std::string amountText() const;

  // Orders by value.
  friend int compare(const ExactDecimal& a, const ExactDecimal& b);
  friend bool operator==(const ExactDecimal& a, const ExactDecimal& b) { return compare(a, b) == 0; }

 private:
  void scaleTo(int scale);
  void trim();

  bool negative_ = false;
  std::vector<std::uint32_t> limbs_;  // the magnitude in base 10^9, lowest limb first
  int scale_ = 0;                     // digits after the decimal point
};

// Adds the plain decimal notation of an amount text the ledger reader
// accepts, as ExactDecimal::plainText writes it, never through a float:
// 1.23457e+006 is 1234570, 1e-005 is 0.00001, 12.50 is 12.5, -0 is 0.
void appendPlainAmount(std::string& out, std::string_view amountText);

// A running sum of amount texts. Amounts as the program writes them are
// added as whole numbers of billionths, which is fast; anything else, and a
// sum that outgrows those, goes into an ExactDecimal, made only then, so that
// the report's many sums of billionths alone take little room.
class ExactSum {
 public:
  ExactSum() = default;
  ExactSum(const ExactSum& other);
  ExactSum& operator=(const ExactSum& other);
  ExactSum(ExactSum&&) noexcept = default;
  ExactSum& operator=(ExactSum&&) noexcept = default;
  ~ExactSum() = default;

  void add(std::string_view amountText);
  void add(const ExactSum& other);
  // Adds a value given in whole billionths, for readers that have the
  // digits already.
  void addBillionths(std::int64_t units) {
    added_ = true;
    addUnits(units);
  }
  ExactDecimal value() const;
  // value().text(), made straight from the billionths when they are all the sum holds.
  std::string text() const;
  bool empty() const { return !added_; }
  // Orders by value, without making the values when both are billionths alone.
  friend int compare(const ExactSum& a, const ExactSum& b) {
    if (a.billionthsAlone() && b.billionthsAlone()) return (a.units_ > b.units_) - (a.units_ < b.units_);
    return compare(a.value(), b.value());
  }

 private:
  static constexpr int unitScale = 9;
  void addUnits(std::int64_t units);
  ExactDecimal& rest();
  bool billionthsAlone() const { return !rest_ || rest_->isZero(); }

  std::int64_t units_ = 0;
  std::unique_ptr<ExactDecimal> rest_;  // none until a sum needs more than billionths
  bool added_ = false;                  // whether any amount was added
};
