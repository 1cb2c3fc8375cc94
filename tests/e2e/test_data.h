// The files that the end-to-end test compares, made on the spot from a fixed
// pseudo-random sequence, and the stand-in for the spreadsheet program that
// is registered for ".xls" (and ".rtf") so that the test sees which report
// (and manual) was handed on.
//
// Layout below <temp>\zentor-e2e\:
//   source.bin                 the source, kSourceLength random bytes
//   targets\identical.bin      the source again
//   targets\shared.bin         the source's first half, then other bytes
//   targets\unrelated.bin      bytes 0 to 15 only, so no window sum matches
//   targets\big.bin            kBigLength bytes with the source inside, slow
//                              enough to press Skip, Stop or close meanwhile
//   targets\notes.txt          left out by the filter *.bin
//   targets\sub\nested.bin     the source's second quarter
//   xls\recorder.exe           the program registered for ".xls" and ".rtf"
//   xls\opened.txt             one line per start of it: the path it was given
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kSourceLength = 4u << 20;
inline constexpr std::uint32_t kBigLength = 24u << 20;
inline constexpr std::uint32_t kBigSourceOffset = 8u << 20;

struct TestData {
  std::string strRoot;
  std::string strSource;
  std::string strTargets;  // the directory of the candidate list
  std::string strRecorder;
  std::string strMarker;
};

// The folders and paths below the temporary folder.
TestData TestDataPaths();
// Writes every file; false with a message on failure.
bool MakeTestData(const TestData& data, std::string& strMessage);
// Small random bytes for a target that the test deletes again.
std::vector<std::uint8_t> SmallRandomBytes();
// Copies the recorder into place and registers it under HKEY_CLASSES_ROOT as
// the "open" command of ".xls" and of ".rtf".
bool RegisterRecorder(const TestData& data, const std::string& strRecorderProgram,
                      std::string& strMessage);
