// The language of the game's texts. Japanese is the game's own language: a
// text is written in the code in Japanese, marked with Tr (or TrF, TrC,
// TrMark), and that Japanese text is the key of its translation in a gettext
// catalogue (po/LANG.po, compiled to locale/LANG/LC_MESSAGES/orvanta.mo).
// The catalogue is read by this module itself, so no system locale needs to
// be generated for it.
//
// The language is one setting of the whole process, as gettext's is: texts
// are made in the game, in the tools and in the platform's reports alike, and
// none of them changes what a battle does.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv {

// The game's own language: its texts need no catalogue.
constexpr const char* kGameLanguage = "ja";

// Marks a text for translation where it is only stored (a table); it is
// looked up with Tr where it is shown.
constexpr const char* TrMark(const char* japanese) { return japanese; }
// The same for a text whose translation depends on where it is shown
// (a short word with more than one meaning); looked up with TrC.
constexpr const char* TrMarkC(const char* /*context*/, const char* japanese) { return japanese; }

// The text in the current language: its translation, or the text itself when
// the language is Japanese or the catalogue has none. The reference stays
// valid for the life of the process.
const std::string& Tr(std::string_view japanese);
// As Tr, for a text that means different things in different places.
const std::string& TrC(std::string_view context, std::string_view japanese);

// Puts args into the text of a translated pattern: "%s" takes the next
// argument, "%N$s" argument N (so a translation may change their order),
// "%%" is a percent sign. Into out, whose storage is kept: with the
// arguments given in braces, nothing is allocated once out has grown.
void FormatInto(std::string& out, std::string_view pattern, std::span<const std::string_view> args);
inline void FormatInto(std::string& out, std::string_view pattern, std::initializer_list<std::string_view> args) {
  FormatInto(out, pattern, std::span<const std::string_view>(args.begin(), args.size()));
}

namespace detail {
inline std::string_view ArgText(std::string_view s, std::string&) { return s; }
inline std::string_view ArgText(const std::string& s, std::string&) { return s; }
inline std::string_view ArgText(const char* s, std::string&) { return s; }
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::string_view ArgText(T v, std::string& keep) {
  keep = std::to_string(v);
  return keep;
}
}  // namespace detail

// The translated pattern with its arguments (strings or integers) put in.
template <class... A>
std::string TrF(std::string_view japanese, const A&... args) {
  std::string keep[sizeof...(A) + 1];
  size_t i = 0;
  const std::array<std::string_view, sizeof...(A)> views{detail::ArgText(args, keep[i++])...};
  std::string out;
  FormatInto(out, Tr(japanese), views);
  return out;
}

// ---- choosing the language ----

// What the environment says of the player's language.
struct TLanguageEnv {
  std::string Language, All, Messages, Lang;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
};

// "en_GB.UTF-8@euro" -> "en_GB"; "" for no language (empty, C, POSIX).
std::string LocaleLanguage(std::string_view locale);

// The language to show: Japanese for ja, for the C or POSIX locale and when
// nothing is set; otherwise the first language named that has a catalogue
// (ll_CC, then ll), and English for a language without one. An explicit
// choice (the command line or the options file, "" when none) wins over the
// environment when it is Japanese or has a catalogue.
std::string ChooseLanguage(const std::string& chosen, const TLanguageEnv& env,
                           const std::vector<std::string>& available);

// Languages whose compiled catalogues are in localeDir
// (localeDir/LANG/LC_MESSAGES/orvanta.mo), sorted; Japanese is not among them.
std::vector<std::string> AvailableLanguages(const std::string& localeDir);
// The folder of the compiled catalogues of a game folder: its own locale/,
// or the installed share/locale/ beside share/orvanta/.
std::string LocaleFolder(const std::string& programDir);

// Makes lang the language of every text from now on. Returns "" or what was
// wrong (the catalogue cannot be read); the language is then Japanese.
std::string SetTextLanguage(const std::string& lang, const std::string& localeDir);
// The current language ("ja" until another is set).
std::string TextLanguage();
// True when the current language is the game's own.
bool JapaneseTexts();

// Reads a compiled gettext catalogue (.mo): the pairs of message id (with
// its context, "CONTEXT\x04ID") and translation, the header left out.
// Returns "" or what is wrong with the file.
struct TCatalogueEntry {
  std::string Id, Text;
};
std::string ReadCatalogue(const std::vector<uint8_t>& bytes, std::vector<TCatalogueEntry>& out);

// Sets Japanese again when it goes out of scope (tests and tools that switch).
class TLanguageScope {
 public:
  TLanguageScope(const std::string& lang, const std::string& localeDir) {
    Error = SetTextLanguage(lang, localeDir);
  }
  ~TLanguageScope() { SetTextLanguage(kGameLanguage, ""); }
  TLanguageScope(const TLanguageScope&) = delete;
  TLanguageScope& operator=(const TLanguageScope&) = delete;
  std::string Error;
};

}  // namespace orv
