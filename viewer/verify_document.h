#pragma once

// Alt-V: hashes the program file and says on the status row whether it is
// still as the builder made it. Esc stops it.
void VerifyDocument();
