// A text file the program writes besides the report (the list of shared runs,
// the HTML report): created at a path the user named, as the report is (no
// link followed), or standard output; every write, flush and the close
// checked, so that a failure becomes one clear message with the system's
// reason.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zentor {

class COutputFile {
 public:
  COutputFile() = default;
  ~COutputFile();
  COutputFile(const COutputFile&) = delete;
  COutputFile& operator=(const COutputFile&) = delete;

  // False, with the message "Can't create output file: " + path and the
  // reason, when the file cannot be created.
  bool Create(const std::string& strPath);
  // Takes a file that is already open at strPath; Close closes it.
  void Adopt(std::FILE* pFile, const std::string& strPath);
  // Writes to a stream that stays open (standard output), named strName in
  // messages; Close flushes it.
  void Attach(std::FILE* pStream, const std::string& strName);
  bool IsOpen() const { return m_pFile != nullptr; }
  void Write(std::string_view text);
  // Hands what was written to the system; false, with the message below,
  // when it or any write before it failed.
  bool Flush();
  // Closes the file; false, with the message "Problem writing output file: "
  // + path and the reason, when it or any write before it failed.
  bool Close();
  const std::string& Message() const { return m_strMessage; }
  // A write failed because the file is a pipe whose reader has gone.
  bool ReaderGone() const;

 private:
  void Fail();
  void SetWriteMessage();

  std::FILE* m_pFile = nullptr;
  bool m_bOwned = true;  // closed by Close; false for an attached stream
  std::string m_strPath;
  bool m_bFailed = false;
  int m_nError = 0;  // the system's error number of the first failure
  std::string m_strMessage;
};

}  // namespace zentor
