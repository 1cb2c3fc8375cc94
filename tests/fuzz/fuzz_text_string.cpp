// The string class under any texts: path joins and path parts in both forms,
// replacements, insertions and removals, also with texts from the object's own
// buffer; the results must stay zero-terminated texts of sensible length.
#include <cstdint>
#include <cstring>
#include <string>

#include "support/text_string.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The null check must come first, as strlen needs a text. A negative length would turn into a huge
// unsigned number and fail the comparison too.
void CheckText(const CTextString& text) {
  zentor_fuzz::Require(text.m_pszData != nullptr, "a text is always there");
  zentor_fuzz::Require(std::strlen(text.m_pszData) == static_cast<std::size_t>(text.Length()),
                       "the length is the text's");
}

// Tries six combinations of the three flags on a fresh object each. The bound allows one character
// more than the path; a path with a zero byte inside is passed only up to that byte, but its full
// size is used for the bound.
void PathParts(const std::string& strPath, zentor::PathForm form) {
  static const int kRows[][3] = {{1, 0, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}};
  for (const auto& pnRow : kRows) {
    CTextString part;
    part.AssignPathPart(strPath.c_str(), pnRow[0], pnRow[1], pnRow[2], form);
    CheckText(part);
    zentor_fuzz::Require(part.Length() <= static_cast<int>(strPath.size()) + 1,
                         "a path part is no longer than the path");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const zentor::PathForm form =
      input.Byte() % 2 == 0 ? zentor::PathForm::Windows : zentor::PathForm::Posix;
  // Both numbers run from 0 to 39 whatever the text's length, so positions and counts beyond its
  // end are tried as well.
  const int nPos = input.Byte() % 40;
  const int nCount = input.Byte() % 40;
  const std::string strA = input.Text();
  const std::string strB = input.Text();
  const std::string strC = input.Rest();

  CTextString text(strA.c_str());
  CheckText(text);
  text.JoinPath(strA.c_str(), strB.c_str(), form);
  CheckText(text);
  // The parameter is a std::string, so the parts are taken from a copy and not from the object's
  // own buffer.
  PathParts(text.m_pszData, form);
  PathParts(strC, form);

  const int nReplaced = text.ReplaceAll(strB.c_str(), strC.c_str());
  CheckText(text);
  zentor_fuzz::Require(nReplaced >= 0 && nReplaced <= 32767, "replacements are counted");
  // The replacement points into the text being changed, so it has to be read before that buffer is
  // overwritten or released. Half the length never passes the terminator: length 9 starts at 4.
  text.ReplaceAfterLast(strB.c_str(), text.m_pszData + text.Length() / 2);  // own buffer
  CheckText(text);
  text.Insert(nPos, strC.c_str(), nCount);
  CheckText(text);
  text.Remove(nPos, nCount);
  CheckText(text);
  text.AssignLeft(text.m_pszData + text.Length() / 3, nCount);  // own buffer
  CheckText(text);
  // The count runs from -20 to 19, so negative ones occur here. Extract may return null; otherwise
  // the caller owns the new object and must delete it.
  if (CTextString* pTaken = text.Extract(nPos, nCount - 20)) {
    CheckText(*pTaken);
    delete pTaken;
  }
  CheckText(text);
  // TrimLine takes a writable buffer and strC is const, hence the copy.
  std::string strLine = strC;
  TrimLine(strLine.data());
  return 0;
}
