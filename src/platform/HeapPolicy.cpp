#include "platform/HeapPolicy.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
    // Large blocks come from the heap, where a free makes them reusable, not from mappings of their own.
    // Should the heap not grow, glibc still falls back to a mapping.
    mallopt(M_MMAP_MAX, 0);
    // Freed memory at the top of the heap stays with the process up to this much.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
