// The DOS file system over the host's: DOS names in, DOS error numbers out.
// This is the only place that turns a DOS name into a host path.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// DOS error numbers the programs see.
enum DosError : int {
  DosOk = 0,
  DosFileNotFound = 2,
  DosPathNotFound = 3,
  DosTooManyOpenFiles = 4,
  DosAccessDenied = 5,
  DosInvalidHandle = 6,
  DosOutOfMemory = 8,
  DosInvalidDrive = 15,
  DosWriteProtected = 19,
  DosNotReady = 21,
  DosGeneralFailure = 31,
  DosSharingViolation = 32,
  DosDiskFull = 39,
  DosFileExists = 80,
};

// errno of a failed host call → DOS error number.
int DosErrorFromErrno(int err);
// A DOS error number in words ("path not found").
std::string DosErrorText(int error);

// An error of a call on `name` in the host's words: a directory is "is a
// directory"; any other error as DosErrorText says it.
std::string DosErrorCause(const std::string& name, int error);

// DOS upper-cases names on their way through the programs, so the layer
// keeps each spelling the user gave, component by component: the command
// line's words and the answers to line prompts are kept as they come; a
// program that cuts a name out of a word (/LOGO=name) or reads one in its
// own field hands it over here.
void RememberTypedName(const std::string& name);
// Only the command line's spellings are kept: for a run of many programs
// in one process, such as a fuzz target's.
void ForgetTypedNames();

// DOS name → host path. `\` and `/` both separate; `C:` is the host root and
// no other drive exists. A component that is not UTF-8 holds the PC's code
// page 437 bytes (typed at a prompt) and names the host's UTF-8 spelling of
// them. Existing components are found by the spelling the user typed, by
// exact name, then without regard to the letter case of Latin, Greek and
// Cyrillic letters; a missing last component is taken as given, or when
// `creating` as the user typed it (in lower case when the program made the
// name itself). Returns 0, DosInvalidDrive or DosPathNotFound (a directory
// on the way does not exist).
int HostPath(const std::string& dosName, bool creating, std::string& host);

// A DOS name as messages show it: no drive letter, "/" between components,
// a relative name still relative; each component as the host spells it
// where it exists, else as the user typed it, else in lower case.
std::string ShownName(const std::string& dosName);

// The handles DOS gives every program for its standard input and output.
constexpr int DosStandardInput = 0;
constexpr int DosStandardOutput = 1;

enum class DosAccess { Read, Write, ReadWrite };

// Handles are small non-negative numbers; every call returns a DOS error.
// A name that is a pipe or device opens as DosOpenHostPath says.
int DosOpen(const std::string& name, DosAccess access, int& handle);
// Truncates an existing file; an executable one gets mode 0777 less the umask.
int DosCreate(const std::string& name, int& handle, bool executable = false);
// Opens for writing at the end, creating a missing file.
int DosOpenAppend(const std::string& name, int& handle);
// A file of the program's own making (a log), empty: a new one, or an
// existing plain file of the user's with no other name, truncated. A link
// (soft or hard), a device, a pipe or another user's file is never written
// through: DosAccessDenied.
int DosCreateOwnFile(const std::string& name, int& handle);
// A host path (not a DOS name) opened with open(2) flags. A pipe or
// character device is never waited on for ever: one without its other end
// gives DosNotReady within a few seconds, at the open for a writer and at the
// first read for a reader. A pipe the program holds already (/dev/stdin, a
// process substitution's /dev/fd/63) was connected by whoever started it
// and is waited on as long as its writer takes. Such handles take a seek
// only to where they stand.
int DosOpenHostPath(const std::string& path, int flags, int& handle);
// got < count only at the end of the file; an error is never an end.
int DosRead(int handle, void* buffer, int32_t count, int32_t& got);
// For tests: the n-th read from now (1: the next one) fails with `error`.
void InjectReadFault(int nth, int error);
// A pipe whose reader has gone or the file size limit fails the write
// (DosNotReady, DosDiskFull); on standard output a gone reader ends the
// program quietly by SIGPIPE, as it ends cat.
int DosWrite(int handle, const void* buffer, int32_t count, int32_t& written);
// Up to `count` bytes of source from `from` on to the output at its own
// position, copied by the host without passing through the program, where
// it can (two plain files, or a plain file into a pipe); the bytes copied. It stops at
// the end of the source and at any refusal or error without a word: the
// caller's reads and writes take over from there and meet a real error
// themselves.
int64_t DosCopyRange(int source, int64_t from, int output, int64_t count);
// A plain file's bytes at `offset`, leaving its position as it was, so that
// a second thread may read back what the first has written; got < count
// only at the end of the file.
int DosReadAt(int handle, int64_t offset, void* buffer, int32_t count, int32_t& got);
// Starts the bytes written to [from, from + count) on their way to the disk,
// so that a flush later has less to wait for; does nothing where it cannot.
void DosStartWriteback(int handle, int64_t from, int64_t count);
int DosSeek(int handle, int64_t offset);  // from the file's start
int DosFileSize(int handle, int64_t& size);
int DosClose(int handle);
int DosDelete(const std::string& name);
int DosFileStamp(int handle, std::tm& local);  // last write, local time
// Find-first with the directory attribute: 0 and isDirectory when found.
int DosFindEntry(const std::string& name, bool& isDirectory);
// Whether two host paths name one file.
bool SameHostFile(const std::string& a, const std::string& b);
// What the host knows a file by (its device and inode), so that two names
// for one file are told apart without a second look; empty when the name
// leads to nothing.
std::string DosFileIdentity(const std::string& dosName);
// Whether a file is in `dosDir` ("" or ending in a separator) under one of
// the spellings a user gives a name: as typed, as DOS holds it (upper case)
// or in lower case. The directory is never listed, so a search along PATH
// costs a look per directory.
bool DosFileSpelledIn(const std::string& dosDir, const std::string& name);
// Whether a DOS directory ("" or ending in a separator) is the current one,
// by device and inode.
bool IsCurrentDirectory(const std::string& dosDir);
// The host's current directory in DOS form without drive: "\HOME\ANN" or "\".
std::string DosCurrentDirectory();

// Replacing a file whole. A new file's bytes go to a temporary beside the
// target (same directory, so the rename stays on one file system), which
// takes the target's place in one step once all is on the disk.
//
// A new empty file named like ".notes.exe.Ab12Cd" beside `target`, with the
// target's mode, or a new file's (an executable one's: 0777 less the umask,
// even over an old file); `temporary` names it for the calls below.
// When the target is a link, the file it points to is the one replaced.
// A target that exists and is no plain file (a device, a pipe) cannot be
// replaced: it is opened for writing as it is and `temporary` is empty.
int DosCreateTemporary(const std::string& target, std::string& temporary, int& handle,
                       bool executable = false);
// The file's bytes on the disk, not only in the host's cache.
int DosFlush(int handle);
int DosSetLength(int handle, int64_t length);
// `from` takes the place of `to`, which stays as it was until then.
int DosRename(const std::string& from, const std::string& to);
// Until it is called again with "", a signal that ends the program (SIGINT,
// SIGTERM, SIGHUP and the like) removes `temporary` first; the program
// then ends by that signal as it would have.
void DosDeleteOnSignal(const std::string& temporary);
