#pragma once

// Keeps the C library's allocator to a few heaps. Every server request runs on a network
// thread of its own and large replies are read on worker threads; by default each such
// thread may get a heap of its own, which keeps the memory it freed, so the resident size
// climbs as screens are opened and closed although nothing is held. Call first in main,
// before any thread starts.
void limitAllocatorArenas();
