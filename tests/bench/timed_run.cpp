/*
 * Runs command lines as a shell pipeline and times it from the first start to the last end. Spawn
 * wires each stage: standard input from /dev/null or the previous pipe, standard output to the
 * next pipe or the output file, errors to /dev/null. TimedPipeline makes a pipe between
 * neighbouring stages and closes the parent's copies of its ends. It waits for every started stage
 * and then judges all exit codes together.
 */
#include "bench/timed_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

// Shell-like text for the error line: for {{"grep","-c","x"},{"wc"}} and "out" it gives " grep -c
// x | wc > out".
std::string Shown(const std::vector<CommandLine>& stages, const std::string& output) {
  std::string text;
  for (const auto& stage : stages) {
    if (!text.empty()) text += " |";
    for (const auto& word : stage) text += " " + word;
  }
  return text + " > " + output;
}

// Standard input from the previous stage (or nothing), output to the next
// stage (or the file), errors discarded.
pid_t Spawn(const CommandLine& argv, int input, int output, const std::string& outputPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input < 0)
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  // A negative output marks the last stage: the file is created or truncated with mode 0644.
  if (output < 0)
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  else
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp looks up args[0] on PATH and passes on this process's environment; any failure is
  // reported as pid -1.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

double TimedPipeline(const std::vector<CommandLine>& stages, const std::string& output, int worstExit) {
  auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> pids;
  int input = -1;
  bool failed = false;
  for (size_t i = 0; i < stages.size(); ++i) {
    int link[2] = {-1, -1};
    // The last stage gets no pipe, and link stays {-1, -1}. O_CLOEXEC keeps the pipe ends out of
    // later children; dup2 onto 0 or 1 clears that flag on the copy. Without it, a reader would
    // never see end of file while another process still held a write end.
    if (i + 1 < stages.size() && pipe2(link, O_CLOEXEC) != 0) failed = true;
    pid_t pid = Spawn(stages[i], input, link[1], output);
    failed = failed || pid < 0;
    if (pid > 0) pids.push_back(pid);
    // The parent drops its copies right after the spawn, so a stage sees end of file once the
    // stage before it ends.
    for (int fd : {input, link[1]}) {
      if (fd >= 0) close(fd);
    }
    input = link[0];
  }
  // Every started stage is reaped, even after a failure, before the result is given.
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A stage ended by a signal counts as failed, as does an exit code above worstExit.
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) > worstExit;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!failed) return seconds;
  std::fprintf(stderr, "doc_bench: failed:%s\n", Shown(stages, output).c_str());
  return -1;
}
