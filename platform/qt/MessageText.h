// Cutting a message box text to what the box can show on the screen.
#pragma once

#include <QString>

// Cuts `text` (lines separated by LF) so that it takes at most `rows` rows
// of `columns` characters: each line starts a new row and takes one row per
// `columns` characters or part of them (an empty line one row). A text that
// fits is returned unchanged. Otherwise the longest beginning of the text
// that still leaves room for one more character is kept and "…" (U+2026)
// takes that place: a line too long ends in "…" where the room ends, and a
// text of too many lines ends in "…" after its last line that fits. A
// surrogate pair is never split. Columns and rows below 1 count as 1. Only
// the characters up to the cut are looked at.
QString CutMessageText(const QString& text, qsizetype columns, qsizetype rows);
