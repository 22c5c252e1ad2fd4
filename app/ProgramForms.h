// Creating the program's five windows, in the order the program entry uses.
#pragma once

// Creates Form1 (the main window), Form2, Form3, Form4 and
// FormColorWidthSet, each global assigned before its creation handler runs.
void CreateProgramForms();
// Deletes the five windows and clears their globals (tests start afresh).
void DestroyProgramForms();
