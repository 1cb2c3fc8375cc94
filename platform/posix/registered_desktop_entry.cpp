// Linux look-up, last step: the .desktop file of a desktop id in the data
// folders' applications folders and the Exec value of its [Desktop Entry].
#include "platform/ini_lines.h"
#include "platform/posix/registered_xdg.h"

namespace zentor::xdg {
namespace {

// A desktop id names a file below an applications folder; each "-" of the id
// may stand for a subfolder ("kde-app.desktop" may be "kde/app.desktop").
// No part of the id may begin with a dot, so that it never leaves the folder.
bool ResolveDesktopId(const std::string& folder, const std::string& id, std::string& path) {
  if (id.empty() || id.front() == '.') {
    return false;
  }
  if (IsRegularFile(folder + "/" + id)) {
    path = folder + "/" + id;
    return true;
  }
  for (std::size_t dash = id.find('-'); dash != std::string::npos; dash = id.find('-', dash + 1)) {
    const std::string subfolder = folder + "/" + id.substr(0, dash);
    if (dash > 0 && IsDirectory(subfolder) &&
        ResolveDesktopId(subfolder, id.substr(dash + 1), path)) {
      return true;
    }
  }
  return false;
}

bool FindDesktopFile(const std::string& id, const XdgFolders& folders, std::string& path) {
  if (id.find('/') != std::string::npos) {
    return false;
  }
  for (const std::string& folder : DataFolders(folders)) {
    if (ResolveDesktopId(folder + "/applications", id, path)) {
      return true;
    }
  }
  return false;
}

// Decodes the escapes of a desktop-entry string value: \s \n \t \r \\.
std::string DecodeValue(const std::string& value) {
  std::string decoded;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      decoded += value[i];
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 's':
        decoded += ' ';
        break;
      case 'n':
        decoded += '\n';
        break;
      case 't':
        decoded += '\t';
        break;
      case 'r':
        decoded += '\r';
        break;
      case '\\':
        decoded += '\\';
        break;
      default:
        decoded += '\\';
        decoded += next;
    }
  }
  return decoded;
}

// Reads the Exec value of the file's [Desktop Entry] group, which must be its
// first group. Hidden=true marks an application as removed.
DesktopEntry ReadDesktopEntry(const std::string& path, std::string& exec) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    return DesktopEntry::Unreadable;
  }
  bool bInEntry = false;
  bool bHidden = false;
  bool bHasExec = false;
  for (const std::string& rawLine : lines) {
    const IniLine line = ReadIniLine(rawLine, "#");
    if (line.kind == IniLineKind::kBlank || line.kind == IniLineKind::kComment) {
      continue;
    }
    if (line.kind == IniLineKind::kGroup) {
      if (bInEntry) {
        break;
      }
      if (line.text != "[Desktop Entry]") {
        return DesktopEntry::Malformed;
      }
      bInEntry = true;
      continue;
    }
    if (!bInEntry || !line.bHasEquals) {
      return DesktopEntry::Malformed;
    }
    if (line.name == "Exec" && !bHasExec) {
      bHasExec = true;
      exec = DecodeValue(std::string(line.value));
    } else if (line.name == "Hidden") {
      bHidden = line.value == "true";
    }
  }
  if (!bInEntry) {
    return DesktopEntry::Malformed;
  }
  if (bHidden) {
    return DesktopEntry::Hidden;
  }
  return bHasExec && !TrimIniBlanks(exec).empty() ? DesktopEntry::Exec : DesktopEntry::NoExec;
}

}  // namespace

DesktopEntry FindApplication(const std::vector<std::string>& ids, const XdgFolders& folders,
                             std::string& exec) {
  std::string path;
  for (const std::string& id : ids) {
    if (!FindDesktopFile(id, folders, path)) {
      continue;
    }
    const DesktopEntry entry = ReadDesktopEntry(path, exec);
    if (entry != DesktopEntry::Hidden) {
      return entry;
    }
  }
  return DesktopEntry::Unreadable;
}

}  // namespace zentor::xdg
