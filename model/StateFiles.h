// The state files the program keeps in its start directory (PictureHost's
// Exe_Dir).
#pragma once

// The current picture, rewritten after every change and brought back after
// the next start.
inline constexpr const char* kAutosaveFile = "utolso_allapot.txt";
// The picture as it was before the last clearing, for "Kép Visszaállítása".
inline constexpr const char* kBackupFile = "torolt_kepernyo.txt";
// The user data.
inline constexpr const char* kUserDataFile = "FelhAdatok.txt";
