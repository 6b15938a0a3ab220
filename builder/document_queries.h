// Reading a built document as data, never running it: --info, --extract,
// --extract-logo and --verify.
#pragma once

// Ends the program when the command line asks for one of them; returns
// when it names none.
void AnswerDocumentQueries();
