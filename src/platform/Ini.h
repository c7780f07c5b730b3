// INI files with the GUI framework's semantics: section and key names ignore
// letter case, the first match wins, integers are decimal or hex after "0x" or
// "$", a value that does not parse gives the default, a line holding control
// bytes (binary garbage) is no line of the file, and writing a key keeps
// the rest of the file (the whole file is written anew under a temporary name
// and renamed over the old one, so a failed write leaves it as it was). Values are raw bytes (the caller decodes them);
// one pair of enclosing quotes is dropped when read, as the system reader does.
//
// The file is read once into an index at the first look-up, and read again
// only after a write through this object or when the file on disk has changed
// (size, time stamps or identity), so a large mission file costs one pass.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace orv {

struct TIniValue {
  std::string Section, Key, Value;
};

// Lines of a file the reader could not take (see TIniFile::Damage).
struct TIniDamage {
  int Lines = 0;      // how many
  int FirstLine = 0;  // the first of them, counted from 1
  // Those of them holding control bytes: binary damage, not a note someone
  // wrote without a semicolon.
  int BinaryLines = 0, FirstBinaryLine = 0;
};

class TIniFile {
 public:
  explicit TIniFile(std::string path);
  // The text of a file read already (named by path), for look-ups alone: the
  // disk is not consulted again, and the object is not written.
  TIniFile(std::string path, std::string text);
  const std::string& Path() const { return Path_; }
  bool Exists() const;
  // Why the file could not be read ("" when it was, or when there is none):
  // it is then read as empty.
  std::string ReadError() const;
  // The lines that are neither blank, a comment (";"), a section header nor
  // a key with its value, or that hold control bytes: garbage the reader
  // passes over.
  TIniDamage Damage() const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // key names
  // Each write updates the file at once. Return "" or a message naming the file.
  std::string WriteString(const std::string& section, const std::string& key, const std::string& value);
  std::string WriteInteger(const std::string& section, const std::string& key, int value);
  // All of values in one write, in order (a key given twice keeps the last
  // value); a name or value that cannot be written writes nothing at all.
  // The file is read anew for the write. With dropUnreadable the lines
  // Damage counts are left out of what is written.
  std::string WriteValues(const std::vector<TIniValue>& values, bool dropUnreadable = false);

 private:
  struct TIndex;
  const TIndex& Index() const;
  std::string Path_;
  bool Fixed_ = false;  // given its text: the index never goes stale
  mutable std::shared_ptr<const TIndex> Index_;
};

// The value of key in section as ReadString gives it, read from the top of
// the file only as far as needed (to that key, or to the end of the section's
// first appearance): a long file's header without reading the rest of it. A
// UTF-8 byte-order mark at the start is passed over; head, when given, gets
// the bytes read. False when the key is not there or the file cannot be read.
bool ReadIniHeadValue(const std::string& path, const std::string& section, const std::string& key,
                      std::string& value, std::string* head = nullptr);

// Parses an integer the INI way; returns false when it does not parse.
bool ParseIniInteger(const std::string& text, int& out);
// The same, telling a number too large or small for 32 bits from text that
// is no number at all.
enum class TIniInteger { Ok, NotANumber, OutOfRange };
TIniInteger ParseIniIntegerKind(const std::string& text, int& out);

}  // namespace orv
