#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/FileReports.h"

namespace orv {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// True for folders as well as files, which path lookup needs for the middle components. stat
// follows links, so a dangling link counts as missing.
bool PathExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Entry names of a folder ("." and ".." left out), sorted so that every
// choice made from them is the same on every run and file system.
std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  // A folder that is missing or can't be opened yields an empty list, the same as an empty one.
  if (!d) return names;
  while (dirent* e = ::readdir(d.get())) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// '*' matches any run of characters, '?' exactly one; letters ignore ASCII case.
bool WildMatch(const char* p, const char* s) {
  // On a mismatch the latest '*' takes one more character and matching resumes behind it; earlier
  // stars never need revisiting. With "*.b" and "a.a.b", the first '.' matches but 'b' fails on
  // 'a', so the star grows until it covers "a.a" and ".b" fits the end.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && LowerAscii(*p) == LowerAscii(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

// A name in dir; an empty dir is the working folder.
std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

// Walks relative one component at a time, swapping in the on-disk spelling where only the case
// differs. If "wav" exists under /g and holds "Bomb.wav", "WAV\bomb.wav" gives "/g/wav/Bomb.wav".
// Components that aren't found are kept as typed, so the result is still usable for creating a
// file or naming it in a report.
std::string ResolvePath(const std::string& dir, const std::string& relative) {
  std::string path = dir;
  bool searching = true;  // once a component is missing, nothing below it can exist
  size_t i = 0;
  while (i <= relative.size()) {
    size_t j = relative.find_first_of("/\\", i);
    if (j == std::string::npos) j = relative.size();
    std::string comp = relative.substr(i, j - i);
    i = j + 1;
    // Doubled, leading and trailing separators give empty components, which add nothing to the
    // path.
    if (comp.empty()) continue;
    std::string exact = Join(path, comp);
    if (searching && !PathExists(exact)) {
      std::string found;
      for (const std::string& n : DirEntries(path))
        if (EqualNoCase(n, comp)) {
          found = n;
          break;
        }
      if (found.empty()) {
        searching = false;
      } else {
        exact = Join(path, found);
      }
    }
    path = std::move(exact);
  }
  return path;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> out;
  for (const std::string& n : DirEntries(dir))
    if (WildMatch(pattern.c_str(), n.c_str()) && FileExists(Join(dir, n))) out.push_back(n);
  return out;  // already in byte order
}

int OpenRegularFile(const std::string& path, std::string& why, TReadInfo* info) {
  why.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (info) info->Missing = err == ENOENT;
    why = SystemReason(err);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = SystemReason(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? ReasonFolder() : ReasonNotAFile();
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag goes so that none
  // of them can end early with EAGAIN.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (info) info->Size = static_cast<uint64_t>(st.st_size);
  return fd;
}

namespace {

// Reads at most maxBytes from the start of a regular file; with whole, a
// larger file is refused unread instead. "" or the reason.
std::string ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes, TReadInfo* info,
                            bool whole) {
  TReadInfo local;
  if (!info) info = &local;
  *info = {};
  std::string why;
  const int fd = OpenRegularFile(path, why, info);
  if (fd < 0) return why;
  if (whole && info->Size > maxBytes) {
    ::close(fd);
    return ReasonTooLarge(maxBytes);
  }
  const uint64_t want = std::min(info->Size, maxBytes);
  info->Cut = info->Size > maxBytes;
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<size_t>(want));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return SystemReason(ENOMEM);
  }
  size_t got = 0;
  int err = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0) {
      break;  // shrank while being read
    } else if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  ::close(fd);
  if (err != 0) return SystemReason(err);
  // A file that grew while being read is taken as it was when opened; one
  // that shrank, as far as it goes.
  data.resize(got);
  out = std::move(data);
  return {};
}

}  // namespace

std::string ReadFileStart(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes, TReadInfo* info) {
  return ReadRegularFile(path, out, maxBytes, info, false);
}

std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes, TReadInfo* info) {
  return ReadRegularFile(path, out, maxBytes, info, true);
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) { return ReadWholeFile(path, out).empty(); }

