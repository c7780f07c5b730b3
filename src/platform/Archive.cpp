#include "platform/Archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace orv {

namespace {

constexpr zip_uint64_t kMaxEntryBytes = 64ull << 20;

// Every entry gets the same time stamp (2000-01-01 00:00) so that the same
// entries always give the same bytes, whatever the clock or time zone.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return a[i] == '\0' && i == b.size();
}

std::string ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}

// An entry being read: found (exact name first, then ignoring letter case),
// its size checked, opened. Returns "" or a message.
std::string OpenEntry(zip_t* z, const std::string& path, const std::string& name, zip_file_t*& f, size_t& size) {
  zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
  if (idx < 0) {
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && idx < 0; ++i) {
      const char* en = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
      if (en && EqualNoCase(en, name)) idx = i;
    }
  }
  if (idx < 0) return path + ": no entry " + name;
  const zip_uint64_t index = static_cast<zip_uint64_t>(idx);

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return path + ": cannot read the size of entry " + name;
  if (st.size > kMaxEntryBytes)
    return path + ": entry " + name + " is too large (" + std::to_string(st.size) + " bytes)";

  f = zip_fopen_index(z, index, 0);
  if (!f) return path + ": cannot open entry " + name + " (" + zip_strerror(z) + ")";
  size = static_cast<size_t>(st.size);
  return "";
}

// Reads up to n bytes of f into p; the count read (less only at a failure).
size_t ReadUpTo(zip_file_t* f, uint8_t* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    zip_int64_t r = zip_fread(f, p + got, n - got);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

// After got of the entry's size bytes: "" when they are all there and the
// entry ends with them, its CRC right; otherwise the message. Closes f.
std::string CloseEntry(zip_file_t* f, size_t got, size_t size, const std::string& path, const std::string& name) {
  std::string msg;
  if (got != size) {
    msg = path + ": entry " + name + " is damaged (" + zip_file_strerror(f) + ")";
  } else {
    // Reading on to the end makes libzip check the entry's CRC.
    uint8_t extra;
    if (zip_fread(f, &extra, 1) != 0) msg = path + ": entry " + name + " is damaged (" + zip_file_strerror(f) + ")";
  }
  zip_fclose(f);
  return msg;
}

// Reads entry name of z (the archive at path) into out; "" or a message.
std::string ReadEntry(zip_t* z, const std::string& path, const std::string& name, std::vector<uint8_t>& out) {
  zip_file_t* f = nullptr;
  size_t size = 0;
  if (std::string e = OpenEntry(z, path, name, f, size); !e.empty()) return e;
  std::vector<uint8_t> data(size);
  const size_t got = ReadUpTo(f, data.data(), size);
  std::string msg = CloseEntry(f, got, size, path, name);
  if (msg.empty()) out = std::move(data);
  return msg;
}

// Pieces of an inflated picture small enough to stay in the cache.
constexpr size_t kPiece = 256 * 1024;

// From this many bytes on, a picture read by a worker has its rows converted
// on a helper thread while the next pieces inflate: claiming the storage of a
// large picture, page by page, costs about a quarter of its inflating. The
// helper may fall this many pieces behind.
constexpr size_t kHelperBytes = 2u << 20;
constexpr size_t kHelperPiece = 128 * 1024;
constexpr size_t kHelperPieces = 12;

// The rest of a streamed entry after its first piece: fed to stream here, or
// by a helper thread that also claims the picture's storage (Begin) first.
// Returns the bytes read in all and whether the stream has its pixels.
size_t StreamRest(zip_file_t* f, size_t size, std::vector<uint8_t>& first, size_t got, TBmpStream& stream, bool helper,
                  bool& begun) {
  if (!helper) {
    begun = stream.Begin(first.data(), got, size);
    if (!begun) return got;
    stream.Feed(first.data(), got);
    while (got < size) {
      const size_t n = ReadUpTo(f, first.data(), std::min(first.size(), size - got));
      stream.Feed(first.data(), n);
      got += n;
      if (n == 0) break;
    }
    return got;
  }
  struct TPiece {
    std::vector<uint8_t> Bytes;
    size_t N = 0;
  };
  std::mutex m;
  std::condition_variable cv;
  std::deque<TPiece> full;
  std::vector<std::vector<uint8_t>> spare;
  size_t made = 1;
  bool closed = false, ok = false;
  full.push_back({std::move(first), got});
  auto convert = [&] {
    bool started = false;
    for (;;) {
      TPiece p;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return closed || !full.empty(); });
        if (full.empty()) break;
        p = std::move(full.front());
        full.pop_front();
      }
      if (!started) {
        started = true;
        ok = stream.Begin(p.Bytes.data(), p.N, size);
      }
      if (ok) stream.Feed(p.Bytes.data(), p.N);
      {
        std::lock_guard<std::mutex> lock(m);
        spare.push_back(std::move(p.Bytes));
      }
      cv.notify_all();
    }
  };
  std::thread t;
  try {
    t = std::thread(convert);
  } catch (const std::system_error&) {
    first = std::move(full.front().Bytes);
    return StreamRest(f, size, first, got, stream, false, begun);
  }
  while (got < size) {
    std::vector<uint8_t> buf;
    bool fresh = false;
    {
      std::lock_guard<std::mutex> lock(m);
      if (spare.empty() && made < kHelperPieces) {
        fresh = true;
        ++made;
      }
    }
    if (fresh) {
      try {
        buf.resize(kHelperPiece);
      } catch (const std::bad_alloc&) {
        std::lock_guard<std::mutex> lock(m);
        fresh = false;  // the pieces in use come back
        --made;
      }
    }
    if (!fresh) {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return !spare.empty(); });
      buf = std::move(spare.back());
      spare.pop_back();
    }
    const size_t n = ReadUpTo(f, buf.data(), std::min(buf.size(), size - got));
    got += n;
    {
      std::lock_guard<std::mutex> lock(m);
      full.push_back({std::move(buf), n});
    }
    cv.notify_all();
    if (n == 0) break;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    closed = true;
  }
  cv.notify_all();
  t.join();
  begun = ok;
  return got;
}

