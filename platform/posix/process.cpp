// POSIX program start: posix_spawnp with an argument vector, never a shell; a
// registered command becomes that vector with the document put in.
// The child does not wait on us and we do not wait on it: a detached thread
// reaps it so that no zombie stays behind while the caller runs on.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/posix/process_start.h"
#include "platform/registered_command.h"
#include "platform/registered_program.h"

extern char** environ;

namespace zentor {
namespace {

// Waits for the child in the background; without a thread the child stays a
// zombie until the caller ends.
void ReapInBackground(pid_t pid) {
  try {
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child is reaped when the caller ends.
  }
}

// Default handling for every catchable signal, an empty signal mask and a
// process group of its own.
bool PrepareAttributes(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigset_t mask;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&mask);
  const short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP;
  return posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
         posix_spawnattr_setsigmask(&attributes, &mask) == 0 &&
         posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
         posix_spawnattr_setflags(&attributes, flags) == 0;
}

// Standard input from /dev/null; every descriptor above standard error closed
// where the C library can do that, like a start without inherited handles.
bool PrepareFileActions(posix_spawn_file_actions_t& actions) {
  if (posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) != 0) {
    return false;
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
    return false;
  }
#endif
  return true;
}

}  // namespace

bool StartProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) {
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  if (posix_spawnattr_init(&attributes) != 0) {
    return false;
  }
  if (posix_spawn_file_actions_init(&actions) != 0) {
    posix_spawnattr_destroy(&attributes);
    return false;
  }
  pid_t pid = 0;
  const bool bStarted =
      PrepareAttributes(attributes) && PrepareFileActions(actions) &&
      posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (bStarted) {
    ReapInBackground(pid);
  }
  return bStarted;
}

bool StartRegisteredCommand(const char* pszCommand, const char* pszDocumentPath,
                            const char* pszExtension, CTextString& message) {
  std::vector<std::string> arguments;
  const ExecComposition result = ComposeDesktopArguments(pszCommand, pszDocumentPath, arguments);
  if (result == ExecComposition::Malformed) {
    CTextString ext;
    DottedExtension(pszExtension, ext);
    SetLookupProblemMessage(ext.Text(), message);
  }
  return result == ExecComposition::Ready && StartProgram(arguments);
}

}  // namespace zentor
