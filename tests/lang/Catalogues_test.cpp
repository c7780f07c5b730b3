// Every text a player sees is marked for translation and translated: the
// marked texts are extracted from the sources as the template is, and every
// catalogue in po/ must translate each of them; a Japanese string literal in
// src/ that is not marked must be one of the few listed as never translated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns gettext files into entries and compares them by key. Extract runs the extraction script
// into a temporary template and reads it back with ReadPo, the parser also used for the
// catalogues, so both sides of a comparison have the same form. One test looks up each marked text
// in each catalogue, one takes the marked and listed texts away from the full set of literals, and
// the last leaves the judgement to msgfmt. Problems are gathered into one string that must end
// empty, so a single run reports them together.
struct TPoEntry {
  std::string Context, Id, Text;
  bool Fuzzy = false, Obsolete = false;
  std::vector<std::string> Where;
  // Byte 4 is gettext's own separator between context and id, so one id under two contexts gives
  // two keys.
  std::string Key() const { return Context.empty() ? Id : Context + "\x04" + Id; }
};

// Takes what lies between the first and last quote, so keyword lines and bare continuation lines
// both work; with fewer than two quotes the result is empty.
std::string Unquote(const std::string& line) {
  const size_t a = line.find('"'), b = line.rfind('"');
  std::string out;
  if (a == std::string::npos || b <= a) return out;
  for (size_t i = a + 1; i < b; ++i) {
    if (line[i] == '\\' && i + 1 < b) {
      const char c = line[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      out += line[i];
    }
  }
  return out;
}

// An entry ends at a blank line, or at a comment or msgctxt that follows its msgid. A file that
// can't be opened gives an empty list.
std::vector<TPoEntry> ReadPo(const std::string& path) {
  std::ifstream in(path);
  std::vector<TPoEntry> out;
  TPoEntry cur;
  std::string* field = nullptr;
  bool any = false;
  auto flush = [&] {
    // The catalogue header has an empty msgid and is dropped here.
    if (any && !cur.Id.empty()) out.push_back(cur);
    cur = TPoEntry{};
    field = nullptr;
    any = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    // No id is read from these lines, so an entry made only of them leaves any false and is
    // discarded by the next flush.
    if (line.rfind("#~", 0) == 0) {
      cur.Obsolete = true;
      continue;
    }
    if (line.empty()) {
      flush();
      continue;
    }
    if (line.rfind("#,", 0) == 0) {
      // Only msgid sets any: comments ahead of it gather in the same entry, while one after it
      // starts the next.
      if (any) flush();
      cur.Fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("#:", 0) == 0) {
      if (any) flush();
      std::istringstream ws(line.substr(2));
      for (std::string w; ws >> w;) cur.Where.push_back(w);
    } else if (line.rfind("msgctxt", 0) == 0) {
      if (any) flush();
      field = &cur.Context;
      *field = Unquote(line);
    } else if (line.rfind("msgid_plural", 0) == 0) {
      // This prefix must be tested before the shorter msgid. With no field set, continuation lines
      // of the plural are not appended to Id.
      field = nullptr;
    } else if (line.rfind("msgid", 0) == 0) {
      field = &cur.Id;
      *field = Unquote(line);
      any = true;
    } else if (line.rfind("msgstr", 0) == 0) {
      field = &cur.Text;
      *field = Unquote(line);
    } else if (line[0] == '"' && field) {
      *field += Unquote(line);
    }
  }
  // The last entry may have no blank line after it.
  flush();
  return out;
}

std::string Source(const std::string& rel) { return std::string(ORV_SOURCE_DIR) + "/" + rel; }

// The template of the marked texts (or of every literal), made as the
// build's template is.
std::vector<TPoEntry> Extract(bool all) {
  // The process id keeps test processes running at once apart, the suffix the two modes.
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("orv-texts-" + std::to_string(::getpid()) + (all ? "-all.pot" : ".pot")))
                              .string();
  const std::string cmd =
      "'" + Source("scripts/extract-texts.sh") + "' '" + out + "'" + (all ? " --all" : "") + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<TPoEntry> e = ReadPo(out);
  std::filesystem::remove(out);
  return e;
}

// Goes by bytes: UTF-8 writes each character beyond ASCII with bytes from 0x80 up. The unsigned
// type matters, since plain char may be negative there.
bool NonAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

