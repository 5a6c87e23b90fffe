#include "tool_run.h"

#ifndef _WIN32
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <process.h>
#include <windows.h>

#include <thread>
#include <vector>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

namespace velqor::testing {

namespace fs = std::filesystem;

void ToolFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = fs::temp_directory_path() /
         ("velqor-tool-files-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void ToolFolderTest::TearDown() { fs::remove_all(dir_); }

std::string ToolFolderTest::Write(const std::string& name, const std::string& content) {
  std::ofstream(dir_ / fs::u8path(name), std::ios::binary) << content;
  return Path(name);
}

std::string ToolFolderTest::Read(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolRun ToolFolderTest::Tool(const std::string& args) { return Run(args, {}, std::nullopt); }

ToolRun ToolFolderTest::Tool(const std::string& args, const ToolLimits& limits) {
  return Run(args, limits, std::nullopt);
}

ToolRun ToolFolderTest::ToolOnFullDisk(const std::string& args, long long bytes) { return Run(args, {}, bytes); }

#ifndef _WIN32
namespace {

// In the child, before the tool starts: root reads every file whatever its permissions.
void BecomeNobody() {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    const char message[] = "cannot run as nobody\n";
    (void)!::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(kCannotDropPrivileges);
  }
}

}  // namespace

// Standard output and error through pipes: a file limit would hold back a file.
ToolRun ToolFolderTest::Run(const std::string& args, const ToolLimits& limits,
                            std::optional<long long> fileSizeLimit) {
  // With a time limit the shell gives its place to the tool, so that the alarm ends the
  // tool itself and with it the pipes this side reads.
  const std::string command = std::string(limits.seconds > 0 ? "exec " : "") + VELQOR_TOOL_PATH + " " + args;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    if (fileSizeLimit) {
      // Ignored, the signal of a write beyond the limit leaves the write to fail.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    // The sanitizers reserve terabytes of address space at start: under them the
    // memory bound is left to the tool's own checks.
    if (limits.memoryBytes > 0 && !kSanitizedBuild) {
      const rlimit limit{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    if (limits.unprivileged) BecomeNobody();
    if (limits.seconds > 0) ::alarm(limits.seconds);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ToolRun r;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&r.out, &r.err};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buf[65536];
      const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        texts[k]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

#else
namespace {

// The words as a POSIX shell splits these simple commands: on blanks, '...' and "..."
// kept whole. A backslash is a path's separator here, not an escape.
std::vector<std::string> ShellWords(const std::string& args) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (c == '\'' || c == '"') {
      const size_t end = args.find(c, i + 1);
      word += args.substr(i + 1, end - i - 1);
      i = end == std::string::npos ? args.size() : end;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  std::wstring w(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), static_cast<int>(w.size()));
  return w;
}

// One argument quoted as the C runtime's command line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring q = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
    } else {
      if (c == L'"') q.append(slashes + 1, L'\\');
      slashes = 0;
    }
    q += c;
  }
  q.append(slashes, L'\\');
  return q + L"\"";
}

void Drain(HANDLE pipe, std::string& text) {
  char buf[65536];
  DWORD n = 0;
  while (::ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  ::CloseHandle(pipe);
}

}  // namespace

// Standard output and error through pipes, the words given to the tool as its own
// arguments (UTF-8 made wide, as a Windows shell passes them).
ToolRun ToolFolderTest::Run(const std::string& args, const ToolLimits& limits,
                            std::optional<long long> fileSizeLimit) {
  ToolRun r;
  if (fileSizeLimit || limits.unprivileged) {
    ADD_FAILURE() << "no file size limit or other user to run as on Windows: the test skips this case";
    return r;
  }
  std::wstring command = Quoted(Wide(VELQOR_TOOL_PATH));
  for (const std::string& word : ShellWords(args)) command += L" " + Quoted(Wide(word));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  if (!::CreatePipe(&outRead, &outWrite, &inherit, 0) || !::CreatePipe(&errRead, &errWrite, &inherit, 0)) return r;
  ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  PROCESS_INFORMATION child{};
  const bool started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child);
  ::CloseHandle(outWrite);
  ::CloseHandle(errWrite);
  std::thread outReader(Drain, outRead, std::ref(r.out)), errReader(Drain, errRead, std::ref(r.err));
  if (!started) {
    outReader.join();
    errReader.join();
    return r;
  }
  const DWORD waited = ::WaitForSingleObject(child.hProcess, limits.seconds > 0 ? limits.seconds * 1000 : INFINITE);
  DWORD code = 0;
  if (waited == WAIT_TIMEOUT) {
    ::TerminateProcess(child.hProcess, 1);
    ::WaitForSingleObject(child.hProcess, INFINITE);
  } else if (::GetExitCodeProcess(child.hProcess, &code)) {
    r.status = static_cast<int>(code);
  }
  outReader.join();
  errReader.join();
  ::CloseHandle(child.hProcess);
  ::CloseHandle(child.hThread);
  return r;
}
#endif

}  // namespace velqor::testing
