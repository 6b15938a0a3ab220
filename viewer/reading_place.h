// Where the reader left each document, kept between runs in the user's
// state directory (see place_book.h) with the prompts' earlier answers.
// A document is known by its content, so a rebuilt one with other text
// starts afresh. Nothing is read or written in secure mode or with
// /-REMEMBER.
#pragma once

#include <string>

// Before the first page: the earlier answers, and the document's place
// and last search unless the command line gave a start or a search.
void RestoreReadingPlace();
// On leaving and before the shell.
void KeepReadingPlace();
// 16 hex digits from the text's length, the builder's header and line
// index, and the text's first and last pieces: cheap for any length, it
// misses only an edit in the middle that moves no line end the index
// holds. Empty when the program file cannot be read.
std::string DocumentIdentity();
