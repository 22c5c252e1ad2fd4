// The font of the program's windows and controls.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// "Segoe UI", 12 pixels high. Where it is not installed, Carlito at 13 pixels
// stands in: its letters come out about as wide as Segoe UI's at 12, so the
// texts fit their controls as designed. Failing both, the system's sans serif.
inline QFont DesignFont() {
  static const QFont font = [] {
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Segoe UI"))) {
      QFont f(QStringLiteral("Segoe UI"));
      f.setPixelSize(12);
      return f;
    }
    QFont f(QStringLiteral("Carlito"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(families.contains(QStringLiteral("Carlito")) ? 13 : 12);
    return f;
  }();
  return font;
}
