// Starting a program for a test: its standard input read from a file (or
// empty), its standard output and error sent to files, a wait with a
// time-out, and its exit status. POSIX: posix_spawn, with signals sent on
// request. Windows: CreateProcessA with a command line quoted by the rules of
// the C runtime.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentor_test {

struct ProgramEnd {
  bool bExited = false;  // ended by itself, with nExitStatus
  int nExitStatus = -1;
  int nSignal = 0;  // POSIX: the signal that ended it
};

class CProgram {
 public:
  CProgram();
  // A program still running is ended.
  ~CProgram();
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  // arguments[0] names the program. An empty strInPath gives the program an
  // empty standard input.
  bool Start(const std::vector<std::string>& arguments, const std::string& strOutPath,
             const std::string& strErrPath, const std::string& strInPath = "");
  // Gives the next program started this open descriptor as its standard
  // output (strOutPath is then not used); -1 goes back to the file. POSIX
  // only: elsewhere the file is always used.
  void SetStandardOutput(int nFile);
  // Sends the signal (POSIX; nothing elsewhere).
  void Signal(int nSignal);
  // False when the program has not ended within the time.
  bool Wait(std::chrono::seconds timeout, ProgramEnd& end);

 private:
  struct Process;
  std::unique_ptr<Process> m_pProcess;
};

// One argument as the Windows C runtime splits command lines: in double
// quotes, with backslashes doubled before a quote and quotes escaped.
std::string QuoteWindowsArgument(const std::string& strArgument);

}  // namespace zentor_test
