// The rules of a job that both fronts apply before a run starts: the range of
// the window size and of the quick filter with the messages that refuse them,
// how a typed number is read, and the limit on the names of a tree listing.
// The window size that passed them travels as one type, WindowSize, from the
// front that read it to the engine's border, where the run hands the engine
// its bytes.
// The desktop program shows these messages in message boxes, the command line
// on standard error; the texts are the same on both.
#pragma once

#include <cstdint>

namespace zentor {

// The window size n, in bytes: the report's header and the engine's indexes
// hold it in 16 bits.
inline constexpr std::int32_t kMinWindowSize = 16;
inline constexpr std::int32_t kMaxWindowSize = 65535;
inline constexpr char kWindowSizeMessage[] =
    "Comparison window size must be between 16 and 65535 bytes";

// The quick-filter threshold, 0 to 1 with both ends included.
inline constexpr char kQuickFilterMessage[] = "Quick filter must be between 0 and 1";

// The inputs of a first start: the texts that the main window shows when the
// settings file holds none, and the numbers they stand for, which the command
// line takes as its defaults.
inline constexpr char kDefaultWindowSizeText[] = "1000";
inline constexpr char kDefaultQuickFilterText[] = "0";
inline constexpr std::int32_t kDefaultWindowSize = 1000;
inline constexpr double kDefaultQuickFilter = 0.0;

// A tree listing stops at this many names and says so with this text followed
// by the limit.
inline constexpr long kNameLimit = 65536;
inline constexpr char kNameLimitMessage[] =
    "Maximum number for file names have been loaded to the list box: ";

// A window size that the rules admitted: only CheckWindowSize (and so
// TakeWindowSize) makes one from a number; a new one holds the first start's
// size.
class WindowSize {
 public:
  constexpr WindowSize() = default;
  constexpr std::uint32_t Bytes() const { return m_nBytes; }
  friend constexpr bool operator==(WindowSize a, WindowSize b) { return a.m_nBytes == b.m_nBytes; }
  friend constexpr bool operator!=(WindowSize a, WindowSize b) { return !(a == b); }

 private:
  friend const char* CheckWindowSize(std::int32_t nValue, WindowSize& size);
  explicit constexpr WindowSize(std::uint32_t nBytes) : m_nBytes(nBytes) {}

  std::uint32_t m_nBytes = static_cast<std::uint32_t>(kDefaultWindowSize);
};

// How a front reads a number that the user typed.
enum class NumberForm {
  // The window's fields: blanks before the number are skipped and anything
  // after it is ignored (" 64 bytes" is 64); a text without a number leaves
  // the value that an earlier run read.
  kLeading,
  // The command line: the whole text is one decimal number, with no blank
  // and none of the C library's other forms (hexadecimal, "inf", "nan"); any
  // other text is refused with the number's message.
  kWhole,
};

// Reads a number in the given form into the value; false, with the value left
// alone, when the text holds none. A window size beyond 32 bits is held at the
// nearest 32-bit limit rather than cut, so that it stays out of range.
bool ReadWindowSize(const char* pszText, NumberForm form, std::int32_t& nValue);
bool ReadQuickFilter(const char* pszText, NumberForm form, double& dValue);

// Null, with the size made, when the value is allowed; else the message that
// refuses it, with the size left alone.
const char* CheckWindowSize(std::int32_t nValue, WindowSize& size);
// Null when the value is allowed, else the message that refuses it. A quick
// filter that is not a number is refused.
const char* QuickFilterProblem(double dValue);

// Reads and checks a typed number: null when the value it leaves is allowed,
// else the message that refuses it. In the leading form a text without a
// number checks the value kept from before; in the whole form it is refused.
// nRead keeps the number read, admitted or not, for the next text without
// one; the size changes only when the number is admitted.
const char* TakeWindowSize(const char* pszText, NumberForm form, std::int32_t& nRead,
                           WindowSize& size);
const char* TakeQuickFilter(const char* pszText, NumberForm form, double& dValue);

}  // namespace zentor
