#pragma once

// Runs a program of the build as a player's system would: its own environment, working folder,
// file-size limit and user, its outputs caught in files, and ended by a signal when asked.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cf::test {

/// The user that a test run as root drops to, so that a read-only folder is read-only to it.
inline constexpr uid_t kNobody = 65534;

struct Launch {
  std::vector<std::string> arguments;   ///< The program first.
  std::vector<std::string> set;         ///< NAME=VALUE, over the test's own environment.
  std::vector<std::string> unset;       ///< Names taken out of it.
  std::filesystem::path folder;         ///< Working folder; empty: the test's.
  std::optional<rlim_t> fileSizeLimit;  ///< Bytes any one file may hold.
  bool asNobody = false;                ///< When run as root, run the program as nobody.
};

struct Ended {
  int code = -1;    ///< Exit code, or -1 when a signal ended it.
  int signal = 0;   ///< The signal that ended it, or 0.
  std::string out;  ///< Standard output.
  std::string err;  ///< Standard error.

  /// The lines of standard error that contain `text`.
  std::vector<std::string> ErrLines(const std::string& text) const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
  }
};

/// The whole of a file; empty when there is none.
inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What a shell command printed on its standard output, and its exit code (-1 when it did not
/// exit).
struct ShellRun {
  int code;
  std::string output;
};

/// Runs `command` through the shell and reads all it prints.
inline ShellRun RunShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 256> buffer;
  while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), read);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class Child {
 public:
  /// Starts the program. Its outputs go through pipes, which no file-size limit cuts short.
  explicit Child(const Launch& launch) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      bool drop = false;
      for (const std::string& unset : launch.unset) drop |= name == unset;
      for (const std::string& set : launch.set) drop |= name == set.substr(0, set.find('='));
      if (!drop) environment.push_back(text);
    }
    environment.insert(environment.end(), launch.set.begin(), launch.set.end());
    std::vector<char*> argv, envp;
    for (const std::string& argument : launch.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const bool drop = launch.asNobody && ::geteuid() == 0;

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("cannot make pipes");
    pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {  // only async-signal-safe calls from here on
      if (::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(120);
      if (!launch.folder.empty() && ::chdir(launch.folder.c_str()) != 0) ::_exit(121);
      if (launch.fileSizeLimit) {
        const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
      }
      if (drop &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(123);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    outReader = std::thread(Drain, out[0], &outText);
    errReader = std::thread(Drain, err[0], &errText);
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (outReader.joinable()) outReader.join();
    if (errReader.joinable()) errReader.join();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  /// Waits for the end; after `timeout`, kills it first.
  Ended Wait(std::chrono::seconds timeout = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    outReader.join();
    errReader.join();
    Ended ended;
    if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    ended.out = std::move(outText);
    ended.err = std::move(errText);
    return ended;
  }

  /// Sends `signal` and waits for the end.
  Ended Stop(int signal) {
    ::kill(pid, signal);
    return Wait();
  }

 private:
  /// Reads `fd` to its end into `text`, then closes it.
  static void Drain(int fd, std::string* text) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      text->append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
  }

  pid_t pid = -1;
  std::string outText, errText;
  std::thread outReader, errReader;
};

/// Runs the program to its end.
inline Ended RunToEnd(const Launch& launch) { return Child(launch).Wait(); }

}  // namespace cf::test
