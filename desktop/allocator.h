#pragma once
// The desktop host's memory allocator settings.

namespace desktop {

/// Keeps the memory a frame frees inside the process instead of handing it back to the system and faulting it
/// in again next frame; only large picture buffers go back when freed. Call once, before anything is
/// allocated in bulk.
void setUpAllocator();

}  // namespace desktop
