// The candidate file listing: the file-name filter of the tree listing, the
// flat listing of one folder and the walk of a folder tree. Both listings
// report to a CFileNameSink, so that the dialog's list box and the command line
// share them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/text_string.h"

namespace zentor {

// Where a listing puts the names it finds.
class CFileNameSink {
 public:
  virtual ~CFileNameSink() = default;
  virtual void Clear() = 0;
  virtual void Add(const char* pszName) = 0;
  virtual long Count() = 0;
};

// True when the file name matches the filter by the rules of the tree
// listing. Only the part after the last separator of the path form is
// matched. A filter that begins with its only "*" compares the end of the
// name (case counts, "?" takes any character); any other filter is walked
// from the start, letters without regard to case, each "*" taking the first
// occurrence of the character after it, and when the first run of digits in
// the filter is one digit long, digits of the name that fit nothing are passed
// over. In both forms a digit fits any digit, and no name shorter than its
// filter matches.
bool MatchFileName(const char* pszName, const char* pszFilter,
                   zentor::PathForm form = zentor::kNativePathForm);

// The length of a filter's folder part ("sub/" of "sub/*.txt"): up to and
// with its last folder separator (on Windows a backslash or a slash); 0 when the filter
// names files of the directory itself.
std::size_t FilterFolderLength(const char* pszFilter,
                               zentor::PathForm form = zentor::kNativePathForm);

// The flat listing: clears the sink, then adds the name of every entry of the
// directory search for the directory joined with the filter (the filter alone
// when the directory is empty once trimmed), leaving out ".", "..", folders
// and devices. Hidden and system files are listed; there is no limit. A
// filter with a folder part searches that folder, so its names carry the
// folder part: joined with the directory, each name is the file listed.
// kAsWritten takes the directory as given (the command line), with no trimming.
enum class FolderText { kTrimmed, kAsWritten };
void ListMatchingFiles(CFileNameSink& sink, const char* pszDirectory, const char* pszFilter,
                       FolderText folderText = FolderText::kTrimmed);

// The tree listing: walks the folder and every folder below it that is not
// hidden, system, a device, compressed or a link, and adds each file whose
// name matches the filter (MatchFileName) and that is not hidden, system, a
// device or compressed. Names are relative to the top folder, their parts
// joined with the native separator; an empty top folder walks the current
// folder, with names relative to it. The top call (null prefix) trims the
// folder as CTextString::JoinPath does and clears the sink; a call with a
// prefix walks the folder as given and puts the prefix before its names.
// When the sink already holds nLimit names and another one matches,
// strMessage becomes "Maximum number for file names have been loaded to the
// list box: " and the limit, and the walk stops. Gives false when it stopped
// at the limit or because a folder could not be listed (the names found until
// then stay); true when everything was listed.
bool AddMatchingFiles(CFileNameSink& sink, const char* pszFolder, const char* pszFilter,
                      long nLimit, CTextString& strMessage, const char* pszPrefix = nullptr);

// A folder of a tree walk that could not be listed, and why.
struct UnlistedFolder {
  std::string strPath;
  std::string strReason;
};

// The tree listing with the folder taken as written, which goes on past a
// folder that cannot be listed and records it in unlisted. Gives false when it
// stopped at the limit (strMessage as above) or some folder was not listed.
// With pnUnmatched, counts there the files of the walk that the filter left
// out (those left out as hidden, system, devices or compressed not counted).
bool AddMatchingFilesPastFailures(CFileNameSink& sink, const char* pszFolder, const char* pszFilter,
                                  long nLimit, CTextString& strMessage,
                                  std::vector<UnlistedFolder>& unlisted,
                                  long* pnUnmatched = nullptr);

// Joins a folder and a name with the native separator; an empty folder gives
// the name alone. Unlike CTextString::JoinPath it trims nothing, since names
// that come from the file system or the command line may end in blanks or
// hold line breaks.
std::string JoinName(const std::string& strFolder, const char* pszName);

}  // namespace zentor
