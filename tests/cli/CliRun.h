#pragma once
// Runs the built beatdesk-cli with arguments and collects its standard output and exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CliResult {
  int status;
  std::string out;
};

// `stderrTo`: where standard error goes ("/dev/null", or "&1" to read it with the output; empty
// when `args` redirect it themselves).
inline CliResult RunCli(const std::string& args, const std::string& stderrTo = "/dev/null") {
  const std::string cmd = std::string(BEATDESK_CLI) + " " + args + (stderrTo.empty() ? "" : " 2>" + stderrTo);
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
