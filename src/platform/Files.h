// File names as the game writes them ("bmp\Sk_Sea.bmp") resolved in a folder,
// ignoring letter case where the exact name is missing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

// Joins dir (with or without a trailing separator) and a relative path whose
// separators may be backslashes; each component missing under its exact name
// is looked up ignoring ASCII letter case. The result may name no file.
std::string ResolvePath(const std::string& dir, const std::string& relative);
bool FileExists(const std::string& path);
// CRC-32 (the ZIP polynomial) of bytes: the check line of the files the game writes.
uint32_t Crc32(const std::string& bytes);
bool DirectoryExists(const std::string& path);
// File names (not paths) in dir matching a pattern with '*' and '?', ignoring
// letter case, sorted by name.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
// Most bytes any file of the game is read with.
constexpr uint64_t kMaxFileBytes = 256ull << 20;

// What a read found besides the bytes.
struct TReadInfo {
  bool Missing = false;  // nothing of that name (or a folder above it is missing)
  bool Cut = false;      // the file holds more than was asked for; the first bytes were read
  uint64_t Size = 0;     // the file's size
};

// Opens path for reading only when it names a regular file. The open itself
// does not wait (a FIFO would hold it until a writer comes) and the type is
// checked on what was opened, so nothing can be swapped in between. The
// descriptor, or -1 with the reason (in the game's language) in why.
int OpenRegularFile(const std::string& path, std::string& why, TReadInfo* info = nullptr);
// Reads a regular file whole; "" or the reason. A file larger than maxBytes
// is refused unread.
std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes = kMaxFileBytes,
                          TReadInfo* info = nullptr);
// Reads at most maxBytes from the start of a regular file (info->Cut tells
// that there was more); "" or the reason.
std::string ReadFileStart(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes,
                          TReadInfo* info = nullptr);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// Writes in place: for scratch copies only; the game's own files go through
// WriteFileWhole.
bool WriteFileBytes(const std::string& path, const void* data, size_t size);

// The system calls of a write (the folder's flush included), one place for
// each, so that a test can see the steps in their order and make any of them
// fail. Each returns what the system call returns and sets errno.
class TFileCalls {
 public:
  virtual ~TFileCalls() = default;
  virtual int Open(const char* path, int flags, unsigned mode);
  virtual long Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);
};
// The calls in use: the system's, unless a test has put others in.
TFileCalls& FileCalls();
// Puts calls in for as long as it lives (tests).
class TFileCallsScope {
 public:
  explicit TFileCallsScope(TFileCalls& calls);
  ~TFileCallsScope();
  TFileCallsScope(const TFileCallsScope&) = delete;
  TFileCallsScope& operator=(const TFileCallsScope&) = delete;

 private:
  TFileCalls* Previous_;
};

// The one writer of the files the game keeps: bytes go to a temporary of a
// name of its own beside path ("NAME.PID-N.tmp", created exclusively, so two
// games never write into one temporary and nothing put there in advance is
// followed), are flushed to the disk and renamed over path, so path holds
// either its old bytes or all the new ones. On failure the temporary is
// removed and the reason, naming path, is returned; "" when written.
std::string WriteFileWhole(const std::string& path, const std::string& bytes);
// Writes a file that replaces nothing: under the first of nameAt(0) ..
// nameAt(count - 1) that names nothing when the file is put in place (its
// name in taken). "" or the reason; when every name is taken, the folder is
// full.
std::string WriteNewFile(const std::function<std::string(int)>& nameAt, int count, const std::string& bytes,
                         std::string& taken);
// Whether name is a temporary of these writers (or of older versions of the
// game, which used "NAME.tmp") for one of the files the game keeps.
bool IsGameTemporary(const std::string& name);
// Removes the temporaries in dir left by writes that were cut off (a killed
// or crashed game): those no writer holds and that were last changed at
// least minAge seconds before now (seconds since 1970). Returns their names.
std::vector<std::string> RemoveStaleTemporaries(const std::string& dir, int64_t now, int64_t minAge = 60);

// The lock of the records that are read, changed and written back (the
// options, the pilot's record): an flock on ".orvanta.lock" in dir, held while
// the object lives. Another game in the same folder waits for it, so each
// re-reads what the other wrote before changing it. Without a lock file (a
// folder that cannot be written) nothing is held; the write then fails and
// says so.
class TRecordLock {
 public:
  explicit TRecordLock(const std::string& dir);
  ~TRecordLock();
  TRecordLock(const TRecordLock&) = delete;
  TRecordLock& operator=(const TRecordLock&) = delete;
  bool Held() const { return Fd_ >= 0; }

 private:
  int Fd_ = -1;
};
constexpr const char* kRecordLockName = ".orvanta.lock";

// A running game's mark on its folder (a shared flock on the folder itself),
// held while the object lives; Join tells whether another game already
// holds one there.
class TFolderPresence {
 public:
  TFolderPresence() = default;
  ~TFolderPresence();
  TFolderPresence(const TFolderPresence&) = delete;
  TFolderPresence& operator=(const TFolderPresence&) = delete;
  // True when another game runs in dir. A folder that is missing or cannot be
  // locked tells nothing (false).
  bool Join(const std::string& dir);

 private:
  int Fd_ = -1;
};

// Makes dir and any missing folder above it; "" or the reason.
std::string MakeFolders(const std::string& dir);
// Whether a file can be made in dir: tried by making and removing one, since
// permission bits alone do not tell (read-only mounts, root, ACLs).
bool FolderWritable(const std::string& dir);

// Where the game keeps what it writes. A writable program folder keeps
// everything beside the program, as a portable game does; otherwise the
// player's data folder: $XDG_DATA_HOME/orvanta/ when that is an absolute path
// (relative ones are ignored, as the XDG rules say), else
// $HOME/.local/share/orvanta/. Unset variables are empty. With neither, the
// program folder is kept (its writes then fail and are reported).
struct TWriteEnv {
  std::string XdgDataHome;
  std::string Home;
};
TWriteEnv WriteEnvFromProcess();
// programDir and the result end in a separator.
std::string ChooseWriteDir(const std::string& programDir, bool writable, const TWriteEnv& env);
// Lines of a text file without line ends (CR LF, LF or CR).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace orv
