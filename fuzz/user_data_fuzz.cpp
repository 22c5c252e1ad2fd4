// The user data reader on any bytes: it either fills the five fields or
// fails with "Invalid numeric input" alone, and the fields it read come back
// unchanged through the writer's header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "platform/core/Errors.h"
#include "platform/core/TextReader.h"

namespace {

bool SameCustomer(const TCustomer& a, const TCustomer& b) {
  return a.nev == b.nev && a.email == b.email && a.szuldat == b.szuldat &&
         a.cim == b.cim && a.irsz == b.irsz;
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n\x1a") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TextReader reader(bytes);
  TCustomer customer;
  try {
    ReadUserData(reader, customer);
  } catch (const EInOutError& error) {
    FUZZ_CHECK(error.ErrorCode() == kIoInvalidNumericInput);
    FUZZ_CHECK(error.Message() == "Invalid numeric input");
    return 0;
  }
  for (const std::string* field :
       {&customer.nev, &customer.email, &customer.szuldat, &customer.cim}) {
    FUZZ_CHECK(!HasLineBreak(*field));
  }

  const std::string file = DrawingFileText(UserDataText(customer), "");
  TextReader again(file);
  TCustomer reread;
  ReadUserData(again, reread);
  FUZZ_CHECK(SameCustomer(customer, reread));
  return 0;
}
