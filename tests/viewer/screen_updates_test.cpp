// The viewer's own screens, moved line by line and page by page, reach a
// terminal whole through every scroll and in-place change the renderer
// makes, blanks' backgrounds included: marked lines, a search hit, the
// ruler, 50 rows, a resize.
#include <cstdio>
#include <string>
#include <vector>

#include "KeyLoop.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "support/rendered_screen.h"
#include "viewer/viewer_fixture.h"

namespace {

// No two lines alike and none empty, of many lengths.
std::string Document() {
  std::string doc;
  for (int n = 1; n <= 400; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %04d", n);
    doc += line;
    for (int w = 0; int(doc.size() - doc.rfind('\n') - 1) < 10 + (n * 37) % 70; ++w) doc += w % 3 ? " text" : " word";
    doc += "\n";
  }
  return doc;
}

struct Step {
  int code;
  std::string typed = "";  // what a prompt the command shows is answered
};

struct Case {
  const char* what;
  int rows;
  std::string options;
  std::vector<Step> setup;
  int resizeRows = 0, resizeColumns = 0;  // after the first half of the moves
};

}  // namespace

TEST_F(ViewerTest, EveryStepReachesTheTerminalWhole) {
  const std::vector<Step> marks = {{'#', "4\r"}, {KeyAltM}, {'#', "1\r"}, {KeyAltB}};
  const std::vector<int> moves = {KeyDown, KeyDown, KeyDown, KeyPgDn, KeyUp, KeyUp, KeyPgUp,
                                  KeyDown, KeyRight, KeyPgDn, KeyDown, KeyUp, KeyHome};
  const Case cases[] = {
      {"marks", 25, "", marks},
      {"search hit and ruler", 25, "", {{KeyAltR}, {'/', "line 0030\r"}}},
      {"50 rows", 50, "/VGA", marks},
      {"a resize", 25, "", marks, 24, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Document(), {"/DATE=NONE"}, c.rows, true, "/-I " + c.options);
    RenderedScreen screen(c.rows, 80);
    for (const Step& s : c.setup) {
      ScriptTyping(s.typed);
      DispatchCommand(s.code);
    }
    screen.Show();
    for (size_t i = 0; i < moves.size(); ++i) {
      if (c.resizeRows && i == moves.size() / 2) {
        ResizeTerminal(c.resizeRows, c.resizeColumns);
        screen.Resize(c.resizeRows, c.resizeColumns);
      }
      DispatchCommand(moves[i]);
      screen.Show();
      ASSERT_NO_FATAL_FAILURE(ExpectShows(screen)) << "move " << i;
    }
  }
}
