#include "CliCommand.h"

#include <algorithm>
#include <iostream>

namespace {
std::vector<const CliCommand*>& Table() {
  static std::vector<const CliCommand*> table;
  return table;
}
}  // namespace

CliCommand::CliCommand(const char* name_, const char* usage_, const char* help_, CliRun run_)
    : name(name_), usage(usage_), help(help_), run(run_) {
  Table().push_back(this);
}

const std::vector<const CliCommand*>& CliCommands() {
  std::sort(Table().begin(), Table().end(),
            [](const CliCommand* a, const CliCommand* b) { return std::string(a->name) < b->name; });
  return Table();
}

int CliUsageError(const CliCommand& command) {
  std::cerr << "usage: beatdesk-cli " << command.name << " " << command.usage << "\n";
  return 2;
}

int CliFail(const std::string& message) {
  std::cerr << "beatdesk-cli: " << message << "\n";
  return 1;
}

bool CliTakeOption(CliArgs& args, const std::string& name, std::string& value) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return true;
  if (it + 1 == args.end()) return false;
  value = *(it + 1);
  args.erase(it, it + 2);
  return true;
}

bool CliTakeFlag(CliArgs& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}
