/*
 * Creates the windows for a test through CreateProgramForms.
 */
#include "support/WindowFixture.h"

#include "app/ProgramForms.h"

void WindowTest::CreateWindows() { CreateProgramForms(); }
