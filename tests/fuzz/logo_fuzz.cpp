// Logo files with ANSI colour sequences. Byte 0 gives the default colours
// (foreground in the low four bits, background in the next three); the
// rest is the logo text.

#include "fuzz_support.h"
#include "logo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text = Bytes(data + 1, size - 1), stored, bad;
  int fore = data[0] & 15, back = (data[0] >> 4) & 7;
  if (ConvertLogo(text, fore, back, stored, bad)) {
    // The viewer takes the first two bytes as the colour to start in.
    FUZZ_CHECK(stored.size() >= 2 && stored[0] == '\0');
    // Extracted from a document, it builds the same logo again, in any
    // colours; a zero byte in the text reads as the start of a colour code,
    // so only a logo without one comes back the same.
    std::string again;
    FUZZ_CHECK(text.find('\0') != std::string::npos ||
               (ConvertLogo(LogoFileText(stored), 15 - fore, 7 - back, again, bad) && again == stored));
  } else {
    FUZZ_CHECK(!bad.empty() && bad.size() <= 10 && bad[0] == 27);
    // Only a sequence can be bad; line feeds go before "$e[" is looked for.
    std::string joined;
    for (char ch : text) {
      if (ch != '\n') joined += ch;
    }
    FUZZ_CHECK(joined.find('\x1B') != std::string::npos || joined.find("$e[") != std::string::npos);
  }
  return 0;
}
