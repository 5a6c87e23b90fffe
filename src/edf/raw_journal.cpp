/*
 * Keeps a run as an append-only file: a magic, a header record, then block and event records, read
 * back up to the first one that is not whole. Block records carry no counts of their own; their
 * layout follows from the header, which is why Create must come before the Add calls and why the
 * reader parses the header first. The lock belongs to the open descriptor, so closing it also ends
 * the writer's claim. The functions at the top give Windows and POSIX the same interface, with
 * failures reported through errno.
 */
#include "edf/raw_journal.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include "common/instrument.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

#ifdef _WIN32
// Shared for deleting too, as a file is on POSIX: the recovery removes the journal it has
// converted while its lock is still held.
int OpenFile(const fs::path& p, int flags) {
  const bool writes = (flags & (_O_WRONLY | _O_RDWR)) != 0;
  // O_CREAT with O_EXCL becomes CREATE_NEW, which fails on an existing file; O_CREAT alone opens
  // or creates.
  const DWORD create = (flags & _O_CREAT) ? ((flags & _O_EXCL) ? CREATE_NEW : OPEN_ALWAYS) : OPEN_EXISTING;
  const HANDLE file = ::CreateFileW(p.c_str(), writes ? GENERIC_WRITE : GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, create,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // EEXIST has to be told apart from the rest: RawRecorder::Open tries another name only on that
    // code.
    errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
            : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
                                                                              : EACCES;
    return -1;
  }
  // On success the descriptor owns the handle and closing it closes both, so the handle is closed
  // here only on failure. _O_BINARY stops the C runtime from translating line ends inside the
  // binary records.
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), (flags & (_O_WRONLY | _O_APPEND)) | _O_BINARY);
  if (fd < 0) ::CloseHandle(file);
  return fd;
}
int SyncFd(int fd) { return ::_commit(fd); }
// One byte far beyond any journal's end, locked at once or not at all: a Windows lock
// keeps every other handle from the bytes it covers, so the journal's own bytes stay
// readable while a second writer's or a recovery's lock on that byte fails.
int LockFd(int fd) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  OVERLAPPED at{};
  // The two halves make the offset 0x7FFFFFFFFFFFFFFE, or 2^63 - 2.
  at.Offset = 0xFFFFFFFE;
  at.OffsetHigh = 0x7FFFFFFF;
  if (file != INVALID_HANDLE_VALUE &&
      ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return 0;
  errno = EWOULDBLOCK;
  return -1;
}
long long WriteFd(int fd, const char* d, std::size_t n) { return ::_write(fd, d, static_cast<unsigned>(n)); }
int CloseFd(int fd) { return ::_close(fd); }
#else
// Without O_CLOEXEC a started program could inherit the descriptor and keep the lock alive after
// this process has closed its own.
int OpenFile(const fs::path& p, int flags) { return ::open(p.c_str(), flags | O_CLOEXEC, 0644); }
// fsync gives EINVAL for files that do not support syncing; that counts as success.
int SyncFd(int fd) { return ::fsync(fd) != 0 && errno != EINVAL ? -1 : 0; }
// Non-blocking: a journal another writer holds is left alone, never waited for.
int LockFd(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }
long long WriteFd(int fd, const char* d, std::size_t n) { return ::write(fd, d, n); }
int CloseFd(int fd) { return ::close(fd); }
#endif

constexpr char kMagic[8] = {'V', 'Q', 'R', 'A', 'W', 'J', '1', '\n'};
constexpr uint8_t kHeaderRecord = 'H', kBlockRecord = 'B', kEventRecord = 'E', kPlacedEventRecord = 'P';
// Length, type and checksum around each record's payload.
constexpr std::size_t kRecordOverhead = 4 + 1 + 4;

uint32_t Checksum(const char* data, std::size_t size) {  // FNV-1a
  uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ static_cast<uint8_t>(data[i])) * 16777619u;
  return h;
}

