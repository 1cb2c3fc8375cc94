// File helpers of the end-to-end test: whole files read and written, folders
// made and removed, file names found by pattern, the folders Windows names
// for temporary files and for all users' application data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool ReadWholeFile(const std::string& strPath, std::string& strContent);
bool WriteWholeFile(const std::string& strPath, const std::vector<std::uint8_t>& bytes);
bool WriteWholeFile(const std::string& strPath, const std::string& strContent);
bool FileExists(const std::string& strPath);
// The names (without folder) of the files that match a pattern such as
// "C:\folder\*.txt".
std::vector<std::string> FindFileNames(const std::string& strPattern);
// Deletes every file that matches the pattern; false if one stays.
bool DeleteMatchingFiles(const std::string& strPattern);
// Makes the folder and any missing folders above it.
bool MakeFolders(const std::string& strPath);
// Removes the folder with everything in it (nothing to do when it is absent).
bool RemoveFolderTree(const std::string& strPath);

// The temporary folder, with its closing backslash.
std::string TempFolder();
// The all-users application data folder, without a closing backslash.
std::string CommonAppDataFolder();
// The text split at CR LF; false when a line ends in a bare LF or CR.
bool SplitCrLfLines(const std::string& strText, std::vector<std::string>& lines);
