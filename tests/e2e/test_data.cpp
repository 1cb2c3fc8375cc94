// Making the end-to-end test's files and registering the ".xls" stand-in.
#include "tests/e2e/test_data.h"

#include <windows.h>

#include "tests/e2e/test_files.h"

namespace {

// A fixed sequence (splitmix64), so every run compares the same bytes.
class ByteSequence {
 public:
  // The seed alone determines the bytes, and each call to Next continues where the last one ended.
  explicit ByteSequence(std::uint64_t nSeed) : m_nState(nSeed) {}
  std::vector<std::uint8_t> Next(size_t nCount) {
    std::vector<std::uint8_t> bytes(nCount);
    // Each 64-bit word supplies eight bytes, lowest first. What is left of the last word is
    // dropped: Next(10) draws two words and discards six bytes.
    for (size_t i = 0; i < nCount; i += 8) {
      std::uint64_t nValue = NextWord();
      for (size_t j = i; j < nCount && j < i + 8; ++j, nValue >>= 8) {
        bytes[j] = static_cast<std::uint8_t>(nValue);
      }
    }
    return bytes;
  }

 private:
  std::uint64_t NextWord() {
    // The state advances by a fixed odd step and wraps around at 64 bits, which is intended. The
    // lines below only mix the copy that is returned.
    std::uint64_t nValue = (m_nState += 0x9E3779B97F4A7C15ull);
    nValue = (nValue ^ (nValue >> 30)) * 0xBF58476D1CE4E5B9ull;
    nValue = (nValue ^ (nValue >> 27)) * 0x94D049BB133111EBull;
    return nValue ^ (nValue >> 31);
  }
  std::uint64_t m_nState;
};

// Copies part of the source into the target at an offset and makes the bytes
// just outside it differ from the source's, so the shared run has exactly
// that length.
void Embed(const std::vector<std::uint8_t>& source, size_t nFrom, size_t nLength,
           std::vector<std::uint8_t>& target, size_t nAt) {
  // Both ranges must lie inside their vectors; the target is overwritten in place and does not
  // grow.
  for (size_t i = 0; i < nLength; ++i) target[nAt + i] = source[nFrom + i];
  // A complemented byte always differs from the original. Where either side has no byte before the
  // run, the run cannot extend that way and nothing is changed; the same holds for the end below.
  if (nAt > 0 && nFrom > 0) target[nAt - 1] = static_cast<std::uint8_t>(~source[nFrom - 1]);
  if (nAt + nLength < target.size() && nFrom + nLength < source.size()) {
    target[nAt + nLength] = static_cast<std::uint8_t>(~source[nFrom + nLength]);
  }
}

// Creates the key if needed and replaces its unnamed value, the one that a null name addresses.
bool SetDefaultValue(const std::string& strKey, const std::string& strValue) {
  HKEY hKey = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &hKey, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The size of a REG_SZ value includes the terminator, hence the + 1.
  const LONG nResult =
      RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.c_str()),
                     static_cast<DWORD>(strValue.size() + 1));
  RegCloseKey(hKey);
  return nResult == ERROR_SUCCESS;
}

}  // namespace

// Only puts the paths together; MakeTestData creates the folders.
TestData TestDataPaths() {
  TestData data;
  data.strRoot = TempFolder() + "zentor-e2e";
  data.strSource = data.strRoot + "\\source.bin";
  data.strTargets = data.strRoot + "\\targets";
  data.strRecorder = data.strRoot + "\\xls\\recorder.exe";
  data.strMarker = data.strRoot + "\\xls\\opened.txt";
  return data;
}

