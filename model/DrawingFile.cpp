#include "model/DrawingFile.h"

#include <array>
#include <type_traits>

#include "platform/core/Colors.h"
#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TextReader.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The fields of a record in the order of its shape line (the colour before
// the width): the one description of a shape line that the writer and the
// reader both follow. v.Int and v.Color get each field in turn.
template <class Shape, class Visitor>
void VisitFields(Shape& s, Visitor& v) {
  using Record = std::remove_const_t<Shape>;
  if constexpr (std::is_same_v<Record, TVonalTeglalap>) {
    v.Int(s.start.x);
    v.Int(s.start.y);
    v.Int(s.stop.x);
    v.Int(s.stop.y);
  } else {
    v.Int(s.center.x);
    v.Int(s.center.y);
    if constexpr (std::is_same_v<Record, TKor>) {
      v.Int(s.r);
    } else {
      v.Int(s.f_per_2);
    }
  }
  v.Color(s.color);
  v.Int(s.width);
}

// Appends each field after one blank.
struct FieldWriter {
  std::string& out;
  void Int(int32_t value) {
    out += ' ';
    out += IntToStr(value);
  }
  void Color(TColor color) {
    out += ' ';
    out += ColorToString(color);
  }
};

// The most tokens a shape line uses: its kind letter and six fields.
constexpr std::size_t kTokensUsed = 7;

// Shape lines are cut at blanks, with no white space of their own.
constexpr StringCutter kShapeLineCut(" ", "");

// Hands out the tokens of a line one after the other; a missing token or a
// bad number or colour raises, which ends the line. Only the tokens a shape
// can use are cut out, so a line of millions of tokens costs no more than
// its first seven; whether a used token exists is known all the same. The
// tokens are views into the line, which must outlive them.
class Tokens {
 public:
  explicit Tokens(std::string_view line) {
    kShapeLineCut.Cut(line, kTokensUsed, [this](std::string_view token) {
      list_[count_++] = token;
    });
  }
  int32_t Int() { return StrToInt(Next()); }
  TColor Color() { return StringToColor(Next()); }

 private:
  std::string_view Next() {
    if (next_ >= count_) throw ERangeError();
    return list_[next_++];
  }
  std::array<std::string_view, kTokensUsed> list_;
  std::size_t count_ = 0;
  std::size_t next_ = 1;  // token 0 is the kind letter's
};

// Fills each field from the next token; the first failure raises.
struct FieldReader {
  Tokens& tokens;
  void Int(int32_t& value) { value = tokens.Int(); }
  void Color(TColor& color) { color = tokens.Color(); }
};

}  // namespace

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

void AppendShapeLines(const ShapeLists& lists, std::string& out) {
  out.reserve(out.size() + lists.Count() * 40);
  FieldWriter writer{out};
  ForEachKind(lists, [&](ShapeKind kind, const auto& list) {
    for (const auto& s : list) {
      out += KindLetter(kind);
      VisitFields(s, writer);
      out += kCrLf;
    }
  });
}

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
  if (line.empty()) return ShapeLineResult::Failed;
  const ShapeKind kind = KindOfLetter(line.front());
  if (kind == ShapeKind::None) return ShapeLineResult::Ignored;
  Tokens tokens(line);
  FieldReader reader{tokens};
  try {
    WithKindList(lists, kind, [&](auto& list) {
      VisitFields(list.emplace_back(), reader);
    });
  } catch (const Exception&) {
    return ShapeLineResult::Failed;
  }
  return ShapeLineResult::Read;
}

void SkipHeader(TextReader& reader) {
  for (int i = 0; i < 6; ++i) reader.NextLine();
}

void ReadShapeLines(TextReader& reader, ShapeLists& lists,
                    const std::function<void()>& onFailedLine) {
  while (!reader.Eof()) {
    if (ReadShapeLine(reader.NextLine(), lists) == ShapeLineResult::Failed) {
      onFailedLine();
    }
  }
}

void ReadUserData(TextReader& reader, TCustomer& customer) {
  customer.nev = reader.ReadLine();
  customer.email = reader.ReadLine();
  customer.szuldat = reader.ReadLine();
  customer.cim = reader.ReadLine();
  customer.irsz = reader.ReadInt();
}
