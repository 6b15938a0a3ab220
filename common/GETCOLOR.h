#pragma once

// The colours console output is printed in now, learnt by printing.
void GETCOLOR(int& foreground, int& background);
