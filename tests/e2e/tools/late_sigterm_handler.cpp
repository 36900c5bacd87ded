// Loaded with LD_PRELOAD, it makes a program set its SIGTERM handler late:
// each call that sets one waits 300 ms before it is made, as on a machine
// so loaded that the start stalls there. Other signals, and calls that only
// ask for the handler or reset it, go through at once.
#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

extern "C" int sigaction(int number, const struct sigaction* action, struct sigaction* old) noexcept
{
    using Sigaction = int (*)(int, const struct sigaction*, struct sigaction*);
    static const auto next = reinterpret_cast<Sigaction>(dlsym(RTLD_NEXT, "sigaction"));
    if (number == SIGTERM && action && action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN)
        ::usleep(300'000);
    return next(number, action, old);
}
