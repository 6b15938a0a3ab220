// The documents the benchmark reads: text as people keep it, in lines of
// mixed lengths with a blank line between paragraphs, the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DocumentKind {
  const char* name;
  const std::vector<std::string>* words;  // the more common first
  int meanColumns;                        // of a line that is not blank
  int longLines;                          // one near the top, the rest spread out
};

// Prose (a few words beyond ASCII), the same with a few very long lines,
// and text mostly beyond ASCII (accents, Greek, Cyrillic, wide CJK, box
// drawing). Lines are short enough that 1 MB holds more than 16000.
const std::vector<DocumentKind>& DocumentKinds();
// Prose as long as the benchmark's 1 GiB document needs for 20 million lines.
const DocumentKind& HugeDocumentKind();

// A word no document holds, as it is typed for a search.
inline const std::string AbsentWord = "Quetzalcoatl";

struct DocumentFacts {
  int64_t bytes = 0, lines = 0;
};

// At least `bytes` long, up to the end of the line that reaches it; false
// when the file cannot be written.
bool WriteDocument(const std::string& path, const DocumentKind& kind, int64_t bytes, DocumentFacts& facts);
