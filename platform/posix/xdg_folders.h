// The XDG base folders of the Linux look-up of registered programs, and the
// look-up over folders that the caller names (the tests' own trees).
#pragma once

#include <string>
#include <vector>

#include "platform/registered_program.h"

namespace zentor {

// The XDG base folders that the Linux look-up searches, most important first.
// Every entry is an absolute path; relative entries of the environment are
// dropped, as the base-directory rules require.
struct XdgFolders {
  std::string dataHome;                 // $XDG_DATA_HOME, else ~/.local/share
  std::vector<std::string> dataDirs;    // $XDG_DATA_DIRS, else /usr/local/share:/usr/share
  std::string configHome;               // $XDG_CONFIG_HOME, else ~/.config
  std::vector<std::string> configDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
  std::vector<std::string> desktops;    // $XDG_CURRENT_DESKTOP, lower case
};

// The folders as the environment names them.
XdgFolders XdgFoldersFromEnvironment();

// GetRegisteredOpenCommand over the given folders instead of the environment's.
bool LookUpDesktopOpenCommand(const char* pszExtension, const XdgFolders& folders,
                              CTextString& command, CTextString& message);

}  // namespace zentor
