// Listing and sorting the candidates of a command-line run.
#include "cli/candidates.h"

#include <algorithm>
#include <limits>

#include "batch/file_listing.h"
#include "cli/options.h"
#include "platform/directory_search.h"
#include "platform/file_system.h"
#include "support/ascii.h"
#include "support/text_string.h"

namespace zentor::cli {

namespace {

// Writes straight into the caller's vector, which must outlive the collector; Clear empties that
// vector too.
class CNameCollector : public CFileNameSink {
 public:
  explicit CNameCollector(std::vector<std::string>& astrNames) : m_astrNames(astrNames) {}
  void Clear() override { m_astrNames.clear(); }
  void Add(const char* pszName) override { m_astrNames.emplace_back(pszName); }
  long Count() override { return static_cast<long>(m_astrNames.size()); }

 private:
  std::vector<std::string>& m_astrNames;
};

class CNameCounter : public CFileNameSink {
 public:
  void Clear() override { m_nCount = 0; }
  void Add(const char* pszName) override { (void)pszName, ++m_nCount; }
  long Count() override { return m_nCount; }

 private:
  long m_nCount = 0;
};

// The flat listing leaves the filter to the system's directory search: the
// files it left out are those of the same search for every file, less those
// it took.
long FlatLeftOut(const std::string& strDirectory, const std::string& strFilter, long nTaken) {
  // With this filter nothing can be left out, which saves a second search of the directory.
  if (strFilter == kEveryFileFilter) return 0;
  CNameCounter counter;
  ListMatchingFiles(counter, strDirectory.c_str(), kEveryFileFilter, FolderText::kAsWritten);
  // With 10 files in all and 7 taken, 3 were left out. The directory can change between the two
  // searches, so a negative difference is raised to 0.
  return std::max(counter.Count() - nTaken, 0L);
}

// Folded to lower case and ordered as unsigned bytes.
unsigned char FoldCase(char c) {
  // Where char is signed, bytes above 127 would be negative and sort before the letters without
  // this cast.
  return static_cast<unsigned char>(AsciiToLower(c));
}

}  // namespace

bool CandidateLess(const std::string& strA, const std::string& strB) {
  const bool bLess =
      std::lexicographical_compare(strA.begin(), strA.end(), strB.begin(), strB.end(),
                                   [](char a, char b) { return FoldCase(a) < FoldCase(b); });
  if (bLess) return true;
  // The same comparison with the sides swapped tells a greater name from one that is equal apart
  // from case. "A" and "a" pass both tests and are decided by their bytes, 65 before 97. Only
  // identical names tie, so the sorted order does not depend on the order of listing.
  const bool bGreater =
      std::lexicographical_compare(strB.begin(), strB.end(), strA.begin(), strA.end(),
                                   [](char a, char b) { return FoldCase(a) < FoldCase(b); });
  if (bGreater) return false;
  return std::lexicographical_compare(
      strA.begin(), strA.end(), strB.begin(), strB.end(),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

void SortCandidates(std::vector<std::string>& astrNames) {
  std::sort(astrNames.begin(), astrNames.end(), CandidateLess);
}

CandidateListing ListCandidates(const std::string& strDirectory, const std::string& strFilter,
                                bool bSubfolders) {
  CandidateListing listing;
  const std::string strProblem = zentor::FolderProblem(strDirectory.c_str());
  // An empty text means that the directory can be listed. Otherwise the listing goes back with
  // only this message, no names and a count of 0.
  if (!strProblem.empty()) {
    listing.strUnreadable = "Unable to read directory: " + strDirectory + " (" + strProblem + ")";
    return listing;
  }
  CNameCollector collector(listing.astrNames);
  if (bSubfolders) {
    CTextString message;
    std::vector<UnlistedFolder> unlisted;
    // No cap: the main window's list box holds kNameLimit names at most, but
    // the command line takes every file of the tree.
    AddMatchingFilesPastFailures(collector, strDirectory.c_str(), strFilter.c_str(),
                                 std::numeric_limits<long>::max(), message, unlisted,
                                 &listing.nLeftOut);
    // The line break goes in front of every line but the first, so the message has none at its end
    // and stays empty when nothing failed.
    for (const UnlistedFolder& folder : unlisted) {
      if (!listing.strMessage.empty()) listing.strMessage += '\n';
      listing.strMessage +=
          "Unable to list folder: " + folder.strPath + " (" + folder.strReason + ")";
    }
    if (!message.IsEmpty()) {
      if (!listing.strMessage.empty()) listing.strMessage += '\n';
      listing.strMessage += message.m_pszData;
    }
  } else {
    ListMatchingFiles(collector, strDirectory.c_str(), strFilter.c_str(), FolderText::kAsWritten);
    // The names taken must be in the vector by now, as their number is subtracted from the count
    // of all files.
    listing.nLeftOut =
        FlatLeftOut(strDirectory, strFilter, static_cast<long>(listing.astrNames.size()));
  }
  SortCandidates(listing.astrNames);
  return listing;
}

void LeaveOutOutputs(std::vector<std::string>& astrNames, const std::string& strDirectory,
                     const std::vector<std::string>& astrOutputs) {
  std::vector<FileIdentity> outputs;
  for (const std::string& strOutput : astrOutputs) {
    FileIdentity identity;
    // Standard output is not a file with a path, so "-" must not be looked up as a name.
    if (strOutput.empty() || strOutput == kStandardStream) continue;
    if (GetFileIdentity(strOutput.c_str(), identity)) outputs.push_back(identity);
  }
  // Saves asking for the identity of every candidate when there is nothing to compare it with.
  if (outputs.empty()) return;
  const auto isOutput = [&](const std::string& strName) {
    FileIdentity identity;
    const std::string strPath = JoinName(strDirectory, strName.c_str());
    // A name whose identity cannot be found stays in the list.
    return GetFileIdentity(strPath.c_str(), identity) &&
           std::find(outputs.begin(), outputs.end(), identity) != outputs.end();
  };
  // remove_if keeps the order of the names that remain, so a sorted list is still sorted
  // afterwards.
  astrNames.erase(std::remove_if(astrNames.begin(), astrNames.end(), isOutput), astrNames.end());
}

}  // namespace zentor::cli
