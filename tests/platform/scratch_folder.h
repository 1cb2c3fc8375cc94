// A fresh folder below the system's temporary folder for one test, removed
// with everything in it when the test ends, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zentor_test {

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> nNext{0};
    std::random_device random;
    const auto nTicks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string strName = "zentor-test-" + std::to_string(random()) + "-" +
                                std::to_string(nTicks) + "-" + std::to_string(nNext++);
    m_path = std::filesystem::temp_directory_path() / strName;
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The path of a name inside the folder, in the system's 8-bit form.
  std::string operator/(const std::string& strName) const { return (m_path / strName).string(); }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& strContent) {
  std::ofstream file(path, std::ios::binary);
  file << strContent;
  ASSERT_TRUE(file.good()) << path.string();
}

// The bytes of a file as they are on disk; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::string strContent;
  std::FILE* pFile = std::fopen(path.string().c_str(), "rb");
  if (pFile == nullptr) return strContent;
  char buffer[4096];
  std::size_t nRead = 0;
  while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0)
    strContent.append(buffer, nRead);
  std::fclose(pFile);
  return strContent;
}

}  // namespace zentor_test
