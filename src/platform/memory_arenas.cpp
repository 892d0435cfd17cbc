#include "platform/memory_arenas.h"

#include <cstdlib>   // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void limitAllocatorArenas()
{
#if defined(__GLIBC__)
    // Two heaps: the interface thread's and one shared by every other thread.
    mallopt(M_ARENA_MAX, 2);
#endif
}
