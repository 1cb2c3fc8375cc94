// The job rules that both fronts apply: a typed window size or quick filter
// read in the window's form (the number that begins the text, or the value
// kept from before) and in the command line's form (the whole text), then
// checked against its range, with the message that refuses it.
#include "batch/job_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using zentor::NumberForm;

const char kWindowMessage[] = "Comparison window size must be between 16 and 65535 bytes";
const char kQuickMessage[] = "Quick filter must be between 0 and 1";
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::string Describe(const char* pszText, NumberForm form) {
  return std::string(form == NumberForm::kLeading ? "leading" : "whole") + " [" + pszText + "]";
}

struct WindowCase {
  const char* pszText;
  NumberForm form;
  std::int32_t nBefore;  // the value an earlier run left
  std::int32_t nAfter;
  const char* pszMessage;  // null: accepted
};

TEST(JobRules, WindowSizeIsReadInEachFrontsFormAndChecked) {
  const WindowCase cases[] = {
      {"16", NumberForm::kLeading, 0, 16, nullptr},
      {"65535", NumberForm::kWhole, 0, 65535, nullptr},
      {"15", NumberForm::kLeading, 0, 15, kWindowMessage},
      {"65536", NumberForm::kWhole, 1000, 65536, kWindowMessage},
      {"-5", NumberForm::kWhole, 1000, -5, kWindowMessage},
      // The window's form reads the number that begins the text ...
      {" 64 bytes", NumberForm::kLeading, 0, 64, nullptr},
      {"64k", NumberForm::kLeading, 0, 64, nullptr},
      // ... and keeps the earlier value without one, good or bad.
      {"abc", NumberForm::kLeading, 1000, 1000, nullptr},
      {"", NumberForm::kLeading, 5, 5, kWindowMessage},
      // The command line's form takes the whole text or refuses it.
      {" 64 bytes", NumberForm::kWhole, 1000, 1000, kWindowMessage},
      {"64k", NumberForm::kWhole, 1000, 1000, kWindowMessage},
      {"abc", NumberForm::kWhole, 1000, 1000, kWindowMessage},
      {"0x20", NumberForm::kWhole, 1000, 1000, kWindowMessage},
      // 2^32 + 1000 must not wrap to 1000, nor its negative to -1000.
      {"4294968296", NumberForm::kLeading, 0, kInt32Max, kWindowMessage},
      {"4294968296", NumberForm::kWhole, 0, kInt32Max, kWindowMessage},
      {"-4294968296", NumberForm::kWhole, 0, kInt32Min, kWindowMessage},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(Describe(c.pszText, c.form));
    std::int32_t nRead = c.nBefore;
    zentor::WindowSize size;
    const char* pszMessage = zentor::TakeWindowSize(c.pszText, c.form, nRead, size);
    EXPECT_EQ(nRead, c.nAfter);
    EXPECT_STREQ(pszMessage, c.pszMessage);
    // Only an admitted number makes a size; a refused one leaves the size as it was.
    const auto nSize =
        static_cast<std::uint32_t>(c.pszMessage ? zentor::kDefaultWindowSize : c.nAfter);
    EXPECT_EQ(size.Bytes(), nSize);
  }
}

struct QuickCase {
  const char* pszText;
  NumberForm form;
  double dBefore;
  double dAfter;  // NaN: not a number
  const char* pszMessage;
};

TEST(JobRules, QuickFilterIsReadInEachFrontsFormAndChecked) {
  const double dNan = std::nan("");
  const QuickCase cases[] = {
      {"0", NumberForm::kWhole, 0.5, 0.0, nullptr},
      {"1", NumberForm::kLeading, 0.0, 1.0, nullptr},
      {"1.0001", NumberForm::kWhole, 0.0, 1.0001, kQuickMessage},
      {"-0.1", NumberForm::kLeading, 0.0, -0.1, kQuickMessage},
      {"0.5x", NumberForm::kLeading, 0.0, 0.5, nullptr},
      {"0.5x", NumberForm::kWhole, 0.0, 0.0, kQuickMessage},
      {"", NumberForm::kLeading, 0.25, 0.25, nullptr},
      {"", NumberForm::kWhole, 0.25, 0.25, kQuickMessage},
      {".95", NumberForm::kWhole, 0.0, 0.95, nullptr},
      // A negative zero is taken as 0 (the report would print it as -0.00).
      {"-0", NumberForm::kWhole, 0.5, 0.0, nullptr},
      {"-0.0", NumberForm::kLeading, 0.5, 0.0, nullptr},
      // Not a number is outside every range; the command line does not read it.
      {"nan", NumberForm::kLeading, 0.0, dNan, kQuickMessage},
      {"nan", NumberForm::kWhole, 0.0, 0.0, kQuickMessage},
  };
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(Describe(c.pszText, c.form));
    double dValue = c.dBefore;
    const char* pszMessage = zentor::TakeQuickFilter(c.pszText, c.form, dValue);
    if (std::isnan(c.dAfter)) {
      EXPECT_TRUE(std::isnan(dValue)) << dValue;
    } else {
      EXPECT_EQ(dValue, c.dAfter);
      EXPECT_EQ(std::signbit(dValue), std::signbit(c.dAfter)) << dValue;
    }
    EXPECT_STREQ(pszMessage, c.pszMessage);
  }
}

TEST(JobRules, DefaultTextsStandForTheDefaultNumbersInBothForms) {
  for (const NumberForm form : {NumberForm::kLeading, NumberForm::kWhole}) {
    SCOPED_TRACE(Describe(zentor::kDefaultWindowSizeText, form));
    std::int32_t nRead = 0;
    zentor::WindowSize size;
    EXPECT_EQ(zentor::TakeWindowSize("64", form, nRead, size), nullptr);
    EXPECT_EQ(zentor::TakeWindowSize(zentor::kDefaultWindowSizeText, form, nRead, size), nullptr);
    EXPECT_EQ(nRead, zentor::kDefaultWindowSize);
    EXPECT_TRUE(size == zentor::WindowSize()) << "a new size is the first start's";
    double dValue = 0.5;
    EXPECT_EQ(zentor::TakeQuickFilter(zentor::kDefaultQuickFilterText, form, dValue), nullptr);
    EXPECT_EQ(dValue, zentor::kDefaultQuickFilter);
  }
}

}  // namespace
