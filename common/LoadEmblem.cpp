/*
 * Reads an emblem (its glyphs and display text) from an appended block of the program file, and
 * installs the glyphs in the character set only when the screen can show them.
 */
#include "LoadEmblem.h"

#include "dos_helpers.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "screen.h"

bool ReadEmblem(const std::string& programFile, int block, Emblem& emblem) {
  int file = -1;
  if (DosOpen(programFile, DosAccess::Read, file) != DosOk) return false;
  int64_t at = 0;
  std::string payload, why;
  // Short-circuits at the first failing step; once the open succeeds, the file is closed on every
  // path.
  bool ok = BlockOffset(file, block, at, why) && ReadBlock(file, at, payload, why) && DecodeEmblem(payload, emblem);
  DosClose(file);
  return ok;
}

std::string LoadEmblem(int block, bool monochrome) {
  int major = 0, minor = 0;
  DosVersion(major, minor);
  // Any failing condition returns empty before the file is opened, so the character set stays
  // unchanged.
  if (OutputRedirected() || monochrome || !IsVgaBios() || major < 3) return "";
  Emblem emblem;
  if (!ReadEmblem(ProgramPath(), block, emblem)) return "";
  // Each glyph is loaded on its own, one character code at a time.
  for (const auto& g : emblem.glyphs) LoadUserGlyphs(g.code, 1, g.rows);
  return emblem.display;
}
