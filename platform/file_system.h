// Small file system helpers: whether a path exists, whether two paths name
// one file, creating one folder level, the folder for application settings,
// the length of a file and why a file cannot be read.
#pragma once

#include <cstdint>
#include <string>

namespace zentor {

// True when something exists at the path (file or folder).
bool FileExists(const char* pszPath);

// True when both paths name one existing file, whatever names lead to it
// (links, relative paths, case): Linux compares the device and file number,
// Windows the volume and file index.
bool IsSameFile(const char* pszA, const char* pszB);

// Creates one folder level; false when it cannot be created or already exists.
// Linux: mode 0700, since the folders made here hold settings and reports.
bool CreateFolder(const char* pszPath);

// The folder below which the settings live. Windows: the all-users
// application data folder (SHGetFolderPathA, CSIDL_COMMON_APPDATA). Linux:
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config, created
// (one level) when missing. No closing separator. False when there is none.
bool GetAppDataFolder(std::string& strFolder);

// The length in bytes of the regular file at the path; false when the path
// cannot be examined or is not a regular file.
bool GetFileLength(const char* pszPath, std::int64_t& nLength);

// Why the file at the path cannot be read whole (the system's words, such as
// "No such file or directory", "Is a directory" or "Permission denied", and
// "Not a regular file" for a device or a pipe); empty when it can be.
std::string FileProblem(const char* pszPath);

}  // namespace zentor
