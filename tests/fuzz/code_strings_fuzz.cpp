// Printer code strings as typed in settings.

#include "code_strings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string code = Bytes(data, size);
  std::string bytes = DecodeCodeString(code);
  // Every code takes at least as many characters as the byte it stands for.
  FUZZ_CHECK(bytes.size() <= code.size());
  // Text without codes is itself, unless it is a word for nothing.
  if (code.find_first_of("&\\") == std::string::npos) FUZZ_CHECK(bytes == code || bytes.empty());
  return 0;
}
