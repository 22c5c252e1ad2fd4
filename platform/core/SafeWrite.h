// Safe writing of text files, and the clean-up of what interrupted writes
// left behind.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Writes text (UTF-8, line ends as given) as the whole content of an existing
// or new file, safely: a temporary file in the same folder, flushed, renamed
// over the target, so a failed write leaves the previous content intact; the
// first save into a folder removes its stale leftovers first (see
// RemoveStaleTempFilesOnce). An existing file without any write bit raises
// EInOutError(5) and stays untouched, whoever runs the program; a symbolic
// link keeps pointing at its file; the file keeps its owner, group,
// permissions and every extended attribute (its ACL included), and a new
// file gets the permissions the process's umask leaves of 0666 (or, where
// the file system refuses modes, the one it gives). A file with more than one hard link, one whose owner, group, mode
// or extended attributes this process cannot give the new file, one in a
// folder that admits no new file, one that is a mount point of its own (a
// file bind-mounted there, told by its mount id) and one that cannot be
// renamed over (EBUSY, EXDEV) are rewritten in place (the same file, without
// that protection): no old byte is touched before the file system reports
// free room for the whole new text and the room beyond the old end is
// taken, so a full disk leaves such a file unchanged, but a program killed
// midway leaves it part new, part old. A target that is not a regular file
// (a device, a FIFO, a socket) is never replaced: the text is written
// through it, opened so that it never blocks (a FIFO without a reader fails
// at once), within one time limit for the whole write. Raises EInOutError on
// failure.
void WriteTextFile(const std::string& path, std::string_view text);

// How long a leftover temporary file must have gone unwritten before the
// clean-up takes it: a writer that this process cannot see (one in another
// process id namespace, or on another machine sharing the folder) writes its
// temporary file within seconds, and far more often than this.
inline constexpr std::chrono::minutes kLeftoverUnwrittenFor{10};

// Removes from dir the temporary files that interrupted writes left behind,
// and only those that surely are: regular files of the user running the
// program, named as the writer names them (or as earlier versions named
// them), whose writing process no longer runs here, and that have not been
// written to for kLeftoverUnwrittenFor. A younger leftover stays for a later
// run to take. Never follows links, never removes anything else, never
// raises.
void RemoveStaleTempFiles(const std::string& dir) noexcept;

// RemoveStaleTempFiles, at most once per run for each folder, told by its
// real path (so every name of a folder counts as the same folder): the start
// folder at start-up, any other folder at the first save into it. Later
// calls for a folder already cleaned return at once, so that a save costs
// the same however many files lie beside it. Safe to call from any thread.
void RemoveStaleTempFilesOnce(const std::string& dir) noexcept;
