// Starts a program with its standard input read from a file (or empty) and
// its standard output and error sent to files, waits for it with a time-out
// and gives its exit status. POSIX: posix_spawn, with SIGINT sent on request.
// Windows: CreateProcessA with a command line quoted by the rules of the C
// runtime.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace zentor_test {

struct ProgramEnd {
  bool bExited = false;  // ended by itself, with nExitStatus
  int nExitStatus = -1;
  int nSignal = 0;  // POSIX: the signal that ended it
};

#ifdef _WIN32

// One argument as the C runtime splits command lines: in double quotes, with
// backslashes doubled before a quote and quotes escaped.
inline std::string QuoteArgument(const std::string& strArgument) {
  std::string strQuoted = "\"";
  std::size_t nBackslashes = 0;
  for (char c : strArgument) {
    if (c == '\\') {
      ++nBackslashes;
      continue;
    }
    strQuoted.append(c == '"' ? nBackslashes * 2 + 1 : nBackslashes, '\\');
    nBackslashes = 0;
    strQuoted += c;
  }
  strQuoted.append(nBackslashes * 2, '\\');
  return strQuoted + "\"";
}

class CProgram {
 public:
  ~CProgram() {
    if (m_process.hProcess != nullptr) {
      TerminateProcess(m_process.hProcess, 99);
      CloseHandle(m_process.hProcess);
    }
  }

  // An empty strInPath gives the program an empty standard input. Under a
  // loaded Wine a start now and then fails for no reason of the program's, so
  // a failed start is tried again for up to ten seconds.
  bool Start(const std::vector<std::string>& arguments, const std::string& strOutPath,
             const std::string& strErrPath, const std::string& strInPath = "") {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!TryStart(arguments, strOutPath, strErrPath, strInPath)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Sleep(200);
    }
    return true;
  }

  bool TryStart(const std::vector<std::string>& arguments, const std::string& strOutPath,
                const std::string& strErrPath, const std::string& strInPath) {
    std::string strCommandLine;
    for (const std::string& strArgument : arguments) {
      if (!strCommandLine.empty()) strCommandLine += ' ';
      strCommandLine += QuoteArgument(strArgument);
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE hOut = CreateFileA(strOutPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE hErr = CreateFileA(strErrPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE hIn = CreateFileA(strInPath.empty() ? "NUL" : strInPath.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = hIn;
    startup.hStdOutput = hOut;
    startup.hStdError = hErr;
    const bool bStarted =
        hOut != INVALID_HANDLE_VALUE && hErr != INVALID_HANDLE_VALUE &&
        hIn != INVALID_HANDLE_VALUE &&
        CreateProcessA(arguments[0].c_str(), strCommandLine.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &startup, &m_process) != 0;
    for (HANDLE h : {hOut, hErr, hIn}) {
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (bStarted) CloseHandle(m_process.hThread);
    return bStarted;
  }

  bool Wait(std::chrono::seconds timeout, ProgramEnd& end) {
    const auto nMilliseconds = static_cast<DWORD>(timeout.count() * 1000);
    if (WaitForSingleObject(m_process.hProcess, nMilliseconds) != WAIT_OBJECT_0) return false;
    DWORD dwStatus = 0;
    GetExitCodeProcess(m_process.hProcess, &dwStatus);
    CloseHandle(m_process.hProcess);
    m_process.hProcess = nullptr;
    end.bExited = true;
    end.nExitStatus = static_cast<int>(dwStatus);
    return true;
  }

 private:
  PROCESS_INFORMATION m_process{};
};

#else

class CProgram {
 public:
  ~CProgram() {
    if (m_nPid > 0) {
      kill(m_nPid, SIGKILL);
      waitpid(m_nPid, nullptr, 0);
    }
  }

  // An empty strInPath gives the program an empty standard input.
  bool Start(const std::vector<std::string>& arguments, const std::string& strOutPath,
             const std::string& strErrPath, const std::string& strInPath = "") {
    std::vector<char*> argv;
    for (const std::string& strArgument : arguments) {
      argv.push_back(const_cast<char*>(strArgument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, strInPath.empty() ? "/dev/null" : strInPath.c_str(), O_RDONLY, 0);
    if (m_nOutFile >= 0) {
      posix_spawn_file_actions_adddup2(&actions, m_nOutFile, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, strOutPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, strErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const int nResult = posix_spawn(&m_nPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nResult != 0) m_nPid = 0;
    return nResult == 0;
  }

  // Gives the next program started this open descriptor as its standard
  // output (strOutPath is then not used); -1 goes back to the file.
  void SetStandardOutput(int nFile) { m_nOutFile = nFile; }

  void Interrupt() { Signal(SIGINT); }
  void Signal(int nSignal) {
    if (m_nPid > 0) kill(m_nPid, nSignal);
  }

  bool Wait(std::chrono::seconds timeout, ProgramEnd& end) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int nStatus = 0;
    for (;;) {
      const pid_t nDone = waitpid(m_nPid, &nStatus, WNOHANG);
      if (nDone == m_nPid) break;
      if (nDone < 0 || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_nPid = 0;
    end.bExited = WIFEXITED(nStatus);
    end.nExitStatus = end.bExited ? WEXITSTATUS(nStatus) : -1;
    end.nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
    return true;
  }

 private:
  pid_t m_nPid = 0;
  int m_nOutFile = -1;
};

#endif

}  // namespace zentor_test
