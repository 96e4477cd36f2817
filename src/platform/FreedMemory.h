#pragma once

namespace rollavox {

// Hands the memory freed so far back to the system. The start-up reads and builds much that it
// then drops (files, pictures, the SoundFont's tables); the allocator would otherwise keep those
// pages for the whole run.
void ReturnFreedMemory();

}  // namespace rollavox
