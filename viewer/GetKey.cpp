#include "GetKey.h"

#include "keyboard_mouse.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "viewer_state.h"

namespace {

std::string KeyString(int ch, int scan) {
  return ch != 0 ? std::string(1, char(ch)) : std::string(1, '\0') + char(scan);
}

}  // namespace

std::string GetKey(int tenths) {
  while (KeyWaiting()) TakeKey();
  int64_t limitMs = tenths == 0 ? 6000LL * 1000 : tenths * 100LL;
  int64_t start = NowMs();
  int ch = 0, scan = 0;
  PollKey(ch, scan);
  while (ch == 0 && scan == 0) {
    if (NowMs() - start >= limitMs) return "";
    PollKey(ch, scan);
    if (ch == 0 && scan == 0 && State.MouseButtons != 0) {
      int left = 0, right = 0;
      MousePresses(left, right);
      if (left + right != 0) return "X";
    }
  }
  return KeyString(ch, scan);
}

int CommandCode(const std::string& key) {
  if (key.empty()) return 0;
  return KeyCode(static_cast<unsigned char>(key[0]), key.size() == 2 ? static_cast<unsigned char>(key[1]) : 0);
}