// Overwrites the target in place, so a failure midway leaves it truncated; WriteFileWhole keeps
// the old content until the new is complete.
bool WriteFileBytes(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose flushes buffered data and can be the first to notice a full disk. It stands before &&
  // so that it runs even after a failed write.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

// ---- the calls of a write ----

int TFileCalls::Open(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode_t(mode)); }
long TFileCalls::Write(int fd, const void* data, size_t size) { return long(::write(fd, data, size)); }
int TFileCalls::Fsync(int fd) { return ::fsync(fd); }
int TFileCalls::Close(int fd) { return ::close(fd); }
int TFileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int TFileCalls::Link(const char* from, const char* to) { return ::link(from, to); }
int TFileCalls::Unlink(const char* path) { return ::unlink(path); }

namespace {

TFileCalls& SystemCalls() {
  static TFileCalls calls;
  return calls;
}

std::atomic<TFileCalls*>& CallsInUse() {
  static std::atomic<TFileCalls*> in{&SystemCalls()};
  return in;
}

}  // namespace

TFileCalls& FileCalls() { return *CallsInUse().load(); }

TFileCallsScope::TFileCallsScope(TFileCalls& calls) : Previous_(CallsInUse().exchange(&calls)) {}
TFileCallsScope::~TFileCallsScope() { CallsInUse().store(Previous_); }

namespace {

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary beside path, of a name no other writer uses, created for this
// write alone and locked while it is written (which tells a live write from
// one that was cut off). The descriptor, or -1 with errno's value in err.
int CreateTemp(const std::string& path, std::string& tmp, int& err) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
    const int fd = FileCalls().Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    err = errno;
    // Taken by anything at all (a file, a folder, a link): the next name.
    if (err != EEXIST) break;
  }
  tmp.clear();
  return -1;
}

int WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const long n = FileCalls().Write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      return errno;
    else if (n == 0)
      return EIO;
  }
  return 0;
}

// The rename itself reaches the disk only with the folder's entry.
void SyncFolder(const std::string& path) {
  const int fd = FileCalls().Open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  FileCalls().Fsync(fd);
  FileCalls().Close(fd);
}

// Writes bytes into a new temporary beside path, flushed to the disk and
// closed; "" and its name in tmp, or the reason (the temporary gone).
std::string WriteTemp(const std::string& path, const std::string& bytes, std::string& tmp) {
  int err = 0;
  const int fd = CreateTemp(path, tmp, err);
  if (fd < 0) return SystemReason(err);
  err = WriteAll(fd, bytes);
  if (err == 0 && FileCalls().Fsync(fd) != 0) err = errno;
  if (FileCalls().Close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return {};
  FileCalls().Unlink(tmp.c_str());
  return SystemReason(err);
}

}  // namespace

std::string WriteFileWhole(const std::string& path, const std::string& bytes) {
  std::string tmp;
  if (std::string why = WriteTemp(path, bytes, tmp); !why.empty()) return WriteFailure(path, why);
  if (FileCalls().Rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    FileCalls().Unlink(tmp.c_str());
    return WriteFailure(path, SystemReason(err));
  }
  SyncFolder(path);
  return {};
}

std::string WriteNewFile(const std::function<std::string(int)>& nameAt, int count, const std::string& bytes,
                         std::string& taken) {
  taken.clear();
  if (count < 1) return {};
  // Most names are taken already: the first free one is looked for before
  // anything is written.
  int n = 0;
  while (n < count && ::access(nameAt(n).c_str(), F_OK) == 0) ++n;
  const std::string first = nameAt(0), last = nameAt(count - 1);
  if (n >= count) return WriteFailure(FolderOf(first), ReasonFolderFull(NameOf(first), NameOf(last)));
  std::string tmp;
  if (std::string why = WriteTemp(nameAt(n), bytes, tmp); !why.empty()) return WriteFailure(nameAt(n), why);
  // A link puts the file in place only under a name that is free at that
  // moment: another game taking the same name meanwhile keeps its file.
  std::string result;
  for (;; ++n) {
    if (n >= count) {
      result = WriteFailure(FolderOf(first), ReasonFolderFull(NameOf(first), NameOf(last)));
      break;
    }
    const std::string name = nameAt(n);
    if (FileCalls().Link(tmp.c_str(), name.c_str()) == 0) {
      taken = name;
      break;
    }
    const int err = errno;
    if (err != EEXIST) {
      result = WriteFailure(name, SystemReason(err));
      break;
    }
  }
  FileCalls().Unlink(tmp.c_str());
  if (result.empty()) SyncFolder(taken);
  return result;
}

