// Internal to the Linux look-up of registered programs: text and file helpers
// for the XDG data files, and the three steps of the look-up (the extension's
// MIME type, the applications for that type, the chosen application's Exec).
#pragma once

#include <string>
#include <vector>

#include "platform/posix/xdg_folders.h"

namespace zentor::xdg {

std::string Lower(std::string text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// Every part between separators, empty ones included.
std::vector<std::string> Split(const std::string& text, char separator);
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// The lines of a regular file without their line ends; false when the file is
// missing, not a regular file, too large for association data or unreadable.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// The data folders, the user's first.
std::vector<std::string> DataFolders(const XdgFolders& folders);

// The MIME type that the glob files give to "*" + ext (ext with its dot,
// compared without case): the first data folder whose glob file (globs2, else
// globs) knows the extension decides, and in it the heaviest glob.
bool FindMimeType(const std::string& ext, const XdgFolders& folders, std::string& mimeType);

// The desktop ids to try for the type, in order: the default applications of
// every mimeapps.list (most important file first), then their added
// associations that no file of the same or more importance removed, then the
// mimeinfo.cache entries of the data folders.
std::vector<std::string> ApplicationsForType(const XdgFolders& folders,
                                             const std::string& mimeType);

enum class DesktopEntry {
  Unreadable,  // no application installed, or its file cannot be read
  Malformed,   // not a desktop entry file
  Hidden,      // marked Hidden=true: counts as removed
  NoExec,      // a desktop entry without (or with an empty) Exec key
  Exec,        // exec holds the Exec value, escapes decoded
};

// The first installed, not hidden application of the ids decides.
DesktopEntry FindApplication(const std::vector<std::string>& ids, const XdgFolders& folders,
                             std::string& exec);

}  // namespace zentor::xdg
