// A self-viewing document made from fuzz input: the text with the header
// and index the builder writes for it, or with ones the input makes up,
// as a damaged or hand-made document could carry them.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz_support.h"

enum class IndexKind { Builders, AllEqual, Steps, StepsPastIndex };

struct DocumentShape {
  IndexKind kind = IndexKind::Builders;
  std::string eol;  // of a made-up index
  bool lengthRecorded = true;
  bool maxLenGiven = false;
  int32_t maxLen = 0;
  int repeat = 1;  // the text this many times over
  int lineCt = 0;  // of a made-up index
  uint32_t made = 0;  // the equal entries' value, or four steps of a byte each
};

// 12 bytes.
DocumentShape TakeDocumentShape(FuzzInput& in);

// The program file: a small image, an empty emblem block, no logo, the
// header, the index and the text, cut or padded to a length the index
// allows, as the viewer's check of the layout demands.
std::string MakeProgramFile(const DocumentShape& shape, std::string text);
