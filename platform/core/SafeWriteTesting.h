// Failure injection for the safe file writer, for tests only: the hook is
// asked before each step of a write and can make that step fail as if the
// system call had returned the given errno value.
#pragma once

#include <cstddef>

namespace safe_write_testing {

enum class WriteStep {
  CreateTemp,  // creating the temporary file beside the target
  Chown,       // giving it the target's owner and group (when they differ)
  Chmod,       // giving it its mode (when it has another one)
  ListAttributes,  // listing the target's extended attributes
  CopyAttribute,   // giving the temporary file one of them (bytesWritten: 0)
  CheckRoom,   // asking the file system for free room for the whole new
               // text before a file is rewritten in place (ENOSPC: as if it
               // had too little; bytesWritten: 0)
  Reserve,     // reserving the room for the new text before a file is
               // rewritten in place (only when it grows; bytesWritten: 0)
  Write,       // before each chunk of bytes (bytesWritten so far given)
  Sync,        // flushing the written bytes to the disk
  Rename,      // moving the temporary file over the target
};

// Returns 0 to let the step run, or an errno value to fail it with.
using WriteFailHook = int (*)(WriteStep step, std::size_t bytesWritten);

// Installs the hook (nullptr removes it).
void SetWriteFailHook(WriteFailHook hook);

// The size of the chunks the writer hands to the system, so that a test can
// fail a write in its middle.
inline constexpr std::size_t kWriteChunkSize = 64 * 1024;

// How long a write through a file that is not a regular file (a FIFO, a
// device) may take in all, however its reader takes the bytes, before it
// gives up.
inline constexpr int kWriteThroughLimitMs = 2000;

}  // namespace safe_write_testing