std::vector<std::string> Catalogues() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(Source("po")))
    if (e.path().extension() == ".po") out.push_back(e.path().string());
  // Directory order is unspecified; sorting keeps reports stable.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Catalogues, EveryMarkedTextIsTranslatedInEveryLanguage) {
  const std::vector<TPoEntry> marked = Extract(false);
  // An extraction that yields nothing would otherwise let the loop below pass without checking a
  // text.
  ASSERT_GT(marked.size(), 100u) << "the extraction found too few texts";
  ASSERT_FALSE(Catalogues().empty());
  for (const std::string& po : Catalogues()) {
    SCOPED_TRACE(po);
    std::map<std::string, TPoEntry> have;
    for (const TPoEntry& e : ReadPo(po))
      if (!e.Obsolete) have[e.Key()] = e;
    std::string missing;
    for (const TPoEntry& m : marked) {
      auto it = have.find(m.Key());
      // The end test comes first because the other two read the entry.
      const char* why = it == have.end()          ? "no entry"
                        : it->second.Text.empty() ? "untranslated"
                        : it->second.Fuzzy        ? "fuzzy"
                                                  : nullptr;
      if (why)
        missing += std::string("\n  ") + why + ": " + (m.Context.empty() ? "" : "[" + m.Context + "] ") + m.Id +
                   (m.Where.empty() ? "" : "  (" + m.Where[0] + ")");
    }
    EXPECT_EQ(missing, "") << "texts without a translation (scripts/update-po.sh brings them into the catalogue):";
  }
}

TEST(Catalogues, EveryJapaneseLiteralOfTheGameIsMarkedOrListedAsNeverTranslated) {
  std::set<std::string> marked;
  for (const TPoEntry& e : Extract(false)) marked.insert(e.Id);
  // One literal a line, or "re:" and a pattern the whole literal matches;
  // '#' starts a comment line.
  std::set<std::string> never;
  std::vector<std::pair<std::string, std::regex>> patterns;
  {
    std::ifstream in(Source("po/not-translated.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("re:", 0) == 0)
        patterns.emplace_back(line, std::regex(line.substr(3)));
      else
        never.insert(line);
    }
  }
  std::set<std::string> unusedPatterns;
  for (const auto& p : patterns) unusedPatterns.insert(p.first);
  // The first matching pattern alone counts as used, so a later one that overlaps it stays in
  // unusedPatterns unless another literal reaches it.
  auto matches = [&](const std::string& id) {
    for (const auto& [text, re] : patterns)
      if (std::regex_match(id, re)) {
        unusedPatterns.erase(text);
        return true;
      }
    return false;
  };
  std::string unmarked;
  std::set<std::string> listedButUnused = never;
  for (const TPoEntry& e : Extract(true)) {
    if (!NonAscii(e.Id)) continue;
    // Struck off before the src/ test, so a literal found only elsewhere still keeps its line in
    // the list from being stale.
    listedButUnused.erase(e.Id);
    bool inGame = false;
    for (const std::string& w : e.Where) inGame = inGame || w.rfind("src/", 0) == 0;
    // matches comes last: a literal already marked or listed does not count as use of a pattern.
    if (!inGame || marked.count(e.Id) || never.count(e.Id) || matches(e.Id)) continue;
    std::string where;
    for (const std::string& w : e.Where)
      if (w.rfind("src/", 0) == 0) where += " " + w;
    unmarked += "\n  " + e.Id + "  (" + where.substr(1) + ")";
  }
  EXPECT_EQ(unmarked, "") << "Japanese texts not marked with Tr/TrF/TrC/TrMark (nor listed in po/not-translated.txt):";
  std::string stale;
  for (const std::string& s : listedButUnused) stale += "\n  " + s;
  for (const std::string& s : unusedPatterns) stale += "\n  " + s;
  EXPECT_EQ(stale, "") << "po/not-translated.txt lists literals the sources no longer have:";
}

TEST(Catalogues, CompileCleanlyWithEveryMessageTranslated) {
  for (const std::string& po : Catalogues()) {
    SCOPED_TRACE(po);
    const std::string log =
        (std::filesystem::temp_directory_path() / ("orv-msgfmt-" + std::to_string(::getpid()))).string();
    // The C locale keeps msgfmt's words in English for the searches below; the statistics arrive
    // on the error stream, hence 2>&1.
    const std::string cmd = "LC_ALL=C msgfmt --check --statistics -o /dev/null '" + po + "' > '" + log + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(log);
    // "5 untranslated messages" contains this text too, so it only shows that statistics were
    // printed; the next two checks find the gaps.
    EXPECT_NE(said.find("translated message"), std::string::npos) << said;
    EXPECT_EQ(said.find("untranslated"), std::string::npos) << said;
    EXPECT_EQ(said.find("fuzzy"), std::string::npos) << said;
  }
}

}  // namespace
