#include "platform/Archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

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

}  // namespace

TArchive::~TArchive() { Close(); }

void TArchive::Close() {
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
  zip_t* z = Z(Zip_);
  zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
  if (idx < 0) {
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && idx < 0; ++i) {
      const char* en = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
      if (en && EqualNoCase(en, name)) idx = i;
    }
  }
  if (idx < 0) return Path_ + ": no entry " + name;
  const zip_uint64_t index = static_cast<zip_uint64_t>(idx);

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Path_ + ": cannot read the size of entry " + name;
  if (st.size > kMaxEntryBytes)
    return Path_ + ": entry " + name + " is too large (" + std::to_string(st.size) + " bytes)";

  zip_file_t* f = zip_fopen_index(z, index, 0);
  if (!f) return Path_ + ": cannot open entry " + name + " (" + zip_strerror(z) + ")";
  std::vector<uint8_t> data(static_cast<size_t>(st.size));
  std::string msg;
  zip_uint64_t got = 0;
  while (got < st.size) {
    zip_int64_t r = zip_fread(f, data.data() + got, st.size - got);
    if (r <= 0) break;
    got += static_cast<zip_uint64_t>(r);
  }
  if (got != st.size) {
    msg = Path_ + ": entry " + name + " is damaged (" + zip_file_strerror(f) + ")";
  } else {
    // Reading on to the end makes libzip check the entry's CRC.
    uint8_t extra;
    if (zip_fread(f, &extra, 1) != 0) msg = Path_ + ": entry " + name + " is damaged (" + zip_file_strerror(f) + ")";
  }
  zip_fclose(f);
  if (msg.empty()) out = std::move(data);
  return msg;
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
