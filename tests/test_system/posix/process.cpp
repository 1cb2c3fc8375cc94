// Starting a program for a test on POSIX: posix_spawn with the three standard
// streams opened from files, waitpid for its end.
#include "tests/test_system/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// Runs a child process and tracks it by nPid, where 0 means there is none to signal or reap. Start
// passes the parent's environment on and records the pid; Wait polls until the child ends and
// reports how. The destructor kills and reaps a child that Wait has not collected.
extern char** environ;

namespace zentor_test {

struct CProgram::Process {
  pid_t nPid = 0;
  int nOutFile = -1;
};

CProgram::CProgram() : m_pProcess(std::make_unique<Process>()) {}

CProgram::~CProgram() {
  if (m_pProcess->nPid > 0) {
    kill(m_pProcess->nPid, SIGKILL);
    waitpid(m_pProcess->nPid, nullptr, 0);
  }
}

bool CProgram::Start(const std::vector<std::string>& arguments, const std::string& strOutPath,
                     const std::string& strErrPath, const std::string& strInPath) {
  std::vector<char*> argv;
  for (const std::string& strArgument : arguments) {
    // posix_spawn takes char* but does not change the text; the pointers stay valid because
    // arguments outlives the call.
    argv.push_back(const_cast<char*>(strArgument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, strInPath.empty() ? "/dev/null" : strInPath.c_str(),
                                   O_RDONLY, 0);
  if (m_pProcess->nOutFile >= 0) {
    posix_spawn_file_actions_adddup2(&actions, m_pProcess->nOutFile, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, strOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, strErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t nPid = 0;
  // posix_spawn does not search PATH, so argv[0] must be a usable path.
  const int nResult = posix_spawn(&nPid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  m_pProcess->nPid = nResult == 0 ? nPid : 0;
  return nResult == 0;
}

void CProgram::SetStandardOutput(int nFile) {
  m_pProcess->nOutFile = nFile;
}

void CProgram::Signal(int nSignal) {
  if (m_pProcess->nPid > 0) kill(m_pProcess->nPid, nSignal);
}

bool CProgram::Wait(std::chrono::seconds timeout, ProgramEnd& end) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int nStatus = 0;
  for (;;) {
    const pid_t nDone = waitpid(m_pProcess->nPid, &nStatus, WNOHANG);
    if (nDone == m_pProcess->nPid) break;
    // On a time-out nPid stays set, so the caller can signal or wait again and the destructor
    // still ends the child.
    if (nDone < 0 || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Once reaped, the pid may be given to another process, so it is forgotten before Signal or the
  // destructor could use it.
  m_pProcess->nPid = 0;
  end.bExited = WIFEXITED(nStatus);
  end.nExitStatus = end.bExited ? WEXITSTATUS(nStatus) : -1;
  end.nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
  return true;
}

}  // namespace zentor_test
