/*
 * Turns a picture into drawing file text and parses that text back into shape lists. Writing
 * builds everything in memory: UserDataText gives the user data lines, AppendShapeLines gives one
 * line per shape, and DrawingFileText joins them around a blank line. Each shape line is a kind
 * letter followed by space-separated fields. Reading expects the reader to be passed over the
 * header with SkipHeader before ReadShapeLines hands each line to ReadShapeLine. The field order
 * each reader expects is the order the matching writer uses, so the two must change together.
 */
#include "editor/DrawingFile.h"

#include <vector>

#include "platform/Errors.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Each field starts with one space, so a line splits on single spaces into the kind letter
// followed by its fields.
void AppendInt(std::string& out, int32_t value) {
  out += ' ';
  out += IntToStr(value);
}

void AppendColor(std::string& out, TColor color) {
  out += ' ';
  out += ColorToString(color);
}

// Lines and rectangles share one record and one field order; only the kind letter tells them
// apart.
void AppendLine(std::string& out, char kind, const TVonalTeglalap& s) {
  out += kind;
  AppendInt(out, s.start.x);
  AppendInt(out, s.start.y);
  AppendInt(out, s.stop.x);
  AppendInt(out, s.stop.y);
  AppendColor(out, s.color);
  AppendInt(out, s.width);
  out += kCrLf;
}

// The most tokens a shape line uses: its kind letter and six fields.
constexpr std::size_t kTokensUsed = 7;

// Hands out the tokens of a line one after the other; a missing token or a
// bad number or colour raises, which ends the line. Only the tokens a shape
// can use are cut out, so a line of millions of tokens costs no more than
// its first seven; whether a used token exists is known all the same.
class Tokens {
 public:
  explicit Tokens(std::string_view line) {
    ExtractStrings(" ", "", line, list_, kTokensUsed);
  }
  int32_t Int() { return StrToInt(Next()); }
  TColor Color() { return StringToColor(Next()); }

 private:
  const std::string& Next() {
    // Running out of cut tokens means the line is shorter than its kind needs, so "K 1 2" fails at
    // the radius.
    if (next_ >= list_.size()) throw ERangeError();
    return list_[next_++];
  }
  std::vector<std::string> list_;
  std::size_t next_ = 1;  // token 0 is the kind letter's
};

// Same order as AppendLine writes: the start point, the stop point, the colour, then the width.
void FillLine(Tokens& t, TVonalTeglalap& s) {
  s.start.x = t.Int();
  s.start.y = t.Int();
  s.stop.x = t.Int();
  s.stop.y = t.Int();
  s.color = t.Color();
  s.width = t.Int();
}

}  // namespace

// The postcode line gets no CRLF here. The extra 20 reserved bytes cover four CRLFs (8) and the
// longest int32 text with its sign (11).
std::string UserDataText(const TCustomer& c) {
  std::string text;
  text.reserve(c.nev.size() + c.email.size() + c.szuldat.size() +
               c.cim.size() + 20);
  text += c.nev;
  text += kCrLf;
  text += c.email;
  text += kCrLf;
  text += c.szuldat;
  text += kCrLf;
  text += c.cim;
  text += kCrLf;
  text += IntToStr(c.irsz);
  return text;
}

// The 40 bytes per shape are only a size hint. The kinds are written in the ShapeLists order V, T,
// K, R.
void AppendShapeLines(const ShapeLists& lists, std::string& out) {
  out.reserve(out.size() + lists.Count() * 40);
  for (const auto& s : lists.vonalak) AppendLine(out, 'V', s);
  for (const auto& s : lists.teglalapok) AppendLine(out, 'T', s);
  // Circles and rhombi write a centre, one size, the colour and the width, which is one field
  // fewer than lines have.
  for (const auto& s : lists.korok) {
    out += 'K';
    AppendInt(out, s.center.x);
    AppendInt(out, s.center.y);
    AppendInt(out, s.r);
    AppendColor(out, s.color);
    AppendInt(out, s.width);
    out += kCrLf;
  }
  for (const auto& s : lists.rombuszok) {
    out += 'R';
    AppendInt(out, s.center.x);
    AppendInt(out, s.center.y);
    AppendInt(out, s.f_per_2);
    AppendColor(out, s.color);
    AppendInt(out, s.width);
    out += kCrLf;
  }
}

// The two CRLFs end the postcode line and add one empty line. That makes a six-line header, which
// is what SkipHeader passes over.
std::string DrawingFileText(const std::string& userDataText,
                            const std::string& shapeLines) {
  std::string text;
  text.reserve(userDataText.size() + 4 + shapeLines.size());
  text += userDataText;
  text += kCrLf;
  text += kCrLf;
  text += shapeLines;
  return text;
}

ShapeLineResult ReadShapeLine(std::string_view line, ShapeLists& lists) {
  // An empty line is reported as Failed, not Ignored.
  if (line.empty()) return ShapeLineResult::Failed;
  const char kind = line.front();
  // Only the first character is checked. A line starting with any other character, a leading space
  // included, is skipped silently.
  if (kind != 'V' && kind != 'T' && kind != 'K' && kind != 'R') {
    return ShapeLineResult::Ignored;
  }
  Tokens tokens(line);
  // Any Exception raised while filling the record turns this one line into Failed and lets the
  // caller go on with the next.
  try {
    switch (kind) {
      case 'V':
        FillLine(tokens, lists.vonalak.emplace_back());
        break;
      case 'T':
        FillLine(tokens, lists.teglalapok.emplace_back());
        break;
      case 'K': {
        TKor& s = lists.korok.emplace_back();
        s.center.x = tokens.Int();
        s.center.y = tokens.Int();
        s.r = tokens.Int();
        s.color = tokens.Color();
        s.width = tokens.Int();
        break;
      }
      // Only 'R' reaches this branch, because of the kind check above.
      default: {
        TRombusz& s = lists.rombuszok.emplace_back();
        s.center.x = tokens.Int();
        s.center.y = tokens.Int();
        s.f_per_2 = tokens.Int();
        s.color = tokens.Color();
        s.width = tokens.Int();
        break;
      }
    }
  } catch (const Exception&) {
    return ShapeLineResult::Failed;
  }
  return ShapeLineResult::Read;
}

// Six lines: the five user data lines and the empty line that DrawingFileText writes after them.
void SkipHeader(TextReader& reader) {
  for (int i = 0; i < 6; ++i) reader.ReadLine();
}

// Reading goes on after a bad line, and onFailedLine runs once for each Failed line; a file with
// three bad lines calls it three times.
void ReadShapeLines(TextReader& reader, ShapeLists& lists,
                    const std::function<void()>& onFailedLine) {
  while (!reader.Eof()) {
    const std::string line = reader.ReadLine();
    if (ReadShapeLine(line, lists) == ShapeLineResult::Failed) onFailedLine();
  }
}

// Reads the fields in the order UserDataText writes them; the postcode is read as a number.
void ReadUserData(TextReader& reader, TCustomer& customer) {
  customer.nev = reader.ReadLine();
  customer.email = reader.ReadLine();
  customer.szuldat = reader.ReadLine();
  customer.cim = reader.ReadLine();
  customer.irsz = reader.ReadInt();
}
