#pragma once
// The command table of beatdesk-cli. Each command lives in its own file and registers itself
// with a static CliCommand object:
//
//   static CliCommand info("info", "FILE", "print the chart header as JSON", RunInfo);
//
// A command prints one JSON object at the end of standard output and returns the exit status:
// 0 success, 1 error (message on standard error), 2 usage error.

#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;
using CliRun = int (*)(const CliArgs& args);

struct CliCommand {
  CliCommand(const char* name, const char* usage, const char* help, CliRun run);
  const char* name;
  const char* usage;
  const char* help;
  CliRun run;
};

const std::vector<const CliCommand*>& CliCommands();
// Prints "usage: beatdesk-cli <name> <usage>" on standard error and returns 2.
int CliUsageError(const CliCommand& command);
// Prints "beatdesk-cli: <message>" on standard error and returns 1.
int CliFail(const std::string& message);
// Splits "--name value" options out of args; returns false on an unknown or incomplete one.
bool CliTakeOption(CliArgs& args, const std::string& name, std::string& value);
bool CliTakeFlag(CliArgs& args, const std::string& name);
