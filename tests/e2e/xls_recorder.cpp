// Stands in for the spreadsheet program in the end-to-end test. Registered as
// the program that opens ".xls" documents, it appends the document path it
// was given, one line per start, to "opened.txt" beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char szProgram[MAX_PATH] = {};
  const DWORD dwLength = GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
  if (dwLength == 0 || dwLength >= MAX_PATH) return 1;
  std::string strMarker = szProgram;
  strMarker = strMarker.substr(0, strMarker.find_last_of('\\') + 1) + "opened.txt";
  FILE* pMarker = std::fopen(strMarker.c_str(), "ab");
  if (pMarker == nullptr) return 1;
  std::fprintf(pMarker, "%s\n", argc > 1 ? argv[1] : "");
  const bool bWritten = std::fclose(pMarker) == 0;
  return bWritten && argc == 2 ? 0 : 2;
}
