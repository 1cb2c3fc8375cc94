// Text and file helpers of the Linux look-up of registered programs.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/posix/registered_xdg.h"
#include "support/ascii.h"

namespace zentor::xdg {
namespace {

// Files larger than this are not association data; they are not read.
constexpr long long kLargestDataFile = 16LL * 1024 * 1024;

}  // namespace

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), AsciiToLower);
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return Lower(a) == Lower(b);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <= the loop also runs when start equals the size, which yields the empty part after a
  // final separator: "a:" gives "a" and "", and an empty text gives one empty part.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      end = text.size();
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  struct stat info {};
  // Checked before opening, since opening a pipe could wait for a writer. A file of exactly 16 MiB
  // is still read.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestDataFile) {
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  // Callers reuse one vector for several files, so earlier lines must go; the failures above leave
  // it untouched.
  lines.clear();
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode keeps the carriage return of a CR LF line end, so it is dropped here.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  // Reaching the end also stops getline, so only bad() tells a read error from a normal finish.
  return !file.bad();
}

std::vector<std::string> DataFolders(const XdgFolders& folders) {
  std::vector<std::string> all;
  // An empty dataHome is left out, because appending "/applications" to it would name a folder at
  // the root.
  if (!folders.dataHome.empty()) {
    all.push_back(folders.dataHome);
  }
  all.insert(all.end(), folders.dataDirs.begin(), folders.dataDirs.end());
  return all;
}

}  // namespace zentor::xdg
