// Screenshots taken by the wrapper script on the driver's request.
#include "tests/e2e/screenshot.h"

#include <windows.h>

#include "tests/e2e/test_files.h"
#include "tests/e2e/wait_until.h"

bool TakeScreenshot(const std::string& strHandshakeFolder, const std::string& strName) {
  if (strHandshakeFolder.empty()) return false;
  const std::string strBase = strHandshakeFolder + "\\" + strName;
  DeleteFileA((strBase + ".done").c_str());
  if (!WriteWholeFile(strBase + ".want", strName)) return false;
  return WaitUntil([&] { return FileExists(strBase + ".done"); }, 30000, 50);
}
