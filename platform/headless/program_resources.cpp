// The program's own resource script, built into the headless layer when the
// build is configured, parsed on first use.
#include <cstdio>
#include <cstdlib>

#include "platform/headless/resource_script.h"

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
