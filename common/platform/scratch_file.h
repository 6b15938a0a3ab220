// Input that can be read only once, kept where it can be read again.
#pragma once

// Whether the handle is a plain file whose length tells how much it holds,
// so that it may be read by position more than once. A pipe or a device is
// not, nor is a file the host makes up as it is read (/proc), whose length
// says 0.
bool DosHasKnownLength(int handle);
// A new file without a name in the host's temporary directory ($TMPDIR,
// else /tmp), open to read and write; it goes with its handle, however the
// program ends, a signal included. A DOS error number.
int DosCreateScratch(int& handle);
