// DOS-level helpers shared by all programs. None of them stops the program
// or prints: every failure comes back as a result.
#pragma once

#include <string>
#include <vector>

bool FileExists(const std::string& name);
void DeleteFile(const std::string& name, int& error);
// month = -1 (the rest untouched) when the file cannot be opened.
void FileDate(const std::string& name, int& month, int& day, int& year);
// hour = -1 (the rest untouched) when the file cannot be opened.
void FileTime(const std::string& name, int& hour, int& minute, int& second);

// Whether two names lead to one file.
bool SameFile(const std::string& a, const std::string& b);
// The running program's own file, as a DOS name; empty when unknown.
std::string ProgramPath();
// The command tail as typed: a blank before each word, blank-holding words
// quoted again (/TITLE=My notes → /TITLE="My notes"); empty without words.
std::string CommandTail();
std::string RebuildCommandTail(const std::vector<std::string>& args);

std::string CurrentDrive();
std::string CurrentDirectory(const std::string& drive);
void SetDrive(const std::string& drive);
bool DirectoryExists(const std::string& path);
void DosVersion(int& major, int& minor);
bool OutputRedirected();

// The code the program ends with, whatever its last words were.
void SetExitCode(int code);
int ExitCodeFor(int normalCode);
[[noreturn]] void EndProgram();
// The screen given back, one line on standard error, then the end with `code`.
[[noreturn]] void EndWithError(const std::string& line, int code);
