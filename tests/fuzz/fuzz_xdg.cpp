// The readers of the desktop's file associations under any file contents: the
// MIME glob file, the list of default applications and the application's
// desktop entry come from the fuzzer's bytes, are written into a private
// folder tree, and the look-up of the program for ".xls" runs over them. Any
// command it gives must split into arguments by the desktop entry's rules.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/open_document.h"
#include "platform/posix/xdg_folders.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void WriteText(const std::string& strPath, const std::string& strText) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  zentor_fuzz::Require(pFile != nullptr, "a data file can be written");
  std::fwrite(strText.data(), 1, strText.size(), pFile);
  std::fclose(pFile);
}

// The folder tree, made once: data home with mime/ and applications/, and a
// configuration home.
const zentor::XdgFolders& Folders() {
  static const zentor::XdgFolders folders = [] {
    char szRoot[] = "/tmp/zentor-fuzz-xdg-XXXXXX";
    zentor_fuzz::Require(mkdtemp(szRoot) != nullptr, "a private folder is made");
    const std::string strRoot = szRoot;
    for (const char* pszFolder : {"/data", "/data/mime", "/data/applications", "/config"}) {
      mkdir((strRoot + pszFolder).c_str(), 0700);
    }
    zentor::XdgFolders made;
    made.dataHome = strRoot + "/data";
    made.configHome = strRoot + "/config";
    return made;
  }();
  return folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const zentor::XdgFolders& folders = Folders();
  WriteText(folders.dataHome + "/mime/globs2", input.Text());
  WriteText(folders.configHome + "/mimeapps.list", input.Text());
  WriteText(folders.dataHome + "/applications/app.desktop", input.Text());
  const std::string strDocument = input.Rest();

  CTextString command;
  CTextString message;
  if (!zentor::LookUpDesktopOpenCommand(".xls", folders, command, message)) {
    zentor_fuzz::Require(!message.IsEmpty(), "a failed look-up says why");
    return 0;
  }
  std::vector<std::string> arguments;
  const zentor::ExecComposition composition =
      zentor::ComposeDesktopArguments(command.m_pszData, strDocument.c_str(), arguments);
  if (composition == zentor::ExecComposition::Ready) {
    zentor_fuzz::Require(!arguments.empty(), "a ready command has a program");
  }
  return 0;
}
