// The drawing file format: five user data lines, an empty line, then one
// shape line per shape ("V x1 y1 x2 y2 colour width", "T ...",
// "K x y r colour width", "R x y f colour width"), CR LF line ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/Shapes.h"

class TextReader;

// The user data text: the five fields joined by CR LF, postal code in decimal.
std::string UserDataText(const TCustomer& customer);

// Appends one shape line per shape, every list in kind order, to out.
void AppendShapeLines(const ShapeLists& lists, std::string& out);

// The whole file: user data text, CR LF CR LF, the shape lines.
std::string DrawingFileText(const std::string& userDataText,
                            const std::string& shapeLines);

enum class ShapeLineResult { Ignored, Read, Failed };

// Reads one shape line into the list its first character names. A line that
// fails keeps the record it appended, with the fields read before the
// failure and zero after it; an empty line fails without a record.
ShapeLineResult ReadShapeLine(std::string_view line, ShapeLists& lists);

// Reads and drops the six header lines (missing ones read as empty).
void SkipHeader(TextReader& reader);

// Reads every further line as a shape line. onFailedLine runs once per
// failing line, in file order, before the next line is read.
void ReadShapeLines(TextReader& reader, ShapeLists& lists,
                    const std::function<void()>& onFailedLine);

// The user data reader: the first four lines as texts, then the postal code
// by the integer read. On an error the fields read so far keep their values.
void ReadUserData(TextReader& reader, TCustomer& customer);
