// A fresh folder below the system's temporary folder for one test, removed
// with everything in it when the test ends, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace zentor_test
