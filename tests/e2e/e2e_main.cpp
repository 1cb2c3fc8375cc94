// Entry point of the end-to-end driver: GoogleTest reads its own flags, the
// rest name the program under test and its helpers. The result is also left
// as "exit-code" in the handshake folder, since the wrapper script starts the
// driver inside Wine's desktop window, which does not pass exit codes on.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/e2e_options.h"
#include "tests/e2e/test_files.h"

namespace {

E2EOptions g_options;

bool ReadOption(const std::string& strArgument, const char* pszName, std::string& strValue) {
  const std::string strPrefix = std::string("--") + pszName + "=";
  if (strArgument.rfind(strPrefix, 0) != 0) return false;
  strValue = strArgument.substr(strPrefix.size());
  return true;
}

}  // namespace

const E2EOptions& Options() {
  return g_options;
}

bool ParseOptions(int argc, char** argv, std::string& strMessage) {
  for (int i = 1; i < argc; ++i) {
    const std::string strArgument = argv[i];
    if (!ReadOption(strArgument, "program", g_options.strProgram) &&
        !ReadOption(strArgument, "recorder", g_options.strRecorder) &&
        !ReadOption(strArgument, "handshake", g_options.strHandshake)) {
      strMessage = "unknown argument " + strArgument;
      return false;
    }
  }
  if (g_options.strProgram.empty() || g_options.strRecorder.empty()) {
    strMessage = "usage: zentor_e2e --program=Zentor.exe --recorder=recorder.exe [--handshake=dir]";
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string strMessage;
  int nResult = 2;
  if (ParseOptions(argc, argv, strMessage)) {
    nResult = RUN_ALL_TESTS();
  } else {
    std::fprintf(stderr, "%s\n", strMessage.c_str());
  }
  std::fflush(stdout);
  if (!g_options.strHandshake.empty()) {
    WriteWholeFile(g_options.strHandshake + "\\exit-code", std::to_string(nResult) + "\n");
  }
  return nResult;
}
