// Cutting a name to a label: counted in UTF-8 characters, cut at the start or
// in the middle of the file's own name.
#include "report/short_name.h"

#include <vector>

#include "report/utf8_text.h"

namespace zentor {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Where each character of the text begins, and the text's end last.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> anStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) anStart.push_back(i);
  }
  anStart.push_back(text.size());
  return anStart;
}

}  // namespace

std::string ShortName(std::string_view strName, std::size_t nMax) {
  const std::vector<std::size_t> anStart = CharacterStarts(strName);
  const std::size_t nCharacters = anStart.size() - 1;
  if (nCharacters <= nMax) return std::string(strName);
  const std::size_t nSeparator = strName.find_last_of("/\\");
  const std::size_t nBaseByte = nSeparator == std::string_view::npos ? 0 : nSeparator + 1;
  std::size_t nBase = 0;  // the character where the file's own name begins
  while (anStart[nBase] < nBaseByte) ++nBase;
  const std::size_t nKept = nMax - 1;  // characters beside the ellipsis
  if (nCharacters - nBase <= nKept) {
    return std::string(kEllipsis).append(strName.substr(anStart[nCharacters - nKept]));
  }
  const std::size_t nTail = nKept / 2, nHead = nKept - nTail;
  const std::string_view head =
      strName.substr(anStart[nBase], anStart[nBase + nHead] - anStart[nBase]);
  return std::string(head).append(kEllipsis).append(strName.substr(anStart[nCharacters - nTail]));
}

}  // namespace zentor
