// Loaded into the program with LD_PRELOAD: while the file REFUSE_MALLOC_WHILE
// names exists, every malloc of exactly REFUSE_MALLOC_SIZE bytes fails, as
// when memory runs out; all other allocations go on as usual.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);

extern "C" void* malloc(size_t size)
{
    // getenv and access allocate nothing, so they may run in here.
    static const char* refusedSize = getenv("REFUSE_MALLOC_SIZE");
    static const char* armedWhile = getenv("REFUSE_MALLOC_WHILE");
    if (refusedSize && armedWhile && size == strtoul(refusedSize, nullptr, 10) && access(armedWhile, F_OK) == 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