bool IsGameTemporary(const std::string& name) {
  const std::string lower = [&] {
    std::string l = name;
    for (char& c : l) c = LowerAscii(c);
    return l;
  }();
  if (lower.size() < 5 || lower.compare(lower.size() - 4, 4, ".tmp") != 0) return false;
  std::string base = lower.substr(0, lower.size() - 4);
  // "NAME.PID-N" of these writers; "NAME" alone of older versions.
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) {
    const std::string tail = base.substr(dot + 1);
    const size_t dash = tail.find('-');
    auto digits = [](const std::string& t) {
      return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1)))
      base = base.substr(0, dot);
  }
  return base == "options.orv" || base == "pilot.orv" || WildMatch("*.orvrep", base.c_str()) ||
         WildMatch("snap*.bmp", base.c_str());
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& dir, int64_t now, int64_t minAge) {
  std::vector<std::string> removed;
  for (const std::string& name : DirEntries(dir)) {
    if (!IsGameTemporary(name)) continue;
    const std::string path = Join(dir, name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat st;
    // A write still going holds its lock; a temporary only just made may not
    // have it yet, so a fresh one is left alone too.
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - int64_t(st.st_mtime) >= minAge &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale && ::unlink(path.c_str()) == 0) removed.push_back(name);
    ::close(fd);
  }
  return removed;
}

TRecordLock::TRecordLock(const std::string& dir) {
  const std::string path = Join(dir, kRecordLockName);
  Fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (Fd_ < 0) return;
  struct stat st;
  if (::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(Fd_);
    Fd_ = -1;
    return;
  }
  while (::flock(Fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A file system without locks: go on unlocked, as the game did before.
    ::close(Fd_);
    Fd_ = -1;
    return;
  }
}

TRecordLock::~TRecordLock() {
  if (Fd_ >= 0) ::close(Fd_);  // closing lets the lock go
}

bool TFolderPresence::Join(const std::string& dir) {
  if (Fd_ >= 0) ::close(Fd_);
  Fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd_ < 0) return false;
  // Alone when no other game holds its mark: an exclusive lock is granted.
  // Then every game holds it shared, which keeps the next one from getting
  // it exclusively.
  if (::flock(Fd_, LOCK_EX | LOCK_NB) == 0) {
    ::flock(Fd_, LOCK_SH | LOCK_NB);
    return false;
  }
  const bool other = errno == EWOULDBLOCK;
  ::flock(Fd_, LOCK_SH | LOCK_NB);
  return other;
}

TFolderPresence::~TFolderPresence() {
  if (Fd_ >= 0) ::close(Fd_);
}

std::string MakeFolders(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (DirectoryExists(dir)) return {};
  return FolderFailure(dir, SystemReason(ec ? ec.value() : ENOTDIR));
}

bool FolderWritable(const std::string& dir) {
  const std::string probe = Join(dir, ".orvanta-write-test-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return ::unlink(probe.c_str()) == 0;
}

TWriteEnv WriteEnvFromProcess() {
  TWriteEnv env;
  if (const char* x = std::getenv("XDG_DATA_HOME")) env.XdgDataHome = x;
  if (const char* h = std::getenv("HOME")) env.Home = h;
  return env;
}

// Relative environment values are skipped. A Home of "/home/u/" gives
// "/home/u/.local/share/orvanta/", and a base of "/" doesn't produce a double slash.
std::string ChooseWriteDir(const std::string& programDir, bool writable, const TWriteEnv& env) {
  if (writable) return programDir;
  auto under = [](std::string base, const char* rest) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? std::string() : base) + rest;
  };
  if (!env.XdgDataHome.empty() && env.XdgDataHome[0] == '/') return under(env.XdgDataHome, "/orvanta/");
  if (!env.Home.empty() && env.Home[0] == '/') return under(env.Home, "/.local/share/orvanta/");
  return programDir;
}

namespace {

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> result;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      result.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') result.push_back(std::move(cur));
  return result;
}

}  // namespace

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  lines = SplitLines(bytes);
  return true;
}

// The standard reflected CRC-32, one table lookup per byte. "123456789" gives 0xCBF43926 and empty
// input gives 0.
uint32_t Crc32(const std::string& bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace orv
