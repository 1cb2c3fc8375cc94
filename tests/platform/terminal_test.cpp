// Tests of the terminal queries on a stream that is no terminal: the progress
// output of the command line depends on both answers.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

TEST(Terminal, AFileIsNoTerminalAndHasTheDefaultWidth) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "zentor-terminal-test.txt";
  std::FILE* pFile = std::fopen(path.string().c_str(), "w+b");
  ASSERT_NE(pFile, nullptr);
  EXPECT_FALSE(zentor::IsTerminal(pFile));
  EXPECT_EQ(zentor::TerminalColumns(pFile), zentor::kDefaultTerminalColumns);
  std::fclose(pFile);
  std::filesystem::remove(path);
}

}  // namespace
