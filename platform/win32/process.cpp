// Windows program start through CreateProcessA: the command line's first token
// names the program; the process is not waited for and its handles are closed.
// A registered command becomes that command line with the document and the
// system folder put in.
#include "platform/process.h"

#include <windows.h>

#include <cstring>

#include "platform/registered_command.h"
#include "platform/win32/process_start.h"

namespace zentor {

bool StartCommandLine(const char* pszCommandLine) {
  if (pszCommandLine == nullptr) {
    return false;
  }
  const std::size_t nLength = std::strlen(pszCommandLine);
  if (nLength >= static_cast<std::size_t>(kCommandLineLimit)) {
    return false;
  }
  // CreateProcessA may write into the command line, so it gets its own copy.
  char szCommandLine[kCommandLineLimit] = {};
  std::memcpy(szCommandLine, pszCommandLine, nLength);

  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_RESTORE;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof(process));
  if (!CreateProcessA(nullptr, szCommandLine, nullptr, nullptr, FALSE, 0, nullptr, "c:\\", &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool GetSystemFolder(CTextString& folder) {
  constexpr UINT kFolderSize = 128;
  char szFolder[kFolderSize] = {};
  const UINT nLength = GetSystemDirectoryA(szFolder, kFolderSize);
  if (nLength == 0 || nLength >= kFolderSize) {
    folder.Assign("");
    return false;
  }
  folder.Assign(szFolder);
  return true;
}

bool StartRegisteredCommand(const char* pszCommand, const char* pszDocumentPath, const char*,
                            CTextString&) {
  CTextString systemFolder;
  GetSystemFolder(systemFolder);
  CTextString commandLine;
  return ComposeWindowsCommandLine(pszCommand, pszDocumentPath, systemFolder.Text(), commandLine) &&
         StartCommandLine(commandLine.Text());
}

}  // namespace zentor
