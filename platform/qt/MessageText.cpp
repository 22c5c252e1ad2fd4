// Cutting a message box text to what the box can show on the screen.
#include "platform/qt/MessageText.h"

#include <algorithm>

QString CutMessageText(const QString& text, qsizetype columns, qsizetype rows) {
  columns = std::max<qsizetype>(columns, 1);
  rows = std::max<qsizetype>(rows, 1);

  // The place of the next character: its row and the characters already in
  // that row.
  qsizetype row = 0;
  qsizetype column = 0;
  auto roomForOneMore = [&] { return column < columns ? row < rows : row + 1 < rows; };

  qsizetype keep = 0;  // text.left(keep) + "…" fits
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (roomForOneMore()) keep = i;
    if (text.at(i) == QLatin1Char('\n')) {
      ++row;
      column = 0;
    } else {
      if (column == columns) {
        ++row;
        column = 0;
      }
      ++column;
    }
    if (row >= rows) {
      if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
      return text.left(keep) + QChar(0x2026);
    }
  }
  return text;
}
