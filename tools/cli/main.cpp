// beatdesk-cli: the chart tools of the editor for scripts and batch work.

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "CliCommand.h"
#include "RawFile.h"

namespace {
void PrintHelp(std::ostream& out) {
  // The manual page and the bash completion are written from this text at build time: "Usage:"
  // and "or:" lines make the synopsis, "Commands:" a section, and each "  NAME USAGE" line
  // gives a command's options.
  out << "Usage: beatdesk-cli COMMAND ARGS...\n  or:  beatdesk-cli COMMAND --help\n  or:  beatdesk-cli --version\n\n"
         "The chart tools of the BeatDesk editor, for scripts and batch work.\n\nCommands:\n";
  for (const CliCommand* c : CliCommands()) {
    out << "  " << c->name << " " << c->usage << "\n";
    CliPrintWrapped(out, c->help, 6);
  }
  out << "\nEvery command prints one JSON object on standard output; errors go to standard error\n"
         "with exit status 1, usage errors exit 2. Options may come before or after the\n"
         "operands; \"--\" ends the options.\n";
}

int Usage(const std::string& reason) {
  std::cerr << "beatdesk-cli: " << reason << "\n";
  return 2;
}

// Runs the command; whatever it throws ends as an error with its reason, never as a bare text.
int RunGuarded(const CliCommand& command, const std::vector<std::string>& args) {
  try {
    return CliRunCommand(command, args);
  } catch (const std::bad_alloc&) {
    return CliFail(std::string(command.name) + ": out of memory: the input asks for more memory than there is");
  } catch (const std::filesystem::filesystem_error& e) {
    return CliFail(std::string(command.name) + ": " + e.path1().string() + ": " + e.code().message());
  } catch (const std::exception& e) {
    return CliFail(std::string(command.name) + " stopped on an internal error (" + e.what() + ")");
  }
}

// Standard output must have taken the whole result (a full disk, a closed pipe): else exit 1.
int FinishOutput(int status) {
  errno = 0;
  std::cout.flush();
  const bool failed = !std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (!failed) return status;
  const int err = errno;
  std::cerr << "beatdesk-cli: cannot write to standard output"
            << (err ? ": " + SystemErrorText(err) : std::string()) << "\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(std::cout);
    return FinishOutput(0);
  }
  if (name == "--version") {
    std::cout << "beatdesk-cli " BEATDESK_VERSION "\n";
    return FinishOutput(0);
  }
  for (const CliCommand* c : CliCommands())
    if (name == c->name) return FinishOutput(RunGuarded(*c, std::vector<std::string>(argv + 2, argv + argc)));
  if (name.rfind("-", 0) == 0) return Usage("unknown option " + name + "; try --help");
  return Usage("unknown command " + name + "; try --help");
}
