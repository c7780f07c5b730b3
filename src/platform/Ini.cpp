#include "platform/Ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// What one line of the file says (views into the line).
struct TLineInfo {
  enum Kind { Other, Section, Key } kind = Other;
  bool binary = false;     // the line holds control bytes (then it is Other)
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

// A line holding control bytes: a file written over with binary garbage, or
// with zeros after a crash.
bool Binary(std::string_view line) {
  for (char c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') return true;
  return false;
}

TLineInfo Classify(std::string_view line) {
  TLineInfo info;
  // A line of binary garbage is no line of the file, even when it looks like
  // one: reading and writing both pass over it.
  if (Binary(line)) {
    info.binary = true;
    return info;
  }
  std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';') return info;
  if (t[0] == '[') {
    size_t close = t.find(']');
    if (close == std::string::npos) return info;
    info.kind = TLineInfo::Section;
    info.name = Trim(t.substr(1, close - 1));
    return info;
  }
  const size_t eq = t.find('=');
  if (eq == std::string::npos) return info;
  info.name = Trim(t.substr(0, eq));
  if (info.name.empty()) return info;
  info.kind = TLineInfo::Key;
  info.value = Trim(t.substr(eq + 1));
  return info;
}

// A line the reader cannot take (info: what Classify made of it): binary,
// or neither blank, a comment, a section header nor a key with its value.
bool Unreadable(std::string_view line, const TLineInfo& info) {
  if (info.kind != TLineInfo::Other) return false;
  if (info.binary) return true;
  const std::string_view t = Trim(line);
  return !t.empty() && t[0] != ';';
}

// Index range [begin, end) of the lines of the first section called name, the
// header line excluded; nullopt when there is none.
struct TSpan {
  size_t header, begin, end;
};

std::optional<TSpan> FindSection(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    TLineInfo h = Classify(lines[i]);
    if (h.kind != TLineInfo::Section || !EqualNoCase(h.name, name)) continue;
    size_t e = i + 1;
    while (e < lines.size() && Classify(lines[e]).kind != TLineInfo::Section) ++e;
    return TSpan{i, i + 1, e};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, const TSpan& s, const std::string& key) {
  for (size_t i = s.begin; i < s.end; ++i) {
    TLineInfo k = Classify(lines[i]);
    if (k.kind == TLineInfo::Key && EqualNoCase(k.name, key)) return i;
  }
  return std::nullopt;
}

std::string LowerName(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = LowerAscii(c);
  return s;
}

// What tells one state of a file from another without reading it.
struct TStamp {
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  timespec Modified{}, Changed{};
  bool operator==(const TStamp& o) const {
    return Exists == o.Exists && Dev == o.Dev && Ino == o.Ino && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
           Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
  }
};

TStamp StampOf(const std::string& path) {
  struct stat st;
  TStamp s;
  if (::stat(path.c_str(), &st) != 0) return s;
  s.Exists = true;
  s.Dev = st.st_dev;
  s.Ino = st.st_ino;
  s.Size = st.st_size;
  s.Modified = st.st_mtim;
  s.Changed = st.st_ctim;
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TIniInteger ParseIniIntegerKind(const std::string& text, int& out) {
  const std::string_view t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  bool hex = false;
  if (i < t.size() && t[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= t.size()) return TIniInteger::NotANumber;
  uint64_t v = 0;
  bool tooLarge = false;
  for (; i < t.size(); ++i) {
    int d = hex ? HexDigit(t[i]) : (t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : -1);
    if (d < 0) return TIniInteger::NotANumber;
    if (!tooLarge) v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) tooLarge = true;
  }
  if (tooLarge) return TIniInteger::OutOfRange;
  int64_t r;
  if (hex) {
    // Hex gives the 32-bit pattern, so "$FFFFFFFF" is -1 as in the framework.
    r = static_cast<int32_t>(static_cast<uint32_t>(v));
  } else {
    if (v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return TIniInteger::OutOfRange;
    r = static_cast<int64_t>(v);
  }
  if (negative) r = -r;
  if (r < INT32_MIN || r > INT32_MAX) return TIniInteger::OutOfRange;
  out = static_cast<int>(r);
  return TIniInteger::Ok;
}

bool ParseIniInteger(const std::string& text, int& out) { return ParseIniIntegerKind(text, out) == TIniInteger::Ok; }

// The first section of each name (later ones are never consulted) with the
// first value of each key in it; names in ASCII lower case.
struct TIniFile::TIndex {
  struct TSection {
    std::vector<std::string_view> Keys;  // first spellings, in file order
    std::unordered_map<std::string, std::string_view> Values;
  };
  std::string Text;  // the file; names and values are views into it
  std::string ReadError;
  TIniDamage Damage;
  std::unordered_map<std::string, TSection> Sections;
  TStamp Stamp;

  const TSection* Find(const std::string& section) const {
    auto s = Sections.find(LowerName(section));
    return s == Sections.end() ? nullptr : &s->second;
  }
  const std::string_view* Value(const std::string& section, const std::string& key) const {
    const TSection* s = Find(section);
    if (!s) return nullptr;
    auto v = s->Values.find(LowerName(key));
    return v == s->Values.end() ? nullptr : &v->second;
  }
  // Indexes Text.
  void Parse();
};

TIniFile::TIniFile(std::string path) : Path_(std::move(path)) {}

bool TIniFile::Exists() const { return FileExists(Path_); }

std::string TIniFile::ReadError() const { return Index().ReadError; }

TIniDamage TIniFile::Damage() const { return Index().Damage; }

void TIniFile::TIndex::Parse() {
  const std::string_view text = Text;
  TSection* current = nullptr;  // null before the first section and in repeated ones
  int lineNo = 0;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    size_t e = j;
    if (e > i && text[e - 1] == '\r') --e;
    const std::string_view line = text.substr(i, e - i);
    ++lineNo;
    const TLineInfo info = Classify(line);
    if (Unreadable(line, info) && Damage.Lines++ == 0) Damage.FirstLine = lineNo;
    if (info.binary && Damage.BinaryLines++ == 0) Damage.FirstBinaryLine = lineNo;
    i = j + 1;
    if (info.kind == TLineInfo::Section) {
      auto [it, fresh] = Sections.try_emplace(LowerName(info.name));
      current = fresh ? &it->second : nullptr;
    } else if (info.kind == TLineInfo::Key && current) {
      if (current->Values.try_emplace(LowerName(info.name), info.value).second) current->Keys.push_back(info.name);
    }
  }
}

TIniFile::TIniFile(std::string path, std::string text) : Path_(std::move(path)), Fixed_(true) {
  auto index = std::make_shared<TIndex>();
  index->Text = std::move(text);
  index->Parse();
  Index_ = std::move(index);
}

const TIniFile::TIndex& TIniFile::Index() const {
  if (Fixed_) return *Index_;
  TStamp stamp = StampOf(Path_);
  if (Index_ && Index_->Stamp == stamp) return *Index_;
  auto index = std::make_shared<TIndex>();
  index->Stamp = stamp;
  std::vector<uint8_t> bytes;
  if (stamp.Exists) index->ReadError = ReadWholeFile(Path_, bytes);
  if (stamp.Exists && index->ReadError.empty()) {
    index->Text.assign(bytes.begin(), bytes.end());
    index->Parse();
  }
  Index_ = std::move(index);
  return *Index_;
}

namespace {
// One pair of enclosing quotes is dropped, as the system's INI reader does.
std::string Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return std::string(v);
}
}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const std::string_view* found = Index().Value(section, key);
  if (!found) return def;
  return Unquoted(*found);
}

