/*
 * Builds the save name from typed text: "a.b" becomes "a.b.txt", "pic.txt" stays, "..." gives the
 * empty name.
 */
#include "dialogs/SaveFileName.h"

#include <vector>

#include "platform/core/SysUtils.h"

std::string SaveFileNameFor(std::string_view typed) {
  std::vector<std::string> pieces;
  ExtractStrings(".", "", typed, pieces);
  if (pieces.empty()) return std::string();
  std::string fileName(typed);
  if (pieces.back() != "txt") fileName += ".txt";
  return fileName;
}
