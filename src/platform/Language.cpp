/*
 * Turns the game's Japanese texts into the current language and decides which language that is.
 * ChooseLanguage settles on a name from an explicit choice, the environment and the catalogues
 * available; SetTextLanguage then has the catalogue parsed by ReadCatalogue, unless it is already
 * loaded, and makes it current. Tr and TrC look texts up there and fall back to the Japanese text
 * itself. One TTexts object holds all of this behind a mutex, while an atomic flag tells whether
 * the language is Japanese without taking the lock.
 */
#include "platform/Language.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/Files.h"

namespace orv {

namespace {

// is_transparent, together with equal_to<>, lets find take a string_view, so a look-up builds no
// std::string. A stored std::string converts to the same view and therefore hashes alike.
struct TViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// One loaded language. Its strings never move or go: a reference handed out
// by Tr stays good however the language changes later.
struct TLanguage {
  std::string Name;
  std::unordered_map<std::string, std::string, TViewHash, std::equal_to<>> Texts;
};

class TTexts {
 public:
  const std::string& Lookup(std::string_view key, std::string_view japanese) {
    std::lock_guard<std::mutex> lock(Mutex_);
    return Find(key, japanese);
  }

  // The key of a text in a context, "CONTEXT\x04TEXT", is put together in a
  // kept buffer, so that looking it up allocates nothing.
  const std::string& LookupInContext(std::string_view context, std::string_view japanese) {
    std::lock_guard<std::mutex> lock(Mutex_);
    ContextKey_.assign(context).append(1, '\x04').append(japanese);
    return Find(ContextKey_, japanese);
  }

  // A failed load makes Japanese current, whatever language was current before.
  std::string Set(const std::string& lang, const std::string& localeDir) {
    std::lock_guard<std::mutex> lock(Mutex_);
    if (lang.empty() || lang == kGameLanguage) {
      Current_ = nullptr;
      return {};
    }
    const std::string key = localeDir + "\n" + lang;
    auto& slot = Loaded_[key];
    if (!slot) {
      const std::string path = localeDir + lang + "/LC_MESSAGES/orvanta.mo";
      std::vector<uint8_t> bytes;
      std::vector<TCatalogueEntry> entries;
      std::string e;
      if (!ReadFileBytes(path, bytes))
        e = path + ": cannot be read";
      else if (std::string why = ReadCatalogue(bytes, entries); !why.empty())
        e = path + ": " + why;
      if (!e.empty()) {
        // Removes the empty slot that operator[] made, so a later call tries the file again. The
        // reference slot dangles from here on.
        Loaded_.erase(key);
        Current_ = nullptr;
        return e;
      }
      slot = std::make_unique<TLanguage>();
      slot->Name = lang;
      // An entry without a translation is left out, so that Find falls back to the Japanese text
      // instead of returning an empty one. Of two entries with the same id, emplace keeps the
      // first.
      for (TCatalogueEntry& en : entries)
        if (!en.Text.empty()) slot->Texts.emplace(std::move(en.Id), std::move(en.Text));
    }
    Current_ = slot.get();
    return {};
  }

  std::string Name() {
    std::lock_guard<std::mutex> lock(Mutex_);
    return Current_ ? Current_->Name : kGameLanguage;
  }

 private:
  // With the mutex held.
  const std::string& Find(std::string_view key, std::string_view japanese) {
    if (Current_) {
      auto it = Current_->Texts.find(key);
      if (it != Current_->Texts.end()) return it->second;
    }
    // The game's own text, kept once: a battle's messages find theirs again
    // without allocating.
    auto it = Own_.find(japanese);
    // Elements of an unordered_set keep their address through a rehash and nothing is erased from
    // Own_, so the returned reference stays good.
    if (it == Own_.end()) it = Own_.emplace(japanese).first;
    return *it;
  }