bool ReadIniHeadValue(const std::string& path, const std::string& section, const std::string& key,
                      std::string& value, std::string* head) {
  if (head) head->clear();
  std::string why;
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(::fdopen(fd, "rb"), std::fclose);
  if (!f) {
    ::close(fd);
    return false;
  }
  // As the whole file is read: lines end at LF (a CR before it dropped), the
  // first section of the name counts, and in it the first key of the name.
  enum { Before, Inside, Past } where = Before;
  std::string line;
  bool first = true, found = false;
  char buf[16384];
  auto take = [&](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    const TLineInfo info = Classify(l);
    if (info.kind == TLineInfo::Section) {
      if (where == Inside) where = Past;
      if (where == Before && EqualNoCase(info.name, section)) where = Inside;
    } else if (info.kind == TLineInfo::Key && where == Inside && EqualNoCase(info.name, key)) {
      value = Unquoted(info.value);
      found = true;
    }
  };
  uint64_t total = 0;
  while (!found && where != Past && total <= kMaxFileBytes) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    if (n == 0) break;
    total += n;
    std::string_view chunk(buf, n);
    if (first && chunk.substr(0, 3) == "\xEF\xBB\xBF") {
      if (head) head->append(chunk.substr(0, 3));
      chunk.remove_prefix(3);
    }
    first = false;
    for (size_t i; !found && where != Past && (i = chunk.find('\n')) != std::string_view::npos;) {
      line.append(chunk.substr(0, i));
      take(line);
      // The bytes read end with a whole line, never inside a character.
      if (head) head->append(line).append(1, '\n');
      line.clear();
      chunk.remove_prefix(i + 1);
    }
    if (!found && where != Past) line.append(chunk);
  }
  if (!found && where != Past && !line.empty()) {
    take(line);
    if (head) head->append(line);
  }
  return found;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  int v;
  return ParseIniInteger(ReadString(section, key, ""), v) ? v : def;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Index().Value(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  const TIndex::TSection* s = Index().Find(section);
  if (!s) return {};
  return std::vector<std::string>(s->Keys.begin(), s->Keys.end());
}

