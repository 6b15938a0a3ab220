// The shipped programs' handler for an exception nothing caught, linked in
// here as in them: one line naming the program and the cause, then the
// abort whose signal handler gives the terminal back.
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

template <typename Thrown>
[[noreturn]] void EndOn(Thrown thrown) {
  try {
    throw thrown;
  } catch (...) {
    std::terminate();
  }
}

}  // namespace

TEST(TerminateHandler, SaysWhyInOneLineAndAborts) {
  EXPECT_EXIT(EndOn(std::bad_alloc()), ::testing::KilledBySignal(SIGABRT), "^platform_tests: not enough memory\n$");
  EXPECT_EXIT(EndOn(std::length_error("basic_string::_M_create")), ::testing::KilledBySignal(SIGABRT),
              "^platform_tests: basic_string::_M_create\n$");
  EXPECT_EXIT(EndOn(42), ::testing::KilledBySignal(SIGABRT), "^platform_tests: ended on an internal error\n$");
  EXPECT_EXIT(std::terminate(), ::testing::KilledBySignal(SIGABRT), "^platform_tests: ended on an internal error\n$");
}