// Reads entry name as a picture. A plain 24-bit bitmap is converted piece by
// piece as it is inflated and lands in picture (decoded true); any other
// file is left whole in bytes for LoadBMPFromMemory. Returns "" or the
// message of the read, which comes before any of the bitmap.
std::string ReadPictureEntry(zip_t* z, const std::string& path, const std::string& name, TDDDDSurface& picture,
                             std::vector<uint8_t>& bytes, bool& decoded, bool helper) {
  decoded = false;
  zip_file_t* f = nullptr;
  size_t size = 0;
  if (std::string e = OpenEntry(z, path, name, f, size); !e.empty()) return e;
  helper = helper && size >= kHelperBytes;
  std::vector<uint8_t> piece(std::min(size, helper ? kHelperPiece : kPiece));
  size_t got = ReadUpTo(f, piece.data(), piece.size());
  TBmpStream stream;
  if (got == piece.size() && TBmpStream::Takes(piece.data(), got, size)) {
    bool begun = false;
    got = StreamRest(f, size, piece, got, stream, helper, begun);
    std::string msg = CloseEntry(f, got, size, path, name);
    if (msg.empty() && !begun) msg = name + ": out of memory";  // the one way a checked header fails
    if (msg.empty()) {
      const bool hasKey = picture.HasColorKey;
      const uint32_t key = picture.ColorKey;
      stream.Finish(picture);
      picture.HasColorKey = hasKey;
      picture.ColorKey = key;
      decoded = true;
    }
    return msg;
  }
  std::vector<uint8_t> data(size);
  std::copy(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got), data.begin());
  if (got == piece.size()) got += ReadUpTo(f, data.data() + got, size - got);
  std::string msg = CloseEntry(f, got, size, path, name);
  if (msg.empty()) bytes = std::move(data);
  return msg;
}

}  // namespace

TArchive::~TArchive() { Close(); }

void TArchive::Close() {
  Prefetch_.reset();
  if (Zip_) zip_discard(Z(Zip_));
  Zip_ = nullptr;
  Path_.clear();
}

std::string TArchive::Open(const std::string& path) {
  Close();
  // libzip takes an empty file for an empty archive; here it is a broken one.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    return path + ": cannot open the archive (the file is empty)";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) return path + ": cannot open the archive (" + ZipErrorText(err) + ")";
  Zip_ = z;
  Path_ = path;
  return "";
}

std::vector<std::string> TArchive::Names() const {
  std::vector<std::string> names;
  if (!Zip_) return names;
  zip_int64_t n = zip_get_num_entries(Z(Zip_), 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(Z(Zip_), static_cast<zip_uint64_t>(i), 0)) names.push_back(name);
  return names;
}

std::string TArchive::Read(const std::string& name, std::vector<uint8_t>& out) const {
  if (!Zip_) return "no archive open: cannot read " + name;
  return ReadEntry(Z(Zip_), Path_, name, out);
}

// Pictures being read ahead. Workers take them in the order asked for, so
// the first ones wanted are the first done.
struct TArchive::TPrefetch {
  enum class TState { Waiting, Reading, Done, Taken };
  struct TItem {
    std::string Name, Error;
    std::vector<uint8_t> Data;  // bytes left for SDL's loader on the asking thread
    TDDDDSurface Picture;
    bool Decoded = false;
    TState State = TState::Waiting;
  };
  std::vector<TItem> Items;
  std::mutex M;
  std::condition_variable Done;
  bool Stop = false;
  std::vector<std::thread> Workers;