  std::mutex Mutex_;
  std::string ContextKey_;
  TLanguage* Current_ = nullptr;
  // A loaded language stays here when another becomes current: references handed out earlier point
  // into it, and switching back needs no second read.
  std::map<std::string, std::unique_ptr<TLanguage>> Loaded_;
  std::unordered_set<std::string, TViewHash, std::equal_to<>> Own_;
};

TTexts& Texts() {
  static TTexts t;
  return t;
}

// Quick answer for the drawing code, which asks for every text it draws.
std::atomic<bool> gJapanese{true};

// Puts four bytes together lowest first, then reverses them if swap is set: DE 12 04 95 gives
// 0x950412DE with swap off and 0xDE120495 with it on. The caller makes sure that at + 3 is inside
// b.
uint32_t Word(const std::vector<uint8_t>& b, size_t at, bool swap) {
  uint32_t v = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
  return v;
}

}  // namespace

const std::string& Tr(std::string_view japanese) {
  return Texts().Lookup(japanese, japanese);
}

const std::string& TrC(std::string_view context, std::string_view japanese) {
  if (gJapanese.load(std::memory_order_relaxed)) return Texts().Lookup(japanese, japanese);
  return Texts().LookupInContext(context, japanese);
}

// out is cleared before anything is read, so neither pattern nor args may be views into it.
void FormatInto(std::string& out, std::string_view pattern, std::span<const std::string_view> args) {
  out.clear();
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %s, %d, %N$s, %N$d
    size_t j = i + 1;
    size_t n = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') n = n * 10 + size_t(pattern[j++] - '0');
    size_t index = next;
    if (j < pattern.size() && pattern[j] == '$' && n > 0) {
      index = n - 1;
      ++j;
    } else if (j != i + 1) {
      // Only the '%' is written here; the loop goes on with the digits as ordinary text, so "%5d"
      // comes out unchanged.
      out += c;  // digits without '$': not a directive of ours
      continue;
    }
    if (j < pattern.size() && (pattern[j] == 's' || pattern[j] == 'd')) {
      // A directive without a matching argument puts in nothing.
      if (index < args.size()) out.append(args[index]);
      // A numbered directive moves the count only when it names the argument due next: after
      // "%1$s" a plain "%s" takes the second argument, but after a leading "%2$s" it takes the
      // first.
      if (index == next) ++next;
      i = j;
    } else {
      out += c;
    }
  }
}

std::string LocaleLanguage(std::string_view locale) {
  const size_t end = locale.find_first_of(".@");
  std::string l(locale.substr(0, end));
  if (l.empty() || l == "C" || l == "POSIX") return {};
  return l;
}

std::string ChooseLanguage(const std::string& chosen, const TLanguageEnv& env,
                           const std::vector<std::string>& available) {
  auto has = [&](const std::string& l) { return std::find(available.begin(), available.end(), l) != available.end(); };
  // ll_CC, then ll; "" when neither is known.
  auto known = [&](const std::string& l) -> std::string {
    if (l.empty()) return {};
    const std::string base = l.substr(0, l.find('_'));
    if (base == kGameLanguage) return kGameLanguage;
    if (has(l)) return l;
    if (has(base)) return base;
    return {};
  };
  const std::string fallback = has("en") ? "en" : kGameLanguage;
  if (!chosen.empty()) {
    // A choice that is neither Japanese nor has a catalogue is passed over, and the environment
    // decides.
    if (std::string k = known(LocaleLanguage(chosen)); !k.empty()) return k;
  }
  // LANGUAGE lists languages in order of preference; the first one there is
  // a catalogue for is taken.
  size_t from = 0;
  // With <= an empty list still gets one pass, whose empty item matches nothing; from then exceeds
  // the size and the loop ends.
  while (from <= env.Language.size()) {
    size_t to = env.Language.find(':', from);
    if (to == std::string::npos) to = env.Language.size();
    if (std::string k = known(LocaleLanguage(std::string_view(env.Language).substr(from, to - from))); !k.empty())
      return k;
    from = to + 1;
  }
  // The first of these that is set decides alone: LC_ALL=C gives Japanese even when LANG is de_DE.
  for (const std::string* v : {&env.All, &env.Messages, &env.Lang}) {
    if (v->empty()) continue;
    const std::string l = LocaleLanguage(*v);
    if (l.empty()) return kGameLanguage;  // the C locale
    const std::string k = known(l);
    return k.empty() ? fallback : k;
  }
  // A LANGUAGE naming only languages without a catalogue still names one.
  if (!env.Language.empty() && !LocaleLanguage(env.Language.substr(0, env.Language.find(':'))).empty())
    return fallback;
  return kGameLanguage;
}

