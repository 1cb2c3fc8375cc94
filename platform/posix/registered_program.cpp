// Linux look-up of the program registered for an extension: the extension's
// MIME type, the desktop's application for that type and the Exec line of its
// .desktop file, in the XDG folders that the environment names.
#include "platform/registered_program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/registered_xdg.h"
#include "platform/posix/xdg_folders.h"

namespace zentor {
namespace {

// An environment variable's value, or an empty text when it is unset.
std::string Environment(const char* pszName) {
  const char* pszValue = std::getenv(pszName);
  return pszValue != nullptr ? std::string(pszValue) : std::string();
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// A base folder from its variable, else from $HOME and the default below it.
std::string HomeFolder(const char* pszVariable, const char* pszBelowHome) {
  const std::string value = Environment(pszVariable);
  if (IsAbsolute(value)) {
    return value;
  }
  const std::string home = Environment("HOME");
  return IsAbsolute(home) ? home + pszBelowHome : std::string();
}

// A colon-separated folder list from its variable, else the default list.
std::vector<std::string> FolderList(const char* pszVariable, const char* pszDefault) {
  std::string value = Environment(pszVariable);
  if (value.empty()) {
    value = pszDefault;
  }
  std::vector<std::string> folders;
  for (const std::string& folder : xdg::Split(value, ':')) {
    if (IsAbsolute(folder)) {
      folders.push_back(folder);
    }
  }
  return folders;
}

}  // namespace

XdgFolders XdgFoldersFromEnvironment() {
  XdgFolders folders;
  folders.dataHome = HomeFolder("XDG_DATA_HOME", "/.local/share");
  folders.dataDirs = FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  folders.configHome = HomeFolder("XDG_CONFIG_HOME", "/.config");
  folders.configDirs = FolderList("XDG_CONFIG_DIRS", "/etc/xdg");
  for (const std::string& desktop : xdg::Split(Environment("XDG_CURRENT_DESKTOP"), ':')) {
    if (!desktop.empty() && desktop.find('/') == std::string::npos) {
      folders.desktops.push_back(xdg::Lower(desktop));
    }
  }
  return folders;
}

bool LookUpDesktopOpenCommand(const char* pszExtension, const XdgFolders& folders,
                              CTextString& command, CTextString& message) {
  CTextString ext;
  DottedExtension(pszExtension, ext);
  std::string mimeType;
  if (!xdg::FindMimeType(ext.Text(), folders, mimeType)) {
    SetNotRegisteredMessage(ext.Text(), message);
    return false;
  }
  std::string exec;
  switch (xdg::FindApplication(xdg::ApplicationsForType(folders, mimeType), folders, exec)) {
    case xdg::DesktopEntry::Exec:
      command.Assign(exec.c_str());
      return true;
    case xdg::DesktopEntry::NoExec:
      SetNoOpenActionMessage(ext.Text(), message);
      return false;
    default:
      SetLookupProblemMessage(ext.Text(), message);
      return false;
  }
}

bool GetRegisteredOpenCommand(const char* pszExtension, CTextString& command,
                              CTextString& message) {
  return LookUpDesktopOpenCommand(pszExtension, XdgFoldersFromEnvironment(), command, message);
}

}  // namespace zentor
