// The steps of loading a whole file, each with its own way out.
#include "batch/file_loader.h"

namespace zentor {

namespace {

// A value outside the enumeration also ends as kReadFailed, so an unknown outcome is not taken for
// a loaded file.
LoadProblem ReadProblem(FileRead read) {
  switch (read) {
    case FileRead::kRead:
      return LoadProblem::kNone;
    case FileRead::kTooLarge:
      return LoadProblem::kTooLarge;
    case FileRead::kNoMemory:
      return LoadProblem::kNoMemory;
    case FileRead::kFailed:
      break;
  }
  return LoadProblem::kReadFailed;
}

}  // namespace

FileLoad LoadFile(const char* pszPath, CFileBytes& file, const CRequestFlags* pFlags) {
  FileLoad load;
  // Leaves load.nLength as it stands, so a failure after the open still carries the reported
  // length.
  const auto fail = [&](LoadProblem eProblem) {
    file.Close();
    load.eProblem = eProblem;
    return load;
  };
  if (!file.Open(pszPath)) return fail(LoadProblem::kCannotOpen);
  // Must come before Length32, which would cut a longer length to 32 bits.
  if (file.TooLarge()) return fail(LoadProblem::kTooLarge);
  load.nLength = file.Length32();
  if (!file.Allocate()) return fail(LoadProblem::kNoMemory);
  if (StopRequested(pFlags)) return fail(LoadProblem::kStopped);
  const LoadProblem eRead = ReadProblem(file.Read());
  if (eRead != LoadProblem::kNone) return fail(eRead);
  // Closing releases only the file handle; the bytes and length stay available to the caller.
  file.Close();
  // Read has replaced the reported length with the count of bytes read.
  load.nLength = file.Length32();
  if (StopRequested(pFlags)) return fail(LoadProblem::kStopped);
  return load;
}

}  // namespace zentor
