// The packaging step: writes a program file made of an image followed by
// appended parts, and makes it executable.
//   package_tool OUTPUT IMAGE PART...   (a PART of "--emblem" is the emblem block)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "emblem.h"

namespace {

bool Append(std::ofstream& out, const char* part) {
  if (std::string(part) == "--emblem") {
    out << ShippedEmblemBlock();
    return true;
  }
  std::ifstream in(part, std::ios::binary);
  if (!in) return false;
  out << in.rdbuf();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: package_tool OUTPUT IMAGE [PART | --emblem]...\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (int i = 2; i < argc; ++i) {
    if (!out || !Append(out, argv[i])) {
      std::fprintf(stderr, "package_tool: cannot add %s to %s\n", argv[i], argv[1]);
      return 1;
    }
  }
  out.close();
  if (!out || chmod(argv[1], 0755) != 0) {
    std::fprintf(stderr, "package_tool: cannot finish %s\n", argv[1]);
    return 1;
  }
  return 0;
}
