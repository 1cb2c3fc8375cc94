// Reads a file whole into memory, for the stand-alone benchmark programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// False when the file cannot be opened or read to its end.
inline bool ReadWholeFile(const char* pszPath, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(pszPath, "rb");
  if (f == nullptr) return false;
  bytes.clear();
  std::uint8_t buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}
