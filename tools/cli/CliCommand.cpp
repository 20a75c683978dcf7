/*
 * Registers the tool's commands and runs them. Each static CliCommand adds itself to a shared
 * table when it is constructed. CliRunCommand then takes one of two paths. A command with run gets
 * its raw arguments after a scan for help. A command with main gets a CliInput that Parse builds
 * with getopt_long from the command's option list. Usage errors print a reason and the usage line
 * and return 2; CliFail returns 1.
 */
#include "CliCommand.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>

namespace {
std::vector<const CliCommand*>& Table() {
  // A function-local static is built on first use, so CliCommand constructors in other files can
  // register before main regardless of static initialisation order.
  static std::vector<const CliCommand*> table;
  return table;
}

// Operands {"CHART", "OUT.png"} with option {"width", "PX"} give "CHART OUT.png [--width PX]"; a
// flag gives "[--name]".
std::string UsageOf(const std::vector<const char*>& operands, const std::vector<CliOption>& options) {
  std::string usage;
  for (const char* operand : operands) usage += std::string(usage.empty() ? "" : " ") + operand;
  for (const CliOption& o : options)
    usage += std::string(" [--") + o.name + (o.value ? std::string(" ") + o.value : std::string()) + "]";
  return usage;
}

size_t RequiredOperands(const CliCommand& c) {
  size_t n = 0;
  // Counts names not in brackets; since only trailing operands may be optional, this is also the
  // index of the first optional one.
  for (const char* operand : c.operands) n += operand[0] != '[';
  return n;
}

// The option a long-option argument names ("--lev=1" gives "lev"), for messages.
std::string OptionText(const char* arg) {
  const std::string text = arg ? arg : "";
  return text.substr(0, text.find('='));
}

// How many of the command's options (and --help) start with `prefix`: getopt_long takes an
// unambiguous abbreviation.
int Matches(const CliCommand& c, const std::string& prefix) {
  // rfind(prefix, 0) == 0 is a starts-with test: with options "level" and "length", prefix "le"
  // gives 2.
  int n = std::string("help").rfind(prefix, 0) == 0;
  for (const CliOption& o : c.options) n += std::string(o.name).rfind(prefix, 0) == 0;
  return n;
}

// Parses `args` into `input`; -1 when the command is to run, else the exit status.
int Parse(const CliCommand& c, const std::vector<std::string>& args, CliInput& input) {
  // Option codes start at 256 so they cannot be mistaken for the characters getopt_long returns
  // ('h', ':', '?').
  constexpr int HELP = 1, FIRST = 256;
  std::vector<option> longOptions;
  for (size_t i = 0; i < c.options.size(); ++i)
    longOptions.push_back(
        option{c.options[i].name, c.options[i].value ? required_argument : no_argument, nullptr, FIRST + int(i)});
  longOptions.push_back(option{"help", no_argument, nullptr, HELP});
  longOptions.push_back(option{nullptr, 0, nullptr, 0});

  std::string program = std::string("beatdesk-cli ") + c.name;
  // The arguments are copied so argv can point at writable buffers, with the program name first;
  // argc leaves out the trailing null.
  std::vector<std::string> words = args;
  std::vector<char*> argv{program.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  optind = 0;  // a fresh scan (glibc starts over at 0)
  opterr = 0;  // the reasons below are ours
  for (;;) {
    // The leading ':' makes a missing value return ':' instead of '?', and "h" accepts -h.
    const int got = getopt_long(argc, argv.data(), ":h", longOptions.data(), nullptr);
    if (got == -1) break;
    if (got == HELP || got == 'h') {
      CliPrintCommandHelp(c, std::cout);
      return 0;
    }
    if (got >= FIRST) {
      const CliOption& o = c.options[static_cast<size_t>(got - FIRST)];
      // Later occurrences overwrite earlier ones, and a flag is stored as an empty string, so Has
      // still sees it.
      input.m_options[o.name] = o.value && optarg ? optarg : "";
      continue;
    }
    // The argument just scanned, cut at '=', names the offending option in the messages below.
    const std::string given = optind >= 1 && optind <= argc ? OptionText(argv[optind - 1]) : std::string();
    if (got == ':') {
      // For a missing value, optopt holds the code of the long option, which maps back to its name
      // and value label.
      const std::string name = optopt >= FIRST ? c.options[static_cast<size_t>(optopt - FIRST)].name : given;
      const char* value = optopt >= FIRST ? c.options[static_cast<size_t>(optopt - FIRST)].value : "";
      return CliUsageError(c, "option --" + name + " needs a value (" + value + ")");
    }
    // A flag given "=value" comes back as an error carrying the flag's own code in optopt.
    if (optopt >= FIRST || optopt == HELP) return CliUsageError(c, "option " + given + " takes no value");
    if (optopt != 0) return CliUsageError(c, std::string("unknown option -") + char(optopt) + "; try --help");
    // An unrecognised long option leaves optopt at 0; it is called ambiguous when the text after
    // "--" starts more than one name.
    if (given.size() > 2 && Matches(c, given.substr(2)) > 1)
      return CliUsageError(c, "ambiguous option " + given + "; try --help");
    return CliUsageError(c, "unknown option " + given + "; try --help");
  }
  // getopt_long moves operands behind the options, so everything from optind on is an operand
  // wherever it stood.
  for (int i = optind; i < argc; ++i) input.m_operands.push_back(argv[i]);

  const size_t required = RequiredOperands(c), given = input.m_operands.size();
  // The first missing name is reported: one operand given for "CHART OUT.png" gives "missing
  // OUT.png".
  if (given < required) return CliUsageError(c, std::string("missing ") + c.operands[given]);
  if (given > c.operands.size()) {
    const std::string& extra = input.m_operands[c.operands.size()];
    return CliUsageError(c, "one argument too many: " + extra +
                                (extra.rfind("-", 0) == 0 ? " (use -- before an operand that starts with -)" : ""));
  }
  return -1;
}
}  // namespace

std::string CliInput::Value(const std::string& option) const {
  const auto it = m_options.find(option);
  // Returns an empty string when the option is absent.
  return it == m_options.end() ? std::string() : it->second;
}

CliCommand::CliCommand(const char* name_, const char* usage_, const char* help_, CliRun run_)
    : name(name_), usage(usage_), help(help_), run(run_) {
  // The table stores this pointer, so command objects must live as long as the program, as static
  // objects do.
  Table().push_back(this);
}

CliCommand::CliCommand(const char* name_, std::vector<const char*> operands_, std::vector<CliOption> options_,
                       const char* help_, CliMain main_)
    : name(name_),
      usage(UsageOf(operands_, options_)),
      help(help_),
      main(main_),
      operands(std::move(operands_)),
      options(std::move(options_)) {
  Table().push_back(this);
}

const std::vector<const CliCommand*>& CliCommands() {
  // Sorts the shared table in place by name on every call.
  std::sort(Table().begin(), Table().end(),
            [](const CliCommand* a, const CliCommand* b) { return std::string(a->name) < b->name; });
  return Table();
}

// A greedy word wrap: whitespace collapses to single spaces, and a word longer than the width
// still gets a line of its own.
void CliPrintWrapped(std::ostream& out, const std::string& text, size_t indent, size_t width) {
  std::istringstream words(text);
  std::string word, line;
  const std::string margin(indent, ' ');
  while (words >> word) {
    // The test counts the indent: with indent 2 and width 80, a 70-character line plus an
    // 8-character word gives 2 + 70 + 1 + 8 = 81, so the word moves to a new line.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out << margin << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out << margin << line << "\n";
}

void CliPrintCommandHelp(const CliCommand& c, std::ostream& out) {
  std::ostringstream usage;
  // Width 73 plus the seven characters of "usage: " keeps the first line within 80 columns; later
  // lines get nine spaces.
  CliPrintWrapped(usage, std::string("beatdesk-cli ") + c.name + " " + c.usage, 0, 73);
  std::string first = usage.str();
  // "usage: " before the first line, the rest indented under it.
  std::string text = "usage: ";
  for (size_t i = 0; i < first.size(); ++i) {
    text += first[i];
    // No indentation is added after the final newline, so the output does not end in stray spaces.
    if (first[i] == '\n' && i + 1 < first.size()) text += "         ";
  }
  out << text;
  CliPrintWrapped(out, c.help, 0);
}

int CliRunCommand(const CliCommand& c, const std::vector<std::string>& args) {
  if (c.run) {
    // Only arguments before "--" are checked for help; the command receives all of them unchanged.
    for (const auto& a : args)
      if (a == "--") break;
      else if (a == "--help" || a == "-h") {
        CliPrintCommandHelp(c, std::cout);
        return 0;
      }
    return c.run(args);
  }
  CliInput input;
  const int status = Parse(c, args, input);
  // Parse returns -1 when the command should run, or else the exit status.
  return status >= 0 ? status : c.main(input);
}

int CliUsageError(const CliCommand& c, const std::string& reason) {
  std::cerr << "beatdesk-cli " << c.name << ": " << reason << "\n";
  return CliUsageError(c);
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
  // Only the first occurrence is taken. An absent option returns true and leaves value unchanged;
  // a name with nothing after it returns false.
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

bool CliIntOption(const CliInput& input, const char* name, int low, int high, int& value, std::string& reason) {
  if (!input.Has(name)) return true;
  const std::string text = input.Value(name);
  int v = 0;
  // The whole text must parse: "12x" fails the end check, an out-of-range number sets ec, and a
  // flag-style empty value fails the emptiness check.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high) {
    reason = std::string("--") + name + " must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + text + "'";
    return false;
  }
  value = v;
  return true;
}
