// The width field check shared by the main window's and the colour and width
// dialog's width fields.
#pragma once

class TEdit;

// A text that is no whole number becomes "3" on red; exactly "0" becomes
// "1"; any other whole number stays as typed. A whole number turns the field
// back to the window colour. Each text write runs the field's change handler
// again, nested.
void CheckWidthField(TEdit& field);
