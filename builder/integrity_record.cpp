#include "integrity_record.h"

#include "build_failure.h"
#include "file_io.h"
#include "help_and_version.h"
#include "integrity.h"
#include "platform/dos_files.h"
#include "program_layout.h"

void AppendIntegrityRecord(int output, const std::string& outputName) {
  const std::string head = EncodeIntegrityHead(VirdVersion());
  int64_t end = 0;
  Sha256Digest digest{};
  int error = FileLength(output, end);
  // Read back from the file, so that what is hashed is what was written.
  if (!error) error = DigestOfFile(output, end, head, digest);
  if (error) FileFailure("cannot read back", outputName, error);
  error = DosSeek(output, end);
  if (!error) error = WriteAll(output, head + std::string(digest.begin(), digest.end()));
  if (error) FileFailure("cannot write", outputName, error);
}
