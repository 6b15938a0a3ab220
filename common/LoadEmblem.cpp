#include "LoadEmblem.h"

#include "dos_helpers.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "program_file.h"
#include "screen.h"

namespace {
constexpr int MaxGlyphs = 5;
constexpr int GlyphRecord = 17;
}

bool ReadEmblem(const std::string& programFile, int block, std::vector<EmblemGlyph>& glyphs,
                std::string& display) {
  int file = -1;
  if (DosOpen(programFile, DosAccess::Read, file) != DosOk) return false;
  int64_t at = 0;
  uint8_t head[6];
  bool ok = BlockOffset(file, block, at) && ReadAt(file, at, head, 6) == 6 && head[5] <= MaxGlyphs;
  if (ok) {
    int32_t length = ReadLE32(head);
    size_t body = size_t(head[5]) * GlyphRecord + head[4];
    std::string bytes(body, '\0');
    ok = length >= int32_t(6 + body) && ReadAt(file, at + 6, bytes.data(), int32_t(body)) == int32_t(body);
    for (size_t g = 0; ok && g < head[5]; ++g) {
      EmblemGlyph glyph{};
      glyph.code = uint8_t(bytes[g * GlyphRecord]);
      for (int r = 0; r < 16; ++r) glyph.rows[r] = uint8_t(bytes[g * GlyphRecord + 1 + size_t(r)]);
      glyphs.push_back(glyph);
    }
    if (ok) display = bytes.substr(size_t(head[5]) * GlyphRecord);
  }
  DosClose(file);
  return ok;
}

std::string LoadEmblem(int block, bool monochrome) {
  int major = 0, minor = 0;
  DosVersion(major, minor);
  if (OutputRedirected() || monochrome || !IsVgaBios() || major < 3) return "";
  std::vector<EmblemGlyph> glyphs;
  std::string display;
  if (!ReadEmblem(ProgramPath(), block, glyphs, display)) return "";
  for (const auto& g : glyphs) LoadUserGlyphs(g.code, 1, g.rows);
  return display;
}
