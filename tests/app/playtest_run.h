#pragma once

// Runs the build's playtest program through the shell and keeps what it said.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/temp_dir.h"

namespace cf::test {

struct PlaytestRun {
  int code = -1;
  std::vector<std::string> lines;  ///< Standard output: one report a city.
  std::string log;                 ///< Standard error.
};

/// Runs cinderfall-playtest (`CF_PLAYTEST`, else from the path) with `arguments`, behind
/// `wrapper` (a command that runs it, such as a tracer) when one is given.
inline PlaytestRun RunPlaytest(const std::string& arguments, const std::string& wrapper = "") {
  const char* program = std::getenv("CF_PLAYTEST");
  TempDir scratch;
  const std::string log = (scratch / "log").string();
  // The GPU driver's few allocations at exit are not the program's leaks.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + wrapper +
                              (program ? program : "cinderfall-playtest") + " " + arguments +
                              " 2>" + log;
  const ShellRun shell = RunShell(command);
  PlaytestRun run{shell.code, {}, Slurp(log)};
  std::istringstream lines(shell.output);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

}  // namespace cf::test
