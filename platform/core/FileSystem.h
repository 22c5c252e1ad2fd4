// The file system calls the program makes: existence, creation, the current
// directory and the absolute form of a path. Paths are UTF-8.
#pragma once

#include <string>

// True only for an existing file that is not a folder.
bool FileExists(const std::string& path);
// Creates an empty file (or empties an existing one); raises
// EFCreateError with the full path and the system's reason.
void CreateEmptyFile(const std::string& path);
// Changes the process's current directory; raises EInOutError.
void SetCurrentDir(const std::string& dir);
// The current directory; the empty text when the system cannot tell it.
std::string GetCurrentDir();
// The absolute form of a path against the current directory (no link
// resolution): empty and "." components dropped, ".." taking away the one
// before it (never above the root), a "/" at the end kept where the path had
// one; the empty text for the empty text.
std::string ExpandFileName(const std::string& path);
