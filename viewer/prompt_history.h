// Earlier answers to the search and go-to prompts, oldest first: Up and
// Down in a prompt bring them back, and the reading place keeps them from
// one run to the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class PromptKind { Search, GoTo };
constexpr size_t PromptHistoryLength = 100;

std::vector<std::string>& PromptHistory(PromptKind kind);
// The answer goes last; an earlier copy of it goes, and the oldest beyond
// the length. An empty answer is no answer.
void RememberAnswer(PromptKind kind, const std::string& answer);
