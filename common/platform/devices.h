// DOS character devices on Linux. PRN: and LPT1: go to the print spooler
// (lp -o raw) when it is installed; LPTn: is /dev/lp(n-1), COMn: (and AUX:,
// COM1:) /dev/ttyS(n-1), NUL: discards. VIRD_<device> (VIRD_LPT1, …) names
// a file or device path that replaces the mapping.
#pragma once

#include <string>

// A name ending in a colon.
bool IsDeviceName(const std::string& name);
// Opens a device for output. Unknown devices give DosFileNotFound; a device
// that cannot be reached DosNotReady (or the host's reason), within a few
// seconds when it is a pipe without a reader.
int DosOpenDevice(const std::string& name, int& handle);
// Closes a device handle, waiting for the spooler when it took the output:
// a spooler that failed gives DosNotReady.
int DosCloseDevice(int handle);
