#pragma once
// The command table of beatdesk-cli. Each command lives in its own file and registers itself
// with a static CliCommand object that names its operands and options:
//
//   static CliCommand graph("graph", {"CHART", "OUT.png"}, {{"width", "PX"}}, "Draw ...", RunGraph);
//
// main() parses the arguments with getopt_long before the command runs: options may come
// before, between or after the operands, "--name value" and "--name=value" are the same, "--"
// ends the options, and an unknown option, a missing value or a wrong number of operands is a
// usage error with its reason (exit 2). A command prints one JSON object at the end of standard
// output and returns the exit status: 0 success, 1 error (message on standard error), 2 usage
// error.

#include <map>
#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;
using CliRun = int (*)(const CliArgs& args);

// An option of a command: "--name VALUE", or a flag "--name" when `value` is null. VALUE names
// the value in the help ("FILE", "PX", "0|1|2").
struct CliOption {
  const char* name;
  const char* value = nullptr;
};

// A command's arguments as getopt_long parsed them.
class CliInput {
 public:
  const std::vector<std::string>& Operands() const { return m_operands; }
  const std::string& operator[](size_t i) const { return m_operands[i]; }
  size_t Count() const { return m_operands.size(); }
  bool Has(const std::string& option) const { return m_options.count(option) != 0; }
  // The option's value (the last one given), empty when it was not given.
  std::string Value(const std::string& option) const;

  std::vector<std::string> m_operands;
  std::map<std::string, std::string> m_options;
};
using CliMain = int (*)(const CliInput& input);

struct CliCommand {
  // A command that parses its own arguments (CliTakeOption below).
  CliCommand(const char* name, const char* usage, const char* help, CliRun run);
  // A command whose options main() parses. `operands` are the names of its operands; a name
  // in brackets ("[SCRIPT]") is optional and only the last ones may be.
  CliCommand(const char* name, std::vector<const char*> operands, std::vector<CliOption> options,
             const char* help, CliMain main);
  const char* name;
  std::string usage;
  const char* help;
  CliRun run = nullptr;
  CliMain main = nullptr;
  std::vector<const char*> operands;
  std::vector<CliOption> options;
};

const std::vector<const CliCommand*>& CliCommands();

// Runs `command` on the arguments after its name: parses them (printing the help for --help),
// then calls it. Returns the exit status.
int CliRunCommand(const CliCommand& command, const std::vector<std::string>& args);
// The command's help: its usage line and its text, wrapped to 80 columns.
void CliPrintCommandHelp(const CliCommand& command, std::ostream& out);
// Prints `text` wrapped to `width` columns, every line indented by `indent` spaces.
void CliPrintWrapped(std::ostream& out, const std::string& text, size_t indent, size_t width = 80);

// Prints "beatdesk-cli <name>: <reason>" and the usage line on standard error; returns 2.
int CliUsageError(const CliCommand& command, const std::string& reason);
// Prints "usage: beatdesk-cli <name> <usage>" on standard error and returns 2.
int CliUsageError(const CliCommand& command);
// Prints "beatdesk-cli: <message>" on standard error and returns 1.
int CliFail(const std::string& message);
// Splits "--name value" options out of args; returns false on an unknown or incomplete one.
bool CliTakeOption(CliArgs& args, const std::string& name, std::string& value);
bool CliTakeFlag(CliArgs& args, const std::string& name);
// An integer option in [low, high]: true when it is absent (value unchanged) or valid; else
// false with the reason in `reason`.
bool CliIntOption(const CliInput& input, const char* name, int low, int high, int& value, std::string& reason);
