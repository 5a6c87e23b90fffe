#pragma once
// The record count of an EDF or BDF file against its length, read from the header. A
// recorder that stopped unexpectedly leaves the count at -1 or its last record cut
// short, though every record before it is whole and readable.
#include <string>

#include "common/file_io.h"

namespace velqor {

struct EdfRecordCount {
  long long declared = 0;     // the header's count; -1 when the recorder never wrote it
  long long whole = 0;        // the whole records the file's length holds
  long long headerBytes = 0;
  long long recordBytes = 0;
  long long fileBytes = 0;

  bool Agrees() const {
    return declared == whole && fileBytes >= headerBytes && (fileBytes - headerBytes) % recordBytes == 0;
  }
  // The records worth reading: the declared ones, or the whole ones when the file holds
  // fewer or the count was never written.
  long long Readable() const { return declared < 0 || declared > whole ? whole : declared; }
  // Bytes after the last readable record: a record cut short, or bytes the count leaves out.
  long long BytesLeftOut() const { return fileBytes - headerBytes - Readable() * recordBytes; }
};

// False with the reason when the file does not begin as an EDF or BDF header whose sizes
// can be read: "not an EDF file: ..." or "its header is damaged: ...".
bool ReadEdfRecordCount(const std::string& path, EdfRecordCount& count, std::string& why);
// The same from the file's first bytes (at least its header) and its length.
bool EdfRecordCountOf(const std::string& start, long long fileBytes, EdfRecordCount& count, std::string& why);

}  // namespace velqor
