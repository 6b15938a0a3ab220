#include "GETCOLOR.h"

#include "platform/console.h"
#include "screen.h"

// On the PC the colours could only be learnt by printing a character and
// reading its cell back; the emulated console knows them, and asking it
// leaves the screen and a control character at the top left untouched.
void GETCOLOR(int& foreground, int& background) {
  SplitAttr(foreground, background, uint8_t(ConsoleAttr()));
  ConsoleColor(foreground, background);
}
