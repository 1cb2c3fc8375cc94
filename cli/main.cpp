// The zentor command-line program: compares one file with the files of a
// directory and writes the same report as the desktop program.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/error_line.h"
#include "cli/run_command.h"
#include "platform/broken_pipe.h"

int main(int argc, char** argv) {
  // A reader that goes away (a pipe into "head") makes the next write fail,
  // which ends the run with its rows so far, instead of killing the program.
  zentor::IgnoreBrokenPipeSignal();
  // Whatever fails without a message of its own (memory above all) still
  // ends with one and the status of a failed run.
  try {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return zentor::cli::RunCommandLine(arguments, stdout, stderr);
  } catch (const std::bad_alloc&) {
    zentor::cli::PrintError(stderr, "Unable to allocate enough memory to go on.");
  } catch (const std::exception& error) {
    zentor::cli::PrintError(stderr, error.what());
  }
  return zentor::cli::kExitFailed;
}
