// What the tests of the whole opening operation share on every system: a
// wait for the marker file that the started program makes, and the messages
// the operation shows.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch/open_document.h"

namespace zentor_test {

// Polls for the file; a started program needs its time, so the limit is generous.
inline bool WaitForFile(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Collects what the operation shows.
struct ShownMessages {
  std::vector<std::string> messages;
  zentor::ShowMessage Sink() {
    return [this](const char* pszMessage) { messages.emplace_back(pszMessage); };
  }
};

}  // namespace zentor_test
