// How a build ends before its end: the output it was writing goes, the
// target stays as it was, and the file layer's report is the last word.
#pragma once

#include <string>

#include "file_io.h"

// The output being written from now on; Replacement{} when there is none.
void SetBuildOutput(const Replacement& output);
// The temporary removed, one line on standard error, exit code 1.
[[noreturn]] void BuildFailure(const std::string& line);
// The same with the file layer's report of a DOS error on a named file:
// "cannot read notes.txt: is a directory".
[[noreturn]] void FileFailure(const std::string& verb, const std::string& name, int error);
// The temporary removed and the end with `code`, its message already shown.
[[noreturn]] void BuildStopped(int code);
