// Test helper: a temporary XDG tree (data home, two data folders, config home
// and a config folder) that a test fills with MIME globs, mimeapps.list and
// .desktop files, and removes again when it goes out of scope.
#pragma once

#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/xdg_folders.h"

class XdgTree {
 public:
  XdgTree() {
    const char* pszTemp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(pszTemp != nullptr && *pszTemp ? pszTemp : "/tmp") + "/zentor-xdg-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) {
      m_root = buffer.data();
    }
  }
  ~XdgTree() {
    if (!m_root.empty()) {
      std::error_code error;
      std::filesystem::remove_all(m_root, error);
    }
  }
  XdgTree(const XdgTree&) = delete;
  XdgTree& operator=(const XdgTree&) = delete;

  bool IsReady() const { return !m_root.empty(); }
  const std::string& Root() const { return m_root; }
  std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

  // Writes a file below the root, creating its folders.
  void Write(const std::string& relative, const std::string& text, bool bExecutable = false) {
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (bExecutable) {
      ASSERT_EQ(chmod(path.c_str(), 0755), 0) << path;
    }
  }

  void MakeFolder(const std::string& relative) {
    std::filesystem::create_directories(Path(relative));
  }

  // The folders in the order of importance.
  zentor::XdgFolders Folders() const {
    zentor::XdgFolders folders;
    folders.dataHome = Path("data-home");
    folders.dataDirs = {Path("data-a"), Path("data-b")};
    folders.configHome = Path("config-home");
    folders.configDirs = {Path("config-sys")};
    folders.desktops = {"zdesk"};
    return folders;
  }

  // Points the environment's XDG variables at this tree.
  void Export() const {
    setenv("XDG_DATA_HOME", Path("data-home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (Path("data-a") + ":" + Path("data-b")).c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("config-home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", Path("config-sys").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
  }

 private:
  std::string m_root;
};

#endif
