// What a program says when an exception nobody catches ends it (memory
// running out, in practice): one line on standard error, then the abort
// that gives the terminal back. It takes the place of the C++ library's
// own handler, whose type-name demangler alone would add some 50 KB to
// every built document.
#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/text_stream.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  const char* why = "ended on an internal error";
  if (abi::__cxa_current_exception_type()) {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      why = "not enough memory";
    } catch (const std::exception& e) {
      why = e.what();
    } catch (...) {
    }
  }
  StreamError(std::string(program_invocation_short_name) + ": " + why);
  std::abort();
}

}  // namespace __gnu_cxx
