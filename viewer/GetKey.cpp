/*
 * Waits for one key or mouse press and turns it into the viewer's key string, and maps such a
 * string back to the key loop's command code.
 */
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
  // Tenths become milliseconds: 0 gives 6,000,000 ms, and 50 gives 5,000 ms.
  int64_t limitMs = tenths == 0 ? 6000LL * 1000 : tenths * 100LL;
  int ch = 0, scan = 0, left = 0, right = 0;
  if (!WaitKeyOrClickUntil(NowMs() + limitMs, State.MouseButtons != 0, ch, scan, left, right)) return "";
  return ch != 0 || scan != 0 ? KeyString(ch, scan) : "X";
}

int CommandCode(const std::string& key) {
  if (key.empty()) return 0;
  return KeyCode(static_cast<unsigned char>(key[0]), key.size() == 2 ? static_cast<unsigned char>(key[1]) : 0);
}
