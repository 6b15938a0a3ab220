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

// DOS name → host path. `\` and `/` both separate; `C:` is the host root and
// no other drive exists. Existing components are found by exact name, then
// without regard to letter case; a missing last component is taken as typed,
// or in lower case when `creating`. Returns 0, DosInvalidDrive or
// DosPathNotFound (a directory on the way does not exist).
int HostPath(const std::string& dosName, bool creating, std::string& host);

// The handle DOS gives every program for its standard output.
constexpr int DosStandardOutput = 1;

enum class DosAccess { Read, Write, ReadWrite };

// Handles are small non-negative numbers; every call returns a DOS error.
int DosOpen(const std::string& name, DosAccess access, int& handle);
// Truncates an existing file; an executable one gets mode 0777 less the umask.
int DosCreate(const std::string& name, int& handle, bool executable = false);
// Opens for writing at the end, creating a missing file.
int DosOpenAppend(const std::string& name, int& handle);
// got < count only at the end of the file; an error is never an end.
int DosRead(int handle, void* buffer, int32_t count, int32_t& got);
// For tests: the n-th read from now (1: the next one) fails with `error`.
void InjectReadFault(int nth, int error);
int DosWrite(int handle, const void* buffer, int32_t count, int32_t& written);
int DosSeek(int handle, int64_t offset);  // from the file's start
int DosFileSize(int handle, int64_t& size);
int DosClose(int handle);
int DosDelete(const std::string& name);
int DosFileStamp(int handle, std::tm& local);  // last write, local time
// Find-first with the directory attribute: 0 and isDirectory when found.
int DosFindEntry(const std::string& name, bool& isDirectory);
// Whether two host paths name one file.
bool SameHostFile(const std::string& a, const std::string& b);
// The host's current directory in DOS form without drive: "\HOME\ANN" or "\".
std::string DosCurrentDirectory();
