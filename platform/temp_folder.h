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

// Creates (or empties) a report file, or another output of a run, for writing
// in text mode: on Windows each line ends in CR LF on disk. Linux: mode 0600
// when it is created, and a link at the path is not followed (the creation
// fails). Null when the file cannot be created.
std::FILE* CreateReportFile(const char* pszPath);

// Creates a new report file as CreateReportFile does, but never one that
// exists: bNameTaken then tells that something is already at the path. The
// file is locked against other runs as a claimed output is.
std::FILE* CreateNewReportFile(const char* pszPath, bool& bNameTaken);

}  // namespace zentor
