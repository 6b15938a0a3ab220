/*
 * Prints the builder's two fixed texts on the output stream: a one-line banner, and the usage
 * text, which is a heading line followed by each entry of UsageLines. Both put the same Notice
 * right after the program's name, so that wording is kept in one place.
 */
#include "usage.h"

#include "platform/text_stream.h"

namespace {

// Appended straight after "VIRDMAKE" or its help hint, so it starts with a blank.
constexpr const char* Notice = " by the VIRD team";

// Printed in array order, one line per entry and exactly as written; the empty entry gives the
// blank line before the closing line.
constexpr const char* UsageLines[] = {
    "  virdmake [ infile ] [ outfile ] [ /OVERWRITE | /-OVERWRITE | /OVERASK ]",
    "    [ /DATE=FILE | /DATE=TODAY | /DATE=NONE ] [ /TITLE=\"title\" ]",
    "    [ /LOGO=file ] [ /DEBUG ] [ /-ENV ] [ /TARGET=name ] [ /? ]",
    "  virdmake --info | --verify | --extract | --extract-logo document [ out ]",
    "where:",
    "  infile is the name of the text file to process; will prompt if none provided",
    "    - reads the text from standard input (cmd | virdmake - outfile); an",
    "    outfile must then be named, and /DATE=FILE shows when the text was read.",
    "  outfile is the name of the output file to create.  An extension of .exe is",
    "    assumed.  By default, the outfile is the infile with an extension of .exe.",
    "  /OVERWRITE says to write over the outfile if it already exists.",
    "  /-OVERWRITE says to abort if the outfile exists already.",
    "  /OVERASK says to prompt if the outfile exists already; default.",
    "  /DATE=FILE says to show the text file's last-changed date/time when viewing",
    "  /DATE=TODAY says to show the date you ran VIRDMAKE when viewing; initial def.",
    "  /DATE=NONE says to skip the date/time stamp and allow longer title",
    "  /TITLE=\"title\" says to identify the file as whatever; quotes are needed",
    "    only when the title holds blanks",
    "  /LOGO=file names a screen to show before the document, with ANSI colors",
    "  /DEBUG says to write what was done to VIRD.DBG in the current directory",
    "  /-ENV and /ENV are accepted and change nothing",
    "  /TARGET=name (or --target name) builds for another processor, such as",
    "    linux-aarch64; --targets lists those this virdmake can build for",
    "  /? or /HELP or HELP gives you this syntactical help",
    "  --info tells what a built document is: title, lines, target, integrity",
    "  --verify checks that a built document is whole and unchanged since it was built",
    "  --extract writes its text, --extract-logo its logo screen, to out or standard",
    "    output; the document is read as data and never run",
    "",
    "Questions and reports go to the VIRD team; see the README that came with VIRD.",
};

}  // namespace

// The banner is a single line: the program name with its help hint, then Notice, then the revision
// text.
void PrintBanner() { StreamPrintLine(std::string("VIRDMAKE (/? for help)") + Notice + "   Rev 03/10/2001"); }

void PrintBuilderUsage() {
  // The heading ends with "Command syntax:", so the array's lines read as its continuation.
  StreamPrintLine(std::string("VIRDMAKE") + Notice + ".  Command syntax:");
  for (const char* line : UsageLines) StreamPrintLine(line);
}
