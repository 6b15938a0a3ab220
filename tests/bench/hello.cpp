// The smallest C++ program a user might compare a viewer's size with.
#include <iostream>

int main() { std::cout << "Hello, world\n"; }
