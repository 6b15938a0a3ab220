// What a Linux user types first: --help (or -h) and --version, answered on
// standard output with exit code 0 before a program does anything else.
// The DOS words (/? and the rest) keep their own behaviour.
#pragma once

// Ends the program when one of its arguments is --help, -h or --version:
// the usage text by `printUsage`, or the program's name and VIRD's version.
void AnswerHelpAndVersion(void (*printUsage)());
// VIRD's version, as --version says it: "1.0.0".
const char* VirdVersion();