bool MakeTestData(const TestData& data, std::string& strMessage) {
  // Starts from an empty tree. Since this also covers the xls folder, RegisterRecorder has to run
  // after MakeTestData.
  RemoveFolderTree(data.strRoot);
  if (!MakeFolders(data.strTargets + "\\sub") || !MakeFolders(data.strRoot + "\\xls")) {
    strMessage = "cannot make the folders below " + data.strRoot;
    return false;
  }
  // All the data comes from this one sequence, so adding, removing or reordering a Next call
  // changes the contents of the files made after it.
  ByteSequence sequence(20240305);
  const std::vector<std::uint8_t> source = sequence.Next(kSourceLength);

  std::vector<std::uint8_t> shared = sequence.Next(kSourceLength);
  // Copies the first 2097152 bytes. Embed then sets the byte at offset 2097152 to the complement
  // of the source's, so the match cannot run on by chance.
  Embed(source, 0, kSourceLength / 2, shared, 0);

  std::vector<std::uint8_t> unrelated = sequence.Next(kSourceLength);
  for (std::uint8_t& nByte : unrelated) nByte &= 0x0F;

  std::vector<std::uint8_t> big = sequence.Next(kBigLength);
  // The source fills the range from 8 MiB to 12 MiB of the 24. Embed changes no neighbouring byte
  // here, because the source has none beyond its own ends.
  Embed(source, 0, kSourceLength, big, kBigSourceOffset);

  // The range from 1 MiB to 2 MiB of the source, 1048576 bytes.
  const std::vector<std::uint8_t> nested(source.begin() + kSourceLength / 4,
                                         source.begin() + kSourceLength / 2);
  const std::string strTargets = data.strTargets + "\\";
  // Writing stops at the first failure, leaving the earlier files in place.
  const bool bWritten = WriteWholeFile(data.strSource, source) &&
                        WriteWholeFile(strTargets + "identical.bin", source) &&
                        WriteWholeFile(strTargets + "shared.bin", shared) &&
                        WriteWholeFile(strTargets + "unrelated.bin", unrelated) &&
                        WriteWholeFile(strTargets + "big.bin", big) &&
                        WriteWholeFile(strTargets + "notes.txt", std::string("not compared\r\n")) &&
                        WriteWholeFile(strTargets + "sub\\nested.bin", nested);
  if (!bWritten) strMessage = "cannot write the test files below " + data.strRoot;
  return bWritten;
}

std::vector<std::uint8_t> SmallRandomBytes() {
  // A fresh generator for each call, so the bytes are the same each time and the sequence in
  // MakeTestData is not disturbed.
  return ByteSequence(7).Next(65536);
}

bool RegisterRecorder(const TestData& data, const std::string& strRecorderProgram,
                      std::string& strMessage) {
  // FALSE lets the copy replace an existing recorder. The folder for it must already exist.
  if (!CopyFileA(strRecorderProgram.c_str(), data.strRecorder.c_str(), FALSE)) {
    strMessage = "cannot copy " + strRecorderProgram + " to " + data.strRecorder;
    return false;
  }
  // The command's %1 becomes the quoted document path.
  const std::string strCommand = "\"" + data.strRecorder + "\" %1";
  // The quotes and " %1" take five characters, which leaves 122 for the recorder's path. The check
  // comes before the first registry write, so a path that is too long registers nothing.
  if (strCommand.size() > 127) {
    strMessage = "the recorder's command is too long for the registry look-up: " + strCommand;
    return false;
  }
  // Windows goes from the extension to the class named in its default value, and from there to
  // that class's open command. Both extensions lead to the same command. A failure part-way leaves
  // the values already written.
  const bool bRegistered = SetDefaultValue(".xls", "ZentorE2E.Sheet") &&
                           SetDefaultValue("ZentorE2E.Sheet\\shell\\open\\command", strCommand) &&
                           SetDefaultValue(".rtf", "ZentorE2E.Document") &&
                           SetDefaultValue("ZentorE2E.Document\\shell\\open\\command", strCommand);
  if (!bRegistered) strMessage = "cannot register .xls and .rtf under HKEY_CLASSES_ROOT";
  return bRegistered;
}
