// "zentor --manual": the manual written into the settings folder.
#include "cli/manual_command.h"

#include <string>

#include "batch/write_once.h"
#include "platform/file_system.h"
#include "res/product_names.h"
#include "support/text_string.h"

namespace zentor::cli {

int WriteManual(std::FILE* pOut, std::FILE* pErr) {
  std::string strAppData;
  // Without this folder nothing is created, and pOut stays empty.
  if (!GetAppDataFolder(strAppData)) {
    std::fputs("zentor: there is no application data folder for the manual\n", pErr);
    return 1;
  }
  CTextString strFolder;
  strFolder.JoinPath(strAppData.c_str(), ZENTOR_VENDOR_NAME);
  // The result of CreateFolder is not looked at; the write below decides the exit status.
  if (!FileExists(strFolder.Text())) CreateFolder(strFolder.Text());
  CTextString strPath;
  strPath.JoinPath(strFolder.Text(), ZENTOR_MANUAL_FILE_NAME);
  // Only kFailed counts as an error. Any other result, such as the one for a file already there,
  // goes on to print the path and return 0.
  if (WriteFileOnce(strPath.Text(), kManualRtf.data(), kManualRtf.size()) ==
      WriteOnceResult::kFailed) {
    std::fprintf(pErr, "zentor: unable to write the manual to %s\n", strPath.Text());
    return 1;
  }
  std::fprintf(pOut, "The manual (RTF) is %s\n", strPath.Text());
  return 0;
}

}  // namespace zentor::cli
