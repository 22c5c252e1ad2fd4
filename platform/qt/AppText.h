// Texts the application derives for its message boxes.
#pragma once

#include <string>
#include <string_view>

// The application title from the program file's path: the file name without
// its folder, cut at its first ".", with every character after the first in
// lower case ("/usr/bin/SKICCO.EXE" gives "Skicco").
std::string ApplicationTitleFromPath(std::string_view exePath);

// The text of the default error box: the message with "." added when its last
// character sorts after "." (an empty message stays empty).
std::string ErrorBoxText(std::string_view message);
