// beatdesk-cli: the chart tools of the editor for scripts and batch work.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "CliCommand.h"
#include "FormatRegistry.h"
#include "OpenFormats.h"
#include "RawFile.h"

namespace {
// Standard output that remembers why a write failed (a full disk, a closed pipe), so the tool
// can say so and exit 1 instead of reporting success with a cut result.
class StdoutBuffer : public std::streambuf {
 public:
  StdoutBuffer() { setp(m_buffer, m_buffer + sizeof m_buffer); }
  int Error() const { return m_error; }
  bool Failed() const { return m_failed; }

 protected:
  int overflow(int c) override {
    if (!Flush()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    const char* p = pbase();
    while (!m_failed && p < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        m_failed = true;
        m_error = n < 0 ? errno : 0;
      } else {
        p += n;
      }
    }
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return !m_failed;
  }
  char m_buffer[1 << 16];
  bool m_failed = false;
  int m_error = 0;
};

StdoutBuffer& Output() {
  // Never destroyed: std::cout flushes through it while the program's statics are torn down,
  // after a static buffer would already be gone.
  static StdoutBuffer* const buffer = new StdoutBuffer;
  return *buffer;
}

void PrintHelp(std::ostream& out) {
  // The manual page and the bash completion are written from this text at build time: "Usage:"
  // and "or:" lines make the synopsis, "Commands:" a section, and each "  NAME USAGE" line
  // gives a command's options.
  out << "Usage: beatdesk-cli COMMAND ARGS...\n  or:  beatdesk-cli COMMAND --help\n  or:  beatdesk-cli --version\n\n"
         "The chart tools of the BeatDesk editor, for scripts and batch work.\n\nCommands:\n";
  for (const CliCommand* c : CliCommands()) {
    std::ostringstream usage;
    CliPrintWrapped(usage, std::string(c->name) + " " + c->usage, 0, 78);
    std::string lines = usage.str();  // continued lines under the operands
    for (size_t at = lines.find('\n'); at + 1 < lines.size(); at = lines.find('\n', at + 1))
      lines.insert(at + 1, "    ");
    out << "  " << lines;
    CliPrintWrapped(out, c->help, 6);
  }
  out << "\n";
  CliPrintWrapped(out,
                  "Every command prints one JSON object on standard output; errors go to standard error with "
                  "exit status 1, usage errors exit 2. Options may come before or after the operands; \"--\" "
                  "ends the options.",
                  0);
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
  std::cout.flush();
  if (!Output().Failed() && std::cout.good()) return status;
  const int err = Output().Error();
  std::cerr << "beatdesk-cli: cannot write to standard output"
            << (err ? ": " + SystemErrorText(err) : std::string()) << "\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::cout.rdbuf(&Output());
  // The open keysound formats are entries of the registry every command asks.
  FormatRegistry::ExtendStandard(RegisterOpenFormats);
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
