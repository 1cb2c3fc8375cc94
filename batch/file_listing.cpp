// The candidate file listing: file-name filter, flat listing and tree walk.
#include "batch/file_listing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch/job_rules.h"
#include "platform/directory_search.h"
#include "support/ascii.h"

namespace zentor {

// With "/" and "a" the result is "/a": a separator is added only when the folder doesn't already
// end in one.
std::string JoinName(const std::string& strFolder, const char* pszName) {
  const char cSeparator = zentor::PathSeparator(zentor::kNativePathForm);
  if (strFolder.empty()) return pszName;
  std::string strPath = strFolder;
  if (strPath.back() != cSeparator) strPath += cSeparator;
  return strPath + pszName;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the first run of decimal digits in the text, 0 without one.
int FirstDigitRun(const char* pszText) {
  while (*pszText != '\0' && !IsDigit(*pszText)) ++pszText;
  int nRun = 0;
  while (IsDigit(pszText[nRun])) ++nRun;
  return nRun;
}

// Filter "*suffix" with no other star: the end of the name against the suffix.
bool MatchSuffix(const char* pszName, int nName, const char* pszFilter, int nFilter) {
  // The suffix is nFilter - 1 characters long. For "report.txt" and "*.txt" the tail starts at 10
  // - 4 = 6, the dot. MatchFileName has already refused names shorter than the filter, so the
  // offset can't be negative.
  const char* pszTail = pszName + (nName - (nFilter - 1));
  for (int i = 1; i < nFilter; ++i) {
    const char f = pszFilter[i];
    const char n = pszTail[i - 1];
    if (f != n && f != '?' && !(IsDigit(f) && IsDigit(n))) return false;
  }
  return true;
}

// Every other filter: one walk from the start, without going back.
bool MatchGeneral(const char* pszName, int nName, const char* pszFilter, int nFilter) {
  // Past this check the name has at least one character too, since MatchFileName lets no name
  // shorter than its filter through; the reads at i and j below rely on that.
  if (nFilter == 0) return false;
  const int nDigitRun = FirstDigitRun(pszFilter);
  int i = 0;
  int j = 0;
  for (;;) {
    const char f = pszFilter[j];
    // This is reached only while name characters remain, so a last star stands for one character
    // or more: "a*b*" takes "acdbx" but not "acdb".
    if (f == '*' && j == nFilter - 1) return true;
    if (f == '*') {
      // The search is case-sensitive, unlike the comparison below, and its first hit is final. For
      // "a*.txt" and "a.b.txt" the star stops at the first dot, then "t" meets "b" and the name is
      // refused.
      const char* pszFound = std::strchr(pszName + i, pszFilter[j + 1]);
      if (pszFound == nullptr) return false;
      i = static_cast<int>(pszFound - pszName) + 1;
      j += 2;
    } else if (zentor::AsciiToUpper(pszName[i]) == zentor::AsciiToUpper(f) ||
               (IsDigit(pszName[i]) && IsDigit(f))) {
      ++i;
      ++j;
    } else if (!IsDigit(f) && nDigitRun == 1 && IsDigit(pszName[i])) {
      // The filter stays where it is while the name moves on: with "file1.txt" the name
      // "file123.txt" matches, "2" and "3" being passed over before the dot. If the name ends
      // here, a filter character is still unmatched.
      if (++i == nName) return false;
      continue;
    } else {
      return false;
    }
    // Name and filter must run out in the same step; whichever ends first with the other
    // unfinished makes the match fail.
    if (i == nName || j == nFilter) return i == nName && j == nFilter;
  }
}

// A nonzero result of CompareText counts as equal here. Without this test the walk would descend
// into the folder itself and its parent again and again.
bool IsDotEntry(const char* pszName) {
  return CompareText(pszName, ".", 0, 0) != 0 || CompareText(pszName, "..", 0, 0) != 0;
}

// Linked folders are left out because a link to a folder above would lead the walk in circles.
bool IsSkippedInTree(const zentor::DirectoryEntry& entry) {
  return entry.bDevice || entry.bCompressed || entry.bHidden || entry.bSystem ||
         entry.bLinkedFolder;
}

void SetLimitMessage(CTextString& strMessage, long nLimit) {
  char szLimit[32];
  std::snprintf(szLimit, sizeof szLimit, "%ld", nLimit);
  strMessage.Assign(zentor::kNameLimitMessage);
  strMessage.Append(szLimit);
}

// One instance serves every level of a walk, so the limit, the sink and the counts cover the whole
// tree. It holds references, so the caller's sink and message must outlive the walk.
struct TreeWalk {
  CFileNameSink& sink;
  const char* pszFilter;
  long nLimit;
  CTextString& strMessage;
  std::vector<UnlistedFolder>* pUnlisted;  // null: a folder that cannot be listed ends the walk
  long* pnUnmatched;                       // null: files the filter leaves out are not counted
};

// Goes depth first, keeping two paths in step: strFolder is what gets opened, strPrefix what gets
// reported. From "src" with an empty prefix, the subfolder "lib" is walked as "src/lib" and its
// file "a.c" is added as "lib/a.c".
bool WalkFolder(const TreeWalk& walk, const std::string& strFolder, const std::string& strPrefix) {
  zentor::CDirectorySearch search;
  if (!search.Start(JoinName(strFolder, "*").c_str())) {
    if (walk.pUnlisted == nullptr) return false;
    // Recording the folder and giving true lets the levels above go on with its siblings; the
    // failure then shows only in the list.
    walk.pUnlisted->push_back({strFolder, zentor::FolderProblem(strFolder.c_str())});
    return true;
  }
  zentor::DirectoryEntry entry;
  while (search.Next(entry)) {
    const char* pszName = entry.strName.c_str();
    if (IsDotEntry(pszName) || IsSkippedInTree(entry)) continue;
    if (entry.bFolder) {
      // A false from below ends every level above as well, so no name is added after the limit is
      // met.
      if (!WalkFolder(walk, JoinName(strFolder, pszName), JoinName(strPrefix, pszName))) {
        return false;
      }
      continue;
    }
    // Folders were dealt with above, so the filter never keeps the walk out of a subfolder.
    if (!MatchFileName(pszName, walk.pszFilter)) {
      if (walk.pnUnmatched != nullptr) ++*walk.pnUnmatched;
      continue;
    }
    // Tested only once a further name matches: with a limit of 2, a tree with two matches is
    // complete, and the third match stops the walk.
    if (walk.sink.Count() >= walk.nLimit) {
      SetLimitMessage(walk.strMessage, walk.nLimit);
      return false;
    }
    walk.sink.Add(JoinName(strPrefix, pszName).c_str());
  }
  return true;
}

}  // namespace

bool MatchFileName(const char* pszName, const char* pszFilter, zentor::PathForm form) {
  if (pszName == nullptr || pszFilter == nullptr) return false;
  const char* pszSeparator = std::strrchr(pszName, zentor::PathSeparator(form));
  if (pszSeparator != nullptr) pszName = pszSeparator + 1;
  const int nName = TextLength(pszName);
  const int nFilter = TextLength(pszFilter);
  if (nName < nFilter) return false;
  if (pszFilter[0] == '*' && std::strchr(pszFilter + 1, '*') == nullptr) {
    return MatchSuffix(pszName, nName, pszFilter, nFilter);
  }
  return MatchGeneral(pszName, nName, pszFilter, nFilter);
}

std::size_t FilterFolderLength(const char* pszFilter, zentor::PathForm form) {
  if (pszFilter == nullptr) return 0;
  const std::string_view filter(pszFilter);
  const std::size_t nLast =
      form == zentor::PathForm::Windows ? filter.find_last_of("\\/") : filter.find_last_of('/');
  return nLast == std::string_view::npos ? 0 : nLast + 1;
}

// Matching is left to the platform's directory search, not MatchFileName, so the two listings can
// differ on the same filter. A search that can't start leaves the sink empty and reports nothing.
void ListMatchingFiles(CFileNameSink& sink, const char* pszDirectory, const char* pszFilter,
                       FolderText folderText) {
  sink.Clear();
  CTextString strPattern;
  const char* pszName = pszFilter != nullptr ? pszFilter : "";
  if (folderText == FolderText::kAsWritten) {
    strPattern.Assign(JoinName(pszDirectory != nullptr ? pszDirectory : "", pszName).c_str());
  } else if (!strPattern.JoinPath(pszDirectory, pszName)) {
    return;
  }
  zentor::CDirectorySearch search;
  if (strPattern.m_bError != 0 || !search.Start(strPattern.Text())) return;
  const std::string strFolderPart(pszName, FilterFolderLength(pszName));
  zentor::DirectoryEntry entry;
  while (search.Next(entry)) {
    if (entry.strName == "." || entry.strName == "..") continue;
    if (entry.bFolder || entry.bDevice) continue;
    sink.Add((strFolderPart + entry.strName).c_str());
  }
}

bool AddMatchingFiles(CFileNameSink& sink, const char* pszFolder, const char* pszFilter,
                      long nLimit, CTextString& strMessage, const char* pszPrefix) {
  const TreeWalk walk{sink,   pszFilter != nullptr ? pszFilter : "", nLimit, strMessage, nullptr,
                      nullptr};
  // An empty prefix isn't a null one: it also skips the clearing and trimming, so names are added
  // to those already in the sink.
  if (pszPrefix != nullptr)
    return WalkFolder(walk, pszFolder != nullptr ? pszFolder : "", pszPrefix);
  sink.Clear();
  CTextString strFolder(pszFolder);
  if (strFolder.m_bError != 0) return false;
  TrimLine(strFolder.m_pszData);
  return WalkFolder(walk, strFolder.Text(), "");
}

// unlisted isn't cleared here, and entries already in it make the result false, so pass it empty.
bool AddMatchingFilesPastFailures(CFileNameSink& sink, const char* pszFolder, const char* pszFilter,
                                  long nLimit, CTextString& strMessage,
                                  std::vector<UnlistedFolder>& unlisted, long* pnUnmatched) {
  sink.Clear();
  if (pnUnmatched != nullptr) *pnUnmatched = 0;
  const TreeWalk walk{
      sink, pszFilter != nullptr ? pszFilter : "", nLimit, strMessage, &unlisted, pnUnmatched};
  return WalkFolder(walk, pszFolder != nullptr ? pszFolder : "", "") && unlisted.empty();
}

}  // namespace zentor
