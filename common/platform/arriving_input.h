// Text a program reads while it works: a file named by the host's own path,
// and a pipe read as its writer writes, a piece at a time, while the
// program waits for keys too.
#pragma once

#include <cstdint>
#include <string>

// A file named as the host names it (a Linux path, any bytes), opened to
// read; a directory is refused. A DOS error, with its cause in the host's
// words ("is a directory", "file not found").
int DosOpenHostInput(const std::string& path, int& handle, std::string& cause);
// Whether the host has something at a path: a command-line word from the
// root that names it is a file, not an option word.
bool HostPathExists(const std::string& path);
bool DosHandleIsTerminal(int handle);
// One read of what has arrived, waiting at most waitMs for some (a negative
// wait: as long as it takes). got is 0 when nothing came in time; ended
// when the writer has gone and everything was read.
int DosReadArrived(int handle, void* buffer, int32_t count, int32_t& got, bool& ended, int waitMs);
// Whether a read would find something now (or the writer's end).
bool DosInputWaiting(int handle);
// The next wait for keys also ends when the handle has something to read
// (or its writer goes), so a program can read it and look for keys in one
// wait.
void WakeOnArrival(int handle);
// The backend's side: the handle its next wait watches, -1 for none. The
// watch is taken, so a wait after it is one for keys alone.
int TakeArrivalWatch();
