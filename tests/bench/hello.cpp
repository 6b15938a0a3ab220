// The smallest C++ program a user might compare a viewer's size with: the
// C library's start-up and one line out, no stream library.
#include <cstdio>

int main() { std::puts("Hello, world"); }
