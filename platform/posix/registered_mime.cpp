// Linux look-up, first two steps: the extension's MIME type from the
// shared-mime-info glob files, then the desktop ids of the applications for
// that type from the mimeapps.list files and the MIME cache.
#include <cstdlib>
#include <set>

#include "platform/ini_lines.h"
#include "platform/posix/registered_xdg.h"

namespace zentor::xdg {
namespace {

// The type of the heaviest glob of the lines that is "*" + ext, ignoring case.
// globs2 lines are weight:type:glob[:flags]; globs lines are type:glob with
// the default weight 50.
bool FindTypeInGlobs(const std::vector<std::string>& lines, bool bWeighted,
                     const std::string& pattern, std::string& mimeType) {
  int nBestWeight = -1;
  for (const std::string& line : lines) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::vector<std::string> fields = Split(line, ':');
    const std::size_t first = bWeighted ? 1 : 0;
    if (fields.size() < first + 2) {
      continue;
    }
    const int nWeight = bWeighted ? std::atoi(fields[0].c_str()) : 50;
    if (Lower(fields[first + 1]) == pattern && nWeight > nBestWeight && !fields[first].empty()) {
      nBestWeight = nWeight;
      mimeType = fields[first];
    }
  }
  return nBestWeight >= 0;
}

// The mimeapps.list files, most important first: the desktop's own list
// before the common one in each folder, the configuration folders before the
// (older) applications folders of the data folders.
std::vector<std::string> MimeappsFiles(const XdgFolders& folders) {
  std::vector<std::string> bases;
  if (!folders.configHome.empty()) {
    bases.push_back(folders.configHome);
  }
  bases.insert(bases.end(), folders.configDirs.begin(), folders.configDirs.end());
  for (const std::string& folder : DataFolders(folders)) {
    bases.push_back(folder + "/applications");
  }
  std::vector<std::string> files;
  for (const std::string& base : bases) {
    for (const std::string& desktop : folders.desktops) {
      files.push_back(base + "/" + desktop + "-mimeapps.list");
    }
    files.push_back(base + "/mimeapps.list");
  }
  return files;
}

// Desktop ids in the order in which they are tried.
struct Associations {
  std::vector<std::string> defaults;
  std::vector<std::string> added;
  std::set<std::string> removed;
};

// The desktop ids that one file lists for the type in the named group.
std::vector<std::string> IdsInGroup(const std::vector<std::string>& lines, const char* pszGroup,
                                    const std::string& mimeType) {
  std::vector<std::string> ids;
  bool bInGroup = false;
  const std::string strGroupLine = std::string("[") + pszGroup + "]";
  for (const std::string& rawLine : lines) {
    const IniLine line = ReadIniLine(rawLine, "#");
    if (line.kind == IniLineKind::kGroup) {
      bInGroup = line.text == strGroupLine;
    }
    if (line.kind != IniLineKind::kEntry || !bInGroup || !line.bHasEquals ||
        !EqualsIgnoringCase(std::string(line.name), mimeType)) {
      continue;
    }
    for (const std::string& id : Split(std::string(line.value), ';')) {
      const std::string_view trimmed = TrimIniBlanks(id);
      if (!trimmed.empty()) {
        ids.emplace_back(trimmed);
      }
    }
  }
  return ids;
}

// Added ids count unless this file or a more important one removed them.
void AddUnlessRemoved(const std::vector<std::string>& ids, Associations& associations) {
  for (const std::string& id : ids) {
    if (associations.removed.count(id) == 0) {
      associations.added.push_back(id);
    }
  }
}

}  // namespace

bool FindMimeType(const std::string& ext, const XdgFolders& folders, std::string& mimeType) {
  std::string pattern(1, '*');
  pattern += Lower(ext);
  std::vector<std::string> lines;
  for (const std::string& folder : DataFolders(folders)) {
    if (ReadLines(folder + "/mime/globs2", lines)) {
      if (FindTypeInGlobs(lines, true, pattern, mimeType)) {
        return true;
      }
    } else if (ReadLines(folder + "/mime/globs", lines) &&
               FindTypeInGlobs(lines, false, pattern, mimeType)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> ApplicationsForType(const XdgFolders& folders,
                                             const std::string& mimeType) {
  Associations associations;
  std::vector<std::string> lines;
  for (const std::string& file : MimeappsFiles(folders)) {
    if (!ReadLines(file, lines)) {
      continue;
    }
    for (const std::string& id : IdsInGroup(lines, "Removed Associations", mimeType)) {
      associations.removed.insert(id);
    }
    for (const std::string& id : IdsInGroup(lines, "Default Applications", mimeType)) {
      associations.defaults.push_back(id);
    }
    AddUnlessRemoved(IdsInGroup(lines, "Added Associations", mimeType), associations);
  }
  // The cache that desktop-file-utils keeps of every installed application's
  // types comes last.
  for (const std::string& folder : DataFolders(folders)) {
    if (ReadLines(folder + "/applications/mimeinfo.cache", lines)) {
      AddUnlessRemoved(IdsInGroup(lines, "MIME Cache", mimeType), associations);
    }
  }
  std::vector<std::string> ids = associations.defaults;
  ids.insert(ids.end(), associations.added.begin(), associations.added.end());
  return ids;
}

}  // namespace zentor::xdg
