// Texts the application derives for its message boxes.
#include "platform/qt/AppText.h"

#include <QString>

std::string ApplicationTitleFromPath(std::string_view exePath) {
  const std::size_t slash = exePath.rfind('/');
  std::string_view name =
      slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return std::string();

  // The first character is a whole code point: one UTF-16 unit, or two for a
  // surrogate pair.
  const QString text =
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const qsizetype firstLength =
      text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()
          ? 2
          : 1;
  const QString title = text.left(firstLength) + text.mid(firstLength).toLower();
  return title.toStdString();
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (text.empty()) return text;
  // Any byte of a multi-byte UTF-8 sequence belongs to a code point above
  // U+007F, which sorts after "."; an ASCII last byte is the last character.
  const auto last = static_cast<unsigned char>(text.back());
  if (last > '.') text += '.';
  return text;
}
