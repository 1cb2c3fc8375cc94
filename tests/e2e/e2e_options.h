// What the end-to-end driver is told on its command line: the program under
// test, the ".xls" stand-in to register, and the folder through which it asks
// the wrapper script for screenshots.
#pragma once

#include <string>

struct E2EOptions {
  std::string strProgram;
  std::string strRecorder;
  std::string strHandshake;  // empty: no screenshots
};

const E2EOptions& Options();
// Reads --program=, --recorder= and --handshake=; false with a message when
// an argument is unknown or a required one is missing.
bool ParseOptions(int argc, char** argv, std::string& strMessage);
