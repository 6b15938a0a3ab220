// How a build ends when a file fails it: the half-written output goes, and
// the file layer's report is the last word.
#pragma once

#include <string>

// The output being written from now on; empty when there is none.
void SetBuildOutput(const std::string& name);
// The output deleted, one line on standard error, exit code 1.
[[noreturn]] void BuildFailure(const std::string& line);
// The same with the file layer's report of a DOS error.
[[noreturn]] void FileFailure(const std::string& what, int error);
