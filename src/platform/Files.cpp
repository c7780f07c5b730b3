#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Language.h"

namespace orv {

namespace {

constexpr uint64_t kMaxFileBytes = 256ull << 20;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool PathExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Entry names of a folder ("." and ".." left out), sorted so that every
// choice made from them is the same on every run and file system.
std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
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

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::string ResolvePath(const std::string& dir, const std::string& relative) {
  std::string path = dir;
  bool searching = true;  // once a component is missing, nothing below it can exist
  size_t i = 0;
  while (i <= relative.size()) {
    size_t j = relative.find_first_of("/\\", i);
    if (j == std::string::npos) j = relative.size();
    std::string comp = relative.substr(i, j - i);
    i = j + 1;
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
    if (WildMatch(pattern.c_str(), n.c_str()) && FileExists(Join(dir.empty() ? "." : dir, n))) out.push_back(n);
  return out;  // already in byte order
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  struct stat st;
  if (::fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return false;
  std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
  size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f.get());
  if (got != data.size()) return false;
  // A file that grew while being read is taken as it was when opened.
  out = std::move(data);
  return true;
}

bool WriteFileBytes(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

namespace {

std::string Failed(const std::string& path, int err) {
  return TrF("%s に書き込めません（%s）", path, std::strerror(err));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The temporary beside path, open for writing. A temporary left by a write
// that was cut off is taken over; its ".tmp" ending keeps it out of every
// listing the game makes ("snap*.bmp", "*.apm", the replays).
int CreateTemp(const std::string& path, std::string& tmp, int& err) {
  tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno;
    tmp.clear();
  }
  return fd;
}

// The rename itself reaches the disk only with the folder's entry.
void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// fsync, close and rename; on any failure the temporary goes.
std::string Finish(int fd, const std::string& tmp, const std::string& path, int err) {
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return Failed(path, err);
  }
  SyncFolder(path);
  return {};
}

}  // namespace

std::string WriteFileWhole(const std::string& path, const std::string& bytes) {
  std::string tmp;
  int err = 0;
  const int fd = CreateTemp(path, tmp, err);
  if (fd < 0) return Failed(path, err);
  for (size_t done = 0; done < bytes.size() && err == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      err = errno;
    else if (n == 0)
      err = EIO;
  }
  return Finish(fd, tmp, path, err);
}

std::string ReserveTempFile(const std::string& path, std::string& tmp) {
  int err = 0;
  const int fd = CreateTemp(path, tmp, err);
  if (fd < 0) return Failed(path, err);
  ::close(fd);
  return {};
}

std::string CommitTempFile(const std::string& tmp, const std::string& path) {
  const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return Failed(path, err);
  }
  return Finish(fd, tmp, path, 0);
}

std::string MakeFolders(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (DirectoryExists(dir)) return {};
  return TrF("フォルダ %s を作れません（%s）", dir, ec ? ec.message() : std::string(std::strerror(ENOTDIR)));
}

bool FolderWritable(const std::string& dir) {
  const std::string probe = Join(dir.empty() ? "." : dir, ".orvanta-write-test-" + std::to_string(::getpid()));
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

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return false;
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
  lines = std::move(result);
  return true;
}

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