std::string TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  return WriteValues({{section, key, value}});
}

std::string TIniFile::WriteValues(const std::vector<TIniValue>& values, bool dropUnreadable) {
  for (const TIniValue& v : values) {
    const std::string& key = v.Key;
    if (key.empty() || key.find_first_of("=\r\n") != std::string::npos || Trim(key) != key)
      return WriteFailure(Path_, TrF("キー名「%s」は書けません", key));
    if (v.Section.find_first_of("]\r\n") != std::string::npos)
      return WriteFailure(Path_, TrF("セクション名「%s」は書けません", v.Section));
    if (v.Value.find_first_of("\r\n") != std::string::npos)
      return WriteFailure(Path_, TrF("%s の値に改行があります", key));
  }
  if (values.empty()) return "";

  std::vector<uint8_t> bytes;
  TReadInfo info;
  // What is there now, whatever this object read before: another program
  // may have written the file since.
  if (std::string why = ReadWholeFile(Path_, bytes, kMaxFileBytes, &info); !why.empty() && !info.Missing)
    return ReadFailure(Path_, why);
  std::string text(bytes.begin(), bytes.end());

  // Lines with their own ends kept, so that untouched lines are written back
  // byte for byte.
  std::vector<std::string> bodies, ends;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    const bool terminated = j != std::string::npos;
    if (!terminated) j = text.size();
    std::string body = text.substr(i, j - i);
    const bool cr = !body.empty() && body.back() == '\r';
    if (cr) body.pop_back();
    if (dropUnreadable && Unreadable(body, Classify(body))) {
      i = j + 1;
      continue;
    }
    // A final line ending in a lone CR keeps it.
    ends.emplace_back(terminated ? (cr ? "\r\n" : "\n") : (cr ? "\r" : ""));
    bodies.push_back(std::move(body));
    i = j + 1;
  }
  std::string eol = "\r\n";
  for (const std::string& e : ends)
    if (!e.empty() && e != "\r") {
      eol = e;
      break;
    }

  auto insertAt = [&](size_t pos, std::string body) {
    // The line before gains a full line end if it was the unterminated last
    // one (or ended in a lone CR, which is no line end here).
    if (pos > 0 && ends[pos - 1].empty()) ends[pos - 1] = eol;
    if (pos > 0 && ends[pos - 1] == "\r") ends[pos - 1] = "\r\n";
    bodies.insert(bodies.begin() + static_cast<std::ptrdiff_t>(pos), std::move(body));
    ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(pos), eol);
  };

  for (const TIniValue& v : values) {
    const std::string newLine = v.Key + "=" + v.Value;
    auto s = FindSection(bodies, v.Section);
    if (!s) {
      insertAt(bodies.size(), "[" + v.Section + "]");
      insertAt(bodies.size(), newLine);
    } else if (auto k = FindKey(bodies, *s, v.Key)) {
      TLineInfo old = Classify(bodies[*k]);
      bodies[*k] = std::string(old.name) + "=" + v.Value;  // keeps the key's spelling in the file
    } else {
      // After the section's last non-blank line, so a blank separator line
      // before the next section stays where it is.
      size_t pos = s->end;
      while (pos > s->begin && Trim(bodies[pos - 1]).empty()) --pos;
      insertAt(pos, newLine);
    }
  }

  std::string outText;
  for (size_t i = 0; i < bodies.size(); ++i) outText += bodies[i] + ends[i];
  Index_.reset();  // the next look-up reads what was written
  return WriteFileWhole(Path_, outText);
}

std::string TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

}  // namespace orv
