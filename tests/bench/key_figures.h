// What a pager costs on a terminal: the bytes it sends for its first frame
// and for each movement key, and the time its first frame takes.
#pragma once

#include <string>
#include <vector>

struct PagerKeys {
  std::string pageDown, lineDown, lineUp, pageUp, quit;
  std::string startAt;  // the argument that starts at a line: "@" stands for its number
  int otherRows;        // the rows that show no text
  std::string end;      // to the last page
};
inline const PagerKeys ViewerKeys{"\x1b[6~", "\x1b[B", "\x1b[A", "\x1b[5~", "\x1b", "+@", 2, "\x1b[F"};
inline const PagerKeys LessKeys{" ", "j", "k", "b", "q", "+@g", 1, "G"};

// What each figure of KeyBytes is.
inline const std::vector<std::string> KeyFigures{"first frame", "page down", "line down", "line up", "page up"};

// Bytes for the first frame, then the mean bytes of a page down (pressed
// twice), a line down (five times), a line up (five) and a page up (two),
// so that every key moves the page; all -1 when the program draws nothing.
// The line keys start where both pagers bring the same lines in.
std::vector<double> KeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys);
// Seconds from the start to the last byte of the first frame, or -1.
double FirstFrameSeconds(const std::vector<std::string>& argv, const PagerKeys& keys);
// Seconds from the start to the last byte of the last page, the end key
// pressed as soon as the first frame is there; -1 when either never comes.
double LastPageSeconds(const std::vector<std::string>& argv, const PagerKeys& keys);
