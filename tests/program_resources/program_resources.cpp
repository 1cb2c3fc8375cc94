// Zentor.exe's resource script (res/zentor.rc with its header and the manual),
// built in when the build is configured and parsed on first use: what the
// headless window layer shows in a test program that links this piece.
#include <cstdio>
#include <cstdlib>

#include "tests/headless_window/resource_script.h"

namespace rcscript {

extern const char* const kEmbeddedScript;
extern const char* const kEmbeddedHeader;
const std::map<std::string, std::string>& EmbeddedFiles();

const ResourceScript& ProgramResources() {
  static const ResourceScript kScript = [] {
    ResourceScript script;
    std::string strError;
    if (!ParseResourceScript(kEmbeddedScript, kEmbeddedHeader, script, strError)) {
      // The script is part of the build: a script this reader cannot read is a
      // defect of the build, not a condition to run on with.
      std::fprintf(stderr, "resource script: %s\n", strError.c_str());
      std::abort();
    }
    return script;
  }();
  return kScript;
}

const std::string& ProgramResourceFile(const std::string& strFile) {
  static const std::string kNone;
  auto it = EmbeddedFiles().find(strFile);
  return it != EmbeddedFiles().end() ? it->second : kNone;
}

}  // namespace rcscript