std::vector<std::string> AvailableLanguages(const std::string& localeDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  if (localeDir.empty()) return out;
  // increment sets ec afresh, so an error left by is_regular_file for one entry does not end the
  // listing.
  for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == kGameLanguage) continue;
    if (fs::is_regular_file(it->path() / "LC_MESSAGES" / "orvanta.mo", ec)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string LocaleFolder(const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string own = ResolvePath(programDir, "locale");
  if (fs::is_directory(own, ec)) return own + "/";
  std::string shared = (fs::path(programDir) / ".." / "locale").lexically_normal().string();
  if (!shared.empty() && shared.back() != '/') shared += '/';
  if (fs::is_directory(shared, ec)) return shared;
  // With neither folder present the game's own path is still returned, ending in the slash that
  // Set relies on when it appends the language.
  return own + "/";
}

std::string SetTextLanguage(const std::string& lang, const std::string& localeDir) {
  std::string e = Texts().Set(lang, localeDir);
  // Asks for the name after Set instead of testing lang, because a failed load ends in Japanese
  // too.
  gJapanese.store(Texts().Name() == kGameLanguage, std::memory_order_relaxed);
  return e;
}

std::string TextLanguage() { return Texts().Name(); }

bool JapaneseTexts() { return gJapanese.load(std::memory_order_relaxed); }

std::string ReadCatalogue(const std::vector<uint8_t>& b, std::vector<TCatalogueEntry>& out) {
  out.clear();
  if (b.size() < 28) return "not a message catalogue (too short)";
  const uint32_t magic = Word(b, 0, false);
  bool swap;
  if (magic == 0x950412DEu)
    swap = false;
  else if (magic == 0xDE120495u)
    swap = true;
  else
    return "not a message catalogue";
  if ((Word(b, 4, swap) >> 16) > 1) return "unknown catalogue revision";
  // Held in 64 bits so that the sums below cannot wrap around. Each table entry takes 8 bytes, a
  // length and then an offset.
  const uint64_t n = Word(b, 8, swap), orig = Word(b, 12, swap), trans = Word(b, 16, swap);
  if (orig + n * 8 > b.size() || trans + n * 8 > b.size()) return "damaged catalogue (tables outside the file)";
  auto text = [&](uint64_t table, uint64_t i, std::string& s) {
    const uint64_t len = Word(b, size_t(table + 8 * i), swap), at = Word(b, size_t(table + 8 * i + 4), swap);
    // The closing zero byte must lie inside the file as well: in 100 bytes, a string at 90 may
    // have length 9 but not 10.
    if (at + len >= b.size() || b[size_t(at + len)] != 0) return false;
    s.assign(reinterpret_cast<const char*>(b.data() + at), size_t(len));
    return true;
  };
  // The table check above limits n to an eighth of the file size, so a damaged count cannot ask
  // for a huge reservation.
  out.reserve(size_t(n));
  for (uint64_t i = 0; i < n; ++i) {
    TCatalogueEntry e;
    if (!text(orig, i, e.Id) || !text(trans, i, e.Text)) return "damaged catalogue (a string outside the file)";
    if (e.Id.empty()) continue;  // the header
    // Plural forms: the first (singular) form of each.
    e.Id = e.Id.substr(0, e.Id.find('\0'));
    e.Text = e.Text.substr(0, e.Text.find('\0'));
    out.push_back(std::move(e));
  }
  return {};
}

}  // namespace orv
