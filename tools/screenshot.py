#!/usr/bin/python3
"""Makes docs/screenshot.png from a real screen of the viewer.

Builds docs/guide.txt into a program with BUILD/bin/virdmake, reads it in a
detached 80x25 tmux session, marks a few lines and finds a word, captures
the pane with its colours and draws the cells in DejaVu Sans Mono.

Needs: tmux, the DejaVu fonts (fonts-dejavu-core) and Pillow for the
system python (apt-get install python3-pil; a pyenv python3 lacks it).

Run:  /usr/bin/python3 tools/screenshot.py [BUILD]   (BUILD defaults to build)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
COLUMNS, ROWS = 80, 25
FONT_SIZE = 15

# The PC's sixteen colours in ANSI order (SGR 30-37, then 90-97).
PC = ["000000", "AA0000", "00AA00", "AA5500", "0000AA", "AA00AA", "00AAAA", "AAAAAA",
      "555555", "FF5555", "55FF55", "FFFF55", "5555FF", "FF55FF", "55FFFF", "FFFFFF"]
DEFAULT_FG, DEFAULT_BG = 7, 0

# The PC's solid blocks as parts of a cell (left, top, right, bottom), drawn
# as rectangles: the font's glyphs stop a fraction short of the cell's edge
# and leave seams between rows.
BLOCKS = {"\u2588": (0, 0, 1, 1), "\u2580": (0, 0, 1, 0.5), "\u2584": (0, 0.5, 1, 1),
          "\u258c": (0, 0, 0.5, 1), "\u2590": (0.5, 0, 1, 1)}

# So the picture shows a marked block and a found word: marks four lines
# of the key table, then finds "search" above them.
KEYS = [["G", "85", "Enter"], ["M-m"], ["G", "66", "Enter"], ["M-b"], ["\\", "search", "Enter"]]


def fail(message):
    sys.exit("screenshot: " + message)


try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    fail("Pillow is missing for " + sys.executable + " (apt-get install python3-pil)")


def rgb(index):
    if index < 16:
        return "#" + PC[index]
    if index < 232:
        steps = [0, 95, 135, 175, 215, 255]
        i = index - 16
        return (steps[i // 36], steps[i // 6 % 6], steps[i % 6])
    grey = 8 + 10 * (index - 232)
    return (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.reverse = None, None, False, False

    def sgr(self, params):
        i = 0
        while i < len(params):
            v = params[i]
            if v == 0:
                self.reset()
            elif v in (1, 22):
                self.bold = v == 1
            elif v in (7, 27):
                self.reverse = v == 7
            elif 30 <= v <= 37 or 90 <= v <= 97:
                self.fg = v % 10 + (8 if v >= 90 else 0)
            elif 40 <= v <= 47 or 100 <= v <= 107:
                self.bg = v % 10 + (8 if v >= 100 else 0)
            elif v in (39, 49):
                setattr(self, "fg" if v == 39 else "bg", None)
            elif v in (38, 48) and params[i + 1:i + 2] == [5] and i + 2 < len(params):
                setattr(self, "fg" if v == 38 else "bg", params[i + 2])
                i += 2
            i += 1

    def colours(self):
        fg = DEFAULT_FG if self.fg is None else self.fg
        bg = DEFAULT_BG if self.bg is None else self.bg
        if self.bold and fg < 8:  # a PC terminal shows bold as the bright colour
            fg += 8
        return (rgb(bg), rgb(fg)) if self.reverse else (rgb(fg), rgb(bg))


def cells(capture):
    """Rows of (text, fg, bg, width) from `capture-pane -e -p` output."""
    rows, pen = [], Pen()
    for line in capture.split("\n")[:ROWS]:
        row = []
        for escape, text in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
            if text:
                width = 2 if unicodedata.east_asian_width(text) in "WF" else 1
                row.append((text, *pen.colours(), width))
            else:
                pen.sgr([int(p) if p else 0 for p in re.split("[;:]", escape)])
        # tmux leaves out the blanks an erase cleared at a row's end; the
        # erase gave them the pen it was drawn with.
        used = sum(cell[3] for cell in row)
        row += [(" ", *pen.colours(), 1)] * (COLUMNS - used)
        rows.append(row)
    return rows


def render(rows, path):
    font = ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSansMono.ttf"), FONT_SIZE)
    ascent, descent = font.getmetrics()
    width, height = round(font.getlength("M")), ascent + descent
    image = Image.new("RGB", (COLUMNS * width, ROWS * height), rgb(DEFAULT_BG))
    draw = ImageDraw.Draw(image)
    for y, row in enumerate(rows):
        x = 0
        for text, fg, bg, cell_width in row:
            left, top = x * width, y * height
            draw.rectangle([left, top, left + cell_width * width - 1, top + height - 1], fill=bg)
            if text in BLOCKS:
                x0, y0, x1, y1 = BLOCKS[text]
                box = [left + x0 * width, top + y0 * height, left + x1 * width - 1, top + y1 * height - 1]
                draw.rectangle([round(v) for v in box], fill=fg)
            elif text != " ":
                draw.text((left, top), text, font=font, fill=fg)
            x += cell_width
    image.quantize(colors=256).save(path, optimize=True)


class Session:
    def __init__(self, command, cwd):
        self.socket = "vird-shot-%d" % os.getpid()
        self.tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), "-c", cwd, command)

    def tmux(self, *args):
        done = subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True)
        if done.returncode != 0:
            fail("tmux %s: %s" % (args[0], done.stderr.strip()))
        return done.stdout

    def capture(self):
        return self.tmux("capture-pane", "-e", "-p", "-t", "0")

    def settle(self, before, what, ready=""):
        """Waits for the screen to change from `before` and then keep still."""
        last, deadline = before, time.time() + 5
        while time.time() < deadline:
            time.sleep(0.2)
            now = self.capture()
            if now == last and now != before and ready in now:
                return now
            last = now
        fail("the viewer did not answer " + what)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def build_guide(build, folder):
    virdmake = os.path.join(build, "bin", "virdmake")
    if not os.access(virdmake, os.X_OK):
        fail("no %s; build first (see README.md)" % virdmake)
    # The status row shows the text's own date, fixed, so the picture is the
    # same each time it is made.
    text = os.path.join(folder, "guide.txt")
    shutil.copyfile(os.path.join(ROOT, "docs", "guide.txt"), text)
    stamp = time.mktime((2026, 12, 13, 12, 0, 0, 0, 0, -1))
    os.utime(text, (stamp, stamp))
    done = subprocess.run([virdmake, text, os.path.join(folder, "guide.exe"), "/OVERWRITE", "/DATE=FILE",
                           "/TITLE=VIRD user guide"], capture_output=True, text=True)
    if done.returncode != 0:
        fail("virdmake failed: " + (done.stderr or done.stdout).strip().splitlines()[-1])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    if not shutil.which("tmux"):
        fail("tmux is missing (apt-get install tmux)")
    if not os.path.exists(os.path.join(FONT_DIR, "DejaVuSansMono.ttf")):
        fail("DejaVu Sans Mono is missing (apt-get install fonts-dejavu-core)")
    with tempfile.TemporaryDirectory() as folder:
        build_guide(build, folder)
        # No settings file or variable of the user's changes the colours.
        session = Session("env -u VIRD -u NO_COLOR ./guide.exe /-I; sleep 60", folder)
        try:
            screen = session.settle("", "at start", ready="Line")
            for keys in KEYS:
                session.tmux("send-keys", "-t", "0", *keys)
                screen = session.settle(screen, " ".join(keys))
        finally:
            session.close()
    render(cells(screen.rstrip("\n")), os.path.join(ROOT, "docs", "screenshot.png"))


main()
