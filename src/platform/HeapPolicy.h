#pragma once
// Large documents are loaded, emptied and loaded again. By default glibc hands memory above 32 MB (and the
// top of the heap once freed) back to the system, so every load of a large document faults in fresh pages,
// which on a virtual machine costs more than the parse. The program keeps what it freed for its next load.
void KeepFreedMemoryForReuse();
