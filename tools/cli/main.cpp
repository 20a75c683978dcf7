// beatdesk-cli: the chart tools of the editor for scripts and batch work.

#include <exception>
#include <iostream>
#include <string>

#include "CliCommand.h"

namespace {
void PrintHelp(std::ostream& out) {
  // The manual page is written from this text at build time: "Usage:" and "or:" lines make its
  // synopsis, "Commands:" a section.
  out << "Usage: beatdesk-cli COMMAND ARGS...\n  or:  beatdesk-cli COMMAND --help\n  or:  beatdesk-cli --version\n\n"
         "The chart tools of the BeatDesk editor, for scripts and batch work.\n\nCommands:\n";
  for (const CliCommand* c : CliCommands()) out << "  " << c->name << " " << c->usage << "\n      " << c->help << "\n";
  out << "\nEvery command prints one JSON object on standard output; errors go to standard error\n"
         "with exit status 1, usage errors exit 2.\n";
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
    return 0;
  }
  if (name == "--version") {
    std::cout << "beatdesk-cli " BEATDESK_VERSION "\n";
    return 0;
  }
  CliArgs args(argv + 2, argv + argc);
  for (const CliCommand* c : CliCommands()) {
    if (name != c->name) continue;
    for (const auto& a : args)
      if (a == "--help" || a == "-h") {
        std::cout << "usage: beatdesk-cli " << c->name << " " << c->usage << "\n" << c->help << "\n";
        return 0;
      }
    try {
      return c->run(args);
    } catch (const std::exception& e) {
      return CliFail(e.what());
    }
  }
  std::cerr << "beatdesk-cli: unknown command '" << name << "'\n";
  PrintHelp(std::cerr);
  return 2;
}