// Lowest byte first on every platform: 300 in four bytes is 2C 01 00 00.
void PutUnsigned(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Stores the bit pattern, so a value comes back exactly, without rounding through text.
void PutDouble(std::string& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutUnsigned(out, bits, 8);
}
void PutText(std::string& out, const std::string& s) {
  PutUnsigned(out, s.size(), 4);
  out += s;
}

// Reads the fields back in the order they were put; any shortfall fails the whole.
class Fields {
 public:
  // Keeps only the pointer; the data must outlive this object.
  Fields(const char* data, std::size_t size) : d_(data), size_(size) {}
  // Gives 0 when too few bytes are left, so callers may read a run of fields and check Ok() once
  // at the end.
  uint64_t Unsigned(int bytes) {
    if (!Has(bytes)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(d_[pos_ + i])) << (8 * i);
    pos_ += bytes;
    return v;
  }
  double Double() {
    const uint64_t bits = Unsigned(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string Text() {
    // The length is checked against the bytes left before the string is built, so a damaged length
    // cannot cause a huge allocation.
    const uint64_t n = Unsigned(4);
    if (!Has(n)) return {};
    std::string s(d_ + pos_, n);
    pos_ += n;
    return s;
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == size_; }

 private:
  bool Has(uint64_t n) {
    // Compared by subtraction, as pos_ + n could overflow for a large n. pos_ moves only after
    // this check and so stays within size_. Once false, ok_ stays false.
    if (ok_ && n <= size_ - pos_) return true;
    ok_ = false;
    return false;
  }
  const char* d_;
  std::size_t size_, pos_ = 0;
  bool ok_ = true;
};

// The order and widths here must match ParseHeader field by field.
std::string HeaderPayload(const RawJournalHeader& h) {
  std::string p;
  PutUnsigned(p, static_cast<uint64_t>(h.samplesPerBlock), 4);
  for (int v : {h.year, h.month, h.day, h.hour, h.minute, h.second}) PutUnsigned(p, static_cast<uint64_t>(v), 2);
  PutText(p, h.subject);
  PutText(p, h.equipment);
  PutText(p, h.sessionFile);
  PutUnsigned(p, h.values.size(), 2);
  for (const RawValueSignal& s : h.values) {
    PutText(p, s.label);
    PutText(p, s.unit);
    PutDouble(p, s.physicalMin);
    PutDouble(p, s.physicalMax);
    // Negative limits go through 32-bit two's complement: -1280 is stored as FFFFFB00 and cast
    // back through int32_t on reading.
    PutUnsigned(p, static_cast<uint32_t>(s.digitalMin), 4);
    PutUnsigned(p, static_cast<uint32_t>(s.digitalMax), 4);
  }
  // Last, so that journals written before it read as they did.
  PutUnsigned(p, static_cast<uint64_t>(h.millisecond), 2);
  return p;
}

bool ParseHeader(const char* data, std::size_t size, RawJournalHeader& h) {
  Fields f(data, size);
  h.samplesPerBlock = static_cast<int>(f.Unsigned(4));
  for (int* v : {&h.year, &h.month, &h.day, &h.hour, &h.minute, &h.second}) *v = static_cast<int>(f.Unsigned(2));
  h.subject = f.Text();
  h.equipment = f.Text();
  h.sessionFile = f.Text();
  const uint64_t n = f.Unsigned(2);
  h.values.clear();
  // Stops at the first shortfall; otherwise a damaged count could append up to 65535 empty
  // signals.
  for (uint64_t i = 0; f.Ok() && i < n; ++i) {
    RawValueSignal s;
    s.label = f.Text();
    s.unit = f.Text();
    s.physicalMin = f.Double();
    s.physicalMax = f.Double();
    s.digitalMin = static_cast<int32_t>(static_cast<uint32_t>(f.Unsigned(4)));
    s.digitalMax = static_cast<int32_t>(static_cast<uint32_t>(f.Unsigned(4)));
    h.values.push_back(s);
  }
  h.millisecond = 0;
  // A header that ends before this field is valid and keeps 0. Any field added later must be
  // optional in the same way, since bytes left over make the header invalid.
  if (f.Ok() && !f.AtEnd()) h.millisecond = static_cast<int>(f.Unsigned(2));
  // The limits on samplesPerBlock matter beyond the header: ParseRawJournal computes each block's
  // expected size from it.
  return f.Ok() && f.AtEnd() && h.samplesPerBlock > 0 && h.samplesPerBlock <= 4096 && h.millisecond < 1000;
}

// The record at `pos`: false when it is torn or damaged.
bool NextRecord(const std::string& content, std::size_t& pos, uint8_t& type, const char*& payload, std::size_t& size) {
  // Needs pos <= content.size(). This check also keeps the subtraction in the next size check from
  // wrapping around.
  if (content.size() - pos < kRecordOverhead) return false;
  Fields length(content.data() + pos, 4);
  size = static_cast<std::size_t>(length.Unsigned(4));
  if (size > content.size() - pos - kRecordOverhead) return false;
  const char* typed = content.data() + pos + 4;
  Fields sum(typed + 1 + size, 4);
  // The sum covers the type byte and the payload, not the length.
  if (Checksum(typed, size + 1) != static_cast<uint32_t>(sum.Unsigned(4))) return false;
  type = static_cast<uint8_t>(*typed);
  payload = typed + 1;
  // Moves on only past a whole record. The length counts the payload alone: one of 3 bytes takes 4
  // + 1 + 3 + 4 = 12.
  pos += kRecordOverhead + size;
  return true;
}

}  // namespace

FileResult ReadRawJournal(const fs::path& path, RawJournal& journal) {
  std::string content;
  if (FileResult r = ReadWholeFile(path, content, file_bound::kRawJournal); !r) return r;
  if (!ParseRawJournal(content, journal))
    return FailureWithCode("not a raw EEG journal with a whole header: " + path.u8string(), 0);
  return {};
}

bool ParseRawJournal(const std::string& content, RawJournal& journal) {
  journal = RawJournal{};
  std::size_t pos = sizeof kMagic;
  uint8_t type = 0;
  const char* payload = nullptr;
  std::size_t size = 0;
  // The order of these tests matters: the size test guards memcmp and makes pos valid for
  // NextRecord.
  if (content.size() < sizeof kMagic || std::memcmp(content.data(), kMagic, sizeof kMagic) != 0 ||
      !NextRecord(content, pos, type, payload, size) || type != kHeaderRecord ||
      !ParseHeader(payload, size, journal.header))
    return false;
  const std::size_t samples = instrument::kChannels * static_cast<std::size_t>(journal.header.samplesPerBlock);
  const std::size_t values = journal.header.values.size();
  // From here on damage no longer fails the call: it sets cut, and the records read so far are
  // kept.
  while (pos < content.size()) {
    if (!NextRecord(content, pos, type, payload, size)) {
      journal.cut = true;
      break;
    }
    // With two channels, 128 samples each and three values, a block's payload must be 2 * 128 + 3
    // * 8 = 280 bytes.
    if (type == kBlockRecord && size == samples + 8 * values) {
      RawBlock b;
      b.samples.assign(reinterpret_cast<const uint8_t*>(payload), reinterpret_cast<const uint8_t*>(payload) + samples);
      Fields f(payload + samples, 8 * values);
      for (std::size_t i = 0; i < values; ++i) b.values.push_back(f.Double());
      journal.blocks.push_back(std::move(b));
    } else if (type == kEventRecord) {
      // A plain event's place is implied by its position in the file: the number of blocks already
      // read.
      journal.events.push_back({journal.blocks.size(), std::string(payload, size)});
    } else if (type == kPlacedEventRecord && size >= 8) {
      Fields f(payload, 8);
      // A placed event can only point back: an index of 9 when five blocks have been read becomes
      // 5.
      const uint64_t before = f.Unsigned(8);
      journal.events.push_back({static_cast<std::size_t>(std::min<uint64_t>(before, journal.blocks.size())),
                                std::string(payload + 8, size - 8)});
    } else {
      journal.cut = true;  // a record of another shape: what follows is not trusted
      break;
    }
  }
  return true;
}

RawJournalWriter::~RawJournalWriter() { Close(); }

FileResult RawJournalWriter::Create(const fs::path& path, const RawJournalHeader& header) {
  // Lets a writer be used again; the earlier journal is synced and unlocked first.
  Close();
  errno = 0;
  const int fd = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND);
  if (fd < 0) return FailureWithCode("cannot create " + path.u8string(), errno);
  if (LockFd(fd) != 0) {
    const int code = errno;
    CloseFd(fd);
    return FailureWithCode("cannot lock " + path.u8string(), code);
  }
  // Append needs the descriptor and path, so the state is set before the header is written. A
  // failure from here on returns with the writer still open, until Close or the destructor.
  fd_ = fd;
  path_ = path;
  samplesPerBlock_ = header.samplesPerBlock;
  valueCount_ = header.values.size();
  blocksSinceSync_ = 0;
  const FileResult magic = [&] {
    errno = 0;
    return WriteFd(fd_, kMagic, sizeof kMagic) == static_cast<long long>(sizeof kMagic)
               ? FileResult{}
               : FailureWithCode("cannot write " + path.u8string(), errno ? errno : ENOSPC);
  }();
  FileResult r = magic ? Append(kHeaderRecord, HeaderPayload(header)) : magic;
  if (r) r = Sync();
  // Syncing the file does not make its directory entry durable on POSIX; that takes a sync of the
  // folder.
  if (r) SyncFolder(path.parent_path());
  return r;
}

FileResult RawJournalWriter::AddBlock(const uint8_t* samples, const std::vector<double>& values) {
  // Reads kChannels * samplesPerBlock bytes from samples, so the caller's buffer must hold that
  // many.
  std::string payload(reinterpret_cast<const char*>(samples), instrument::kChannels * static_cast<std::size_t>(samplesPerBlock_));
  // Missing values become 0 and surplus ones are dropped, because the reader treats a block of any
  // other size as damage.
  for (std::size_t i = 0; i < valueCount_; ++i) PutDouble(payload, i < values.size() ? values[i] : 0.0);
  FileResult r = Append(kBlockRecord, payload);
  // The count goes up only for blocks that were written. An error here may come from the sync,
  // with the block already appended.
  if (r && ++blocksSinceSync_ >= kSyncEveryBlocks) r = Sync();
  return r;
}

FileResult RawJournalWriter::AddEvent(const std::string& text) { return Append(kEventRecord, text); }

FileResult RawJournalWriter::AddEventAt(const std::string& text, std::size_t beforeBlock) {
  std::string payload;
  // The index is stored in front of the text, in the eight bytes the reader takes off again.
  PutUnsigned(payload, beforeBlock, 8);
  return Append(kPlacedEventRecord, payload + text);
}

// Lays out length, type, payload and checksum in record_, whose capacity is reused from call to
// call.
FileResult RawJournalWriter::Append(uint8_t type, const std::string& payload) {
  if (fd_ < 0) return FailureWithCode("the journal is not open", 0);
  record_.clear();
  PutUnsigned(record_, payload.size(), 4);
  record_.push_back(static_cast<char>(type));
  record_ += payload;
  // Offset 4 skips the length, so the sum runs over the same bytes that NextRecord checks.
  PutUnsigned(record_, Checksum(record_.data() + 4, payload.size() + 1), 4);
  // One write: a kill leaves the record whole or torn at the end, never interleaved.
  errno = 0;
  const long long n = WriteFd(fd_, record_.data(), record_.size());
  if (n == static_cast<long long>(record_.size())) return {};
  // A short write (a full disk) leaves a torn record, dropped on reading.
  return FailureWithCode("cannot write " + path_.u8string(), n < 0 && errno ? errno : ENOSPC);
}

FileResult RawJournalWriter::Sync() {
  if (fd_ < 0) return {};
  // Any sync restarts the count, so the next automatic one comes a full kSyncEveryBlocks blocks
  // later.
  blocksSinceSync_ = 0;
  errno = 0;
  if (SyncFd(fd_) != 0) return FailureWithCode("cannot sync " + path_.u8string(), errno);
  return {};
}

void RawJournalWriter::Close() {
  if (fd_ < 0) return;
  // A sync error is dropped here; a caller that needs to know calls Sync first.
  SyncFd(fd_);
  CloseFd(fd_);
  fd_ = -1;
}

RawJournalLock::RawJournalLock(const fs::path& path) {
  // Read access is enough for the lock. A path that cannot be opened and a lock held elsewhere
  // both show only as Held() being false.
  const int fd = OpenFile(path, O_RDONLY);
  if (fd < 0) return;
  if (LockFd(fd) != 0) {
    CloseFd(fd);
    return;
  }
  fd_ = fd;
}

RawJournalLock::~RawJournalLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) CloseFd(fd_);
}

}  // namespace velqor
