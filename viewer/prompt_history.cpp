/*
 * Holds one answer list per prompt kind, indexed by the enum's value; a remembered answer moves to
 * the end, so each appears once.
 */
#include "prompt_history.h"

#include <algorithm>

namespace {

std::vector<std::string> Histories[2];

}  // namespace

std::vector<std::string>& PromptHistory(PromptKind kind) { return Histories[int(kind)]; }

void RememberAnswer(PromptKind kind, const std::string& answer) {
  if (answer.empty()) return;
  std::vector<std::string>& history = PromptHistory(kind);
  std::erase(history, answer);
  history.push_back(answer);
  if (history.size() > PromptHistoryLength) history.erase(history.begin());
}
