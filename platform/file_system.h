// Small file system helpers: whether a path exists and what it is, whether two
// paths name one file and which file a path names, creating one folder level,
// the folder for application settings, the length of a file, and why a file
// cannot be read.
#pragma once

#include <cstdint>
#include <string>

namespace zentor {

// True when something exists at the path (file or folder).
bool FileExists(const char* pszPath);

// What a path names, links followed: nothing (or nothing that can be
// examined), a regular file, a folder, or something else (a pipe, a device).
enum class PathKind { kMissing, kFile, kFolder, kOther };
PathKind GetPathKind(const char* pszPath);

// Which file a path names: Linux the device and file number, Windows the
// volume and file index. Equal identities are one file under two names.
struct FileIdentity {
  std::uint64_t nVolume = 0;
  std::uint64_t nFile = 0;
  bool operator==(const FileIdentity&) const = default;
};
// False when the path names nothing that can be examined.
bool GetFileIdentity(const char* pszPath, FileIdentity& identity);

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

// Why the path cannot be opened for reading as a regular file, in the
// system's words ("No such file or directory", "Permission denied", "Is a
// directory", "Not a regular file"); empty when it can.
std::string FileProblem(const char* pszPath);

}  // namespace zentor
