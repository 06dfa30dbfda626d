// Running a piece of a test as an unprivileged user. Tests run as root,
// whom no permission stops; a forked child that drops to the user "nobody"
// sees the permissions a user sees.
#pragma once

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The uid and gid of "nobody".
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;
// The child's exit status when it could not drop its privileges.
inline constexpr int kCouldNotDropPrivileges = 77;

// Runs body in a child process as "nobody" and returns the status that
// body returned (0..76), or kCouldNotDropPrivileges. The child ends with
// _exit, so nothing of the test process runs again in it.
inline int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
            setuid(kUnprivilegedUser) != 0)
            _exit(kCouldNotDropPrivileges);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return kCouldNotDropPrivileges;
    return WEXITSTATUS(status);
}
