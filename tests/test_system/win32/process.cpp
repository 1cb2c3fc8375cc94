// Starting a program for a test on Windows: CreateProcessA with inherited
// handles of the three files as its standard streams.
#include "tests/test_system/process.h"

#include <windows.h>

#include <thread>

namespace zentor_test {
namespace {

// Starts a child with three files as its standard streams and follows it through the process
// handle kept in info. TryStart makes one attempt, and Start repeats it until one succeeds or the
// time is up. Wait closes the handle and sets it to null once the child has ended; otherwise the
// destructor terminates the child and closes it.
bool TryStart(const std::vector<std::string>& arguments, const std::string& strOutPath,
              const std::string& strErrPath, const std::string& strInPath,
              PROCESS_INFORMATION& process) {
  std::string strCommandLine;
  for (const std::string& strArgument : arguments) {
    // The arguments a and b c give the line "a" "b c", quotes included.
    if (!strCommandLine.empty()) strCommandLine += ' ';
    strCommandLine += QuoteWindowsArgument(strArgument);
  }
  // TRUE makes the handles inheritable; the child gets them only because CreateProcessA is also
  // told to inherit.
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
  // CreateProcessA is reached only when all three files opened. It takes a writable command line,
  // hence data() of a local string.
  const bool bStarted = hOut != INVALID_HANDLE_VALUE && hErr != INVALID_HANDLE_VALUE &&
                        hIn != INVALID_HANDLE_VALUE &&
                        CreateProcessA(arguments[0].c_str(), strCommandLine.data(), nullptr,
                                       nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
  // A started child has its own copies, so the parent's are closed whether or not the start
  // worked.
  for (HANDLE h : {hOut, hErr, hIn}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (bStarted) CloseHandle(process.hThread);
  return bStarted;
}

}  // namespace

struct CProgram::Process {
  PROCESS_INFORMATION info{};
};

CProgram::CProgram() : m_pProcess(std::make_unique<Process>()) {}

CProgram::~CProgram() {
  if (m_pProcess->info.hProcess != nullptr) {
    TerminateProcess(m_pProcess->info.hProcess, 99);
    CloseHandle(m_pProcess->info.hProcess);
  }
}

// Under a loaded Wine a start now and then fails for no reason of the
// program's, so a failed start is tried again for up to ten seconds.
bool CProgram::Start(const std::vector<std::string>& arguments, const std::string& strOutPath,
                     const std::string& strErrPath, const std::string& strInPath) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each attempt that opens the output files empties them again, so nothing from a failed one
  // remains.
  while (!TryStart(arguments, strOutPath, strErrPath, strInPath, m_pProcess->info)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

void CProgram::SetStandardOutput(int nFile) {
  (void)nFile;
}

void CProgram::Signal(int) {}

bool CProgram::Wait(std::chrono::seconds timeout, ProgramEnd& end) {
  const auto nMilliseconds = static_cast<DWORD>(timeout.count() * 1000);
  // On a time-out the handle stays open, so Wait can be called again.
  if (WaitForSingleObject(m_pProcess->info.hProcess, nMilliseconds) != WAIT_OBJECT_0) return false;
  DWORD dwStatus = 0;
  GetExitCodeProcess(m_pProcess->info.hProcess, &dwStatus);
  CloseHandle(m_pProcess->info.hProcess);
  m_pProcess->info.hProcess = nullptr;
  end.bExited = true;
  // A crash also counts as an exit, with its exception code as the status: 0xC0000005 becomes
  // -1073741819.
  end.nExitStatus = static_cast<int>(dwStatus);
  return true;
}

}  // namespace zentor_test
