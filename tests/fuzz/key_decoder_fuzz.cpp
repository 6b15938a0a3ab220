// Terminal input bytes, delivered in pieces. Byte 0's low four bits count
// the bytes after it that give the piece lengths, in turn; the rest is the
// input. Whatever the pieces, the keys and reports are the same as for
// the bytes in one piece.

#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_decoder.h"

namespace {

constexpr int64_t Now = 1000;
// The longest unfinished sequence the decoder waits on: a control string
// after Esc Esc.
constexpr size_t LongestPending = 4096 + 2;

std::vector<InputEvent> InOnePiece(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeBytes(decoder, bytes.data(), bytes.size(), Now, events);
  DecodeTimeout(decoder, Now + EscTimeoutMs, events);
  return events;
}

// A length byte with its top bit set also delivers nothing first, as a
// read that returns no bytes would.
std::vector<InputEvent> InPieces(const std::string& bytes, const std::string& lengths) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  for (size_t at = 0, k = 0; at < bytes.size(); ++k) {
    auto length = uint8_t(lengths[k % lengths.size()]);
    if (length & 0x80) DecodeBytes(decoder, bytes.data() + at, 0, Now, events);
    size_t piece = std::min<size_t>(std::max(1, length & 0x1F), bytes.size() - at);
    DecodeBytes(decoder, bytes.data() + at, piece, Now, events);
    at += piece;
    FUZZ_CHECK(decoder.pending.size() <= LongestPending);
    int wait = DecoderWaitMs(decoder, Now);
    FUZZ_CHECK(decoder.pending.empty() ? wait == -1 : wait == EscTimeoutMs);
  }
  DecodeTimeout(decoder, Now + EscTimeoutMs, events);
  FUZZ_CHECK(decoder.pending.empty() && DecoderWaitMs(decoder, Now + EscTimeoutMs) == -1);
  return events;
}

// Without Esc and bytes beyond ASCII every byte is one key typing itself
// (DEL is Backspace).
void CheckPlainBytes(const std::string& bytes, const std::vector<InputEvent>& events) {
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return c == 0x1B || uint8_t(c) >= 0x80; })) return;
  FUZZ_CHECK(events.size() == bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    FUZZ_CHECK(events[i].kind == InputEvent::Key);
    FUZZ_CHECK(events[i].key.ch == (bytes[i] == 0x7F ? 8 : uint8_t(bytes[i])));
  }
}

void CheckEvent(const InputEvent& e) {
  if (e.kind == InputEvent::Key) {
    // A key, never "no key"; a character the PC set lacks comes alone.
    FUZZ_CHECK(e.key.code != 0 ? e.key.ch == 0 && e.key.scan == 0 : e.key.ch != 0 || e.key.scan != 0);
    return;
  }
  const MouseReport& m = e.mouse;
  FUZZ_CHECK(m.button >= -1 && m.button <= 3);
  FUZZ_CHECK(!(m.pressed && m.button == -1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t count = std::min<size_t>(data[0] & 0x0F, size - 1);
  std::string lengths = Bytes(data + 1, count);
  std::string bytes = Bytes(data + 1 + count, size - 1 - count);
  std::vector<InputEvent> whole = InOnePiece(bytes);
  FUZZ_CHECK(whole.size() <= bytes.size());
  for (const InputEvent& e : whole) CheckEvent(e);
  CheckPlainBytes(bytes, whole);
  if (!lengths.empty()) FUZZ_CHECK(InPieces(bytes, lengths) == whole);
  return 0;
}