  void Work(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return;  // ReadPicture reads what no worker took
    for (;;) {
      TItem* item = nullptr;
      {
        std::lock_guard<std::mutex> lock(M);
        for (TItem& i : Items)
          if (!Stop && i.State == TState::Waiting) {
            i.State = TState::Reading;
            item = &i;
            break;
          }
      }
      if (!item) break;
      // Only this worker touches the item until it is marked done.
      item->Error = ReadPictureEntry(z, path, item->Name, item->Picture, item->Data, item->Decoded, true);
      if (item->Error.empty() && !item->Decoded &&
          TDDDDSurface::LoadsWithoutSdl(item->Data.data(), item->Data.size())) {
        item->Error = item->Picture.LoadBMPFromMemory(item->Data.data(), item->Data.size(), item->Name);
        item->Decoded = true;
        std::vector<uint8_t>().swap(item->Data);
      }
      {
        std::lock_guard<std::mutex> lock(M);
        item->State = TState::Done;
      }
      Done.notify_all();
    }
    zip_discard(z);
  }

  ~TPrefetch() {
    {
      std::lock_guard<std::mutex> lock(M);
      Stop = true;
    }
    for (std::thread& t : Workers) t.join();
  }
};

TArchive::TArchive() = default;

void TArchive::Prefetch(const std::vector<std::string>& names) {
  Prefetch_.reset();
  if (!Zip_ || names.empty()) return;
  auto p = std::make_unique<TPrefetch>();
  p->Items.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) p->Items[i].Name = names[i];
  const size_t threads = std::min<size_t>(names.size(), std::max(1u, std::thread::hardware_concurrency()));
  TPrefetch* raw = p.get();
  const std::string path = Path_;
  for (size_t i = 0; i < threads; ++i) {
    try {
      p->Workers.emplace_back([raw, path] { raw->Work(path); });
    } catch (const std::system_error&) {
      break;  // fewer workers; ReadPicture takes up the rest
    }
  }
  Prefetch_ = std::move(p);
}

std::string TArchive::ReadPicture(const std::string& name, TDDDDSurface& picture) const {
  if (!Zip_) return "no archive open: cannot read " + name;
  std::vector<uint8_t> bytes;
  bool haveBytes = false;
  if (Prefetch_) {
    TPrefetch& p = *Prefetch_;
    std::unique_lock<std::mutex> lock(p.M);
    for (TPrefetch::TItem& i : p.Items) {
      if (i.Name != name || i.State == TPrefetch::TState::Taken) continue;
      if (i.State != TPrefetch::TState::Waiting) {
        p.Done.wait(lock, [&] { return i.State == TPrefetch::TState::Done; });
        if (!i.Error.empty()) {
          i.State = TPrefetch::TState::Taken;
          return std::move(i.Error);
        }
        if (i.Decoded) {
          // The picture's pixels, the surface's own key.
          const bool hasKey = picture.HasColorKey;
          const uint32_t key = picture.ColorKey;
          picture = std::move(i.Picture);
          picture.HasColorKey = hasKey;
          picture.ColorKey = key;
          i.State = TPrefetch::TState::Taken;
          return "";
        }
        bytes = std::move(i.Data);
        haveBytes = true;
      }
      i.State = TPrefetch::TState::Taken;  // a waiting one is read here, no worker takes it now
      break;
    }
  }
  if (!haveBytes) {
    bool decoded = false;
    if (std::string e = ReadPictureEntry(Z(Zip_), Path_, name, picture, bytes, decoded, false); !e.empty() || decoded)
      return e;
  }
  return picture.LoadBMPFromMemory(bytes.data(), bytes.size(), name);
}

std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
  if (entries.empty()) {
    // libzip writes no file for an empty archive; an empty ZIP is just its
    // end-of-central-directory record.
    static const uint8_t kEmptyZip[22] = {0x50, 0x4B, 0x05, 0x06};
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path + ": cannot create the archive";
    bool ok = std::fwrite(kEmptyZip, 1, sizeof kEmptyZip, f) == sizeof kEmptyZip;
    ok = std::fclose(f) == 0 && ok;
    return ok ? "" : path + ": cannot write the archive";
  }

  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return path + ": cannot create the archive (" + ZipErrorText(err) + ")";
  auto fail = [&](const std::string& what) {
    std::string m = path + ": " + what + " (" + zip_strerror(z) + ")";
    zip_discard(z);
    return m;
  };
  for (const auto& [name, data] : entries) {
    // The buffers outlive zip_close, which is when libzip reads them.
    zip_source_t* src = zip_source_buffer(z, data.empty() ? nullptr : data.data(), data.size(), 0);
    if (!src) return fail("cannot add entry " + name);
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(src);
      return fail("cannot add entry " + name);
    }
    const zip_uint64_t i = static_cast<zip_uint64_t>(idx);
    if (zip_set_file_compression(z, i, data.empty() ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(z, i, kDosTime, kDosDate, 0) != 0)
      return fail("cannot set up entry " + name);
  }
  if (zip_close(z) != 0) return fail("cannot write the archive");
  return "";
}

}  // namespace orv
