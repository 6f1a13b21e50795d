#include "gtk/relaunch.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {
namespace {

// This very executable, even if its file has been replaced since.
constexpr char self[] = "/proc/self/exe";

}  // namespace

GatedCopy::GatedCopy(GatedCopy&& other) noexcept
    : process_(std::exchange(other.process_, -1)), gate_(std::exchange(other.gate_, -1)) {}

GatedCopy::~GatedCopy() {
    if (gate_ < 0)
        return;
    kill(process_, SIGKILL);
    close(gate_);
    waitpid(process_, nullptr, 0);
}

void GatedCopy::open() {
    if (gate_ >= 0)
        close(std::exchange(gate_, -1));
}

Result<GatedCopy> start_again(const std::string& program_path, std::span<const std::string> arguments,
                              const std::vector<std::string>& dropped) {
    // Everything the child needs is made before the fork: a process with other threads may call only
    // what is safe in a signal handler between fork and exec.
    std::vector<char*> argv{const_cast<char*>(program_path.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    GStrvPtr environment(g_get_environ());
    for (const auto& name : dropped)
        environment.reset(g_environ_unsetenv(environment.release(), name.c_str()));

    auto failed = [](int error) {
        return failure(std::string("could not start the program again: ") + std::strerror(error));
    };
    // The copy runs this executable only after this one has let go, so what would make that fail
    // is asked now, while this one can still run on.
    if (access(self, X_OK) != 0)
        return failed(errno);
    sigset_t no_signals;
    sigemptyset(&no_signals);

    int gate[2];
    if (pipe2(gate, O_CLOEXEC) != 0)
        return failed(errno);
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(gate[0]);
        close(gate[1]);
        return failed(error);
    }
    if (child == 0) {
        close(gate[1]);
        sigprocmask(SIG_SETMASK, &no_signals, nullptr);
        char byte;
        while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
        }
        // Nothing of this process's but the standard streams goes to the new copy.
        syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        execve(self, argv.data(), environment.get());
        _exit(127);
    }
    close(gate[0]);
    return GatedCopy(child, gate[1]);
}

}  // namespace taviq::shell::gtk
