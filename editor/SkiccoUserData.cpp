// The user data button: fills the user data dialog and shows it.
#include "dialogs/FelhAdatok.h"
#include "editor/Skicco.h"

void TForm1::ButtonFelhAdatokClick() { Form2->Show(); }
