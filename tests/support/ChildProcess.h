#pragma once
// Code run in a process of its own: as another program started in the same folder, or as
// another user, would run it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a child process: its exit status, -1 when it did not exit.
inline int InChildProcess(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// `body` in a child process that is `user` and the group of that number; 100 when it could
// not become them. A child that spins (a loop of links followed without end) is ended by its
// CPU budget rather than hanging the suite.
inline int AsUser(uid_t user, const std::function<int()>& body) {
  return InChildProcess([&] {
    const rlimit budget{5, 5};
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_CPU, &budget);
    if (::setgid(user) != 0 || ::setuid(user) != 0) return 100;
    return body();
  });
}

inline int AsNobody(const std::function<int()>& body) { return AsUser(65534, body); }
