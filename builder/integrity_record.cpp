/*
 * Appends the integrity record: a head naming the builder's version, then the SHA-256 sum that the
 * trailing digest finishes with that head.
 */
#include "integrity_record.h"

#include "build_failure.h"
#include "file_io.h"
#include "help_and_version.h"
#include "platform/dos_files.h"
#include "program_layout.h"

void AppendIntegrityRecord(int output, const std::string& outputName, TrailingDigest& digest) {
  const std::string head = EncodeIntegrityHead(VirdVersion());
  int64_t end = 0;
  // Seeks to the file's end first, so the record lands after every written byte.
  int error = FileLength(output, end);
  if (!error) error = DosSeek(output, end);
  if (error) FileFailure("cannot write", outputName, error);
  Sha256Digest sum{};
  if ((error = FinishDigest(digest, head, sum))) FileFailure("cannot read back", outputName, error);
  if ((error = WriteAll(output, head + std::string(sum.begin(), sum.end())))) FileFailure("cannot write", outputName, error);
}
