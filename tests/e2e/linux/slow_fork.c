// Loaded into the program by a test (LD_PRELOAD): the first process start it makes once the file that
// TAVIQ_SLOW_FORK_MARKER names exists takes twelve seconds to come back, as in a copy that is slow to
// go on after it has started another. The file is removed, so that this happens once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

static void slow_once(void) {
    const char* marker = getenv("TAVIQ_SLOW_FORK_MARKER");
    if (marker && unlink(marker) == 0)
        sleep(12);
}

pid_t fork(void) {
    pid_t (*real)(void);
    // The form POSIX gives for a function that dlsym found.
    *(void**)&real = dlsym(RTLD_NEXT, "fork");
    const pid_t child = real();
    if (child > 0)
        slow_once();
    return child;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    int (*real)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                char* const[]);
    *(void**)&real = dlsym(RTLD_NEXT, "posix_spawn");
    const int result = real(pid, path, actions, attributes, argv, envp);
    if (result == 0)
        slow_once();
    return result;
}
