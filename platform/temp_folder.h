// The folder where reports are written, and the creation of a report file in
// it. Windows: the user's temporary folder. Linux: a private folder of the
// user inside $TMPDIR (else /tmp), so that no other user can read the reports
// or plant a link where a report is about to be written.
#pragma once

#include <cstdio>
#include <string>

namespace zentor {

// Gives the report folder. Windows: GetTempPathA, with its closing backslash.
// Linux: $TMPDIR (else /tmp) joined with "zentor-<uid>", without a closing
// slash; the folder is created with mode 0700 when missing and refused unless
// it is a real folder (not a link), owned by this user and closed to others.
// On failure gives false and a message naming the folder.
bool GetTempFolder(std::string& strFolder, std::string& strMessage);

// One rule for the modes of the files a run creates (Linux): a file at a path
// the user named gets the usual mode, 0666 less the umask, as other programs'
// files do; a file the program names itself in the shared temporary folder
// stays private to its owner (0600).

// Creates (or empties) a report file, or another output of a run, at a path
// the user named, for writing in text mode: on Windows each line ends in CR
// LF on disk. Linux: mode 0666 less the umask when it is created, and a link
// at the path is not followed (the creation fails). Null when the file cannot
// be created.
std::FILE* CreateReportFile(const char* pszPath);

// Creates a new report file that the program named itself (time-stamped, in
// the report folder), never one that exists: bNameTaken then tells that
// something is already at the path. Linux: mode 0600, no link followed. The
// file is locked against other runs as a claimed output is.
std::FILE* CreateNewReportFile(const char* pszPath, bool& bNameTaken);

}  // namespace zentor
