// Writes the manual page made from the manual text (cli/help_text.h) to the
// file named by the one argument; the build runs it to make zentor.1.
#include <cstdio>

#include "cli/help_text.h"
#include "cli/man_page.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zentor_man_page FILE\n");
    return 2;
  }
  const std::string strPage =
      zentor::cli::ManPage(zentor::cli::ManualText(), zentor::cli::kVersionText);
  std::FILE* pFile = std::fopen(argv[1], "w");
  if (pFile == nullptr) {
    std::fprintf(stderr, "zentor_man_page: cannot create %s\n", argv[1]);
    return 1;
  }
  const bool bWritten = std::fwrite(strPage.data(), 1, strPage.size(), pFile) == strPage.size();
  if (std::fclose(pFile) != 0 || !bWritten) {
    std::fprintf(stderr, "zentor_man_page: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
