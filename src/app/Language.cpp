// The language of the game's texts, pictures with words and briefings.
#include <algorithm>
#include <filesystem>

#include "app/BriefFile.h"
#include "app/ORVmain.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

std::string TForm1::LanguageFolder() const {
  if (Language == kGameLanguage) return {};
  return "lang/" + Language + "/";
}

std::string TForm1::LanguageFile(const std::string& relative) const {
  const std::string folder = LanguageFolder();
  if (!folder.empty()) {
    std::error_code ec;
    const std::string own = ResolvePath(ProgramDir, folder + relative);
    if (std::filesystem::is_regular_file(own, ec)) return own;
  }
  return ResolvePath(ProgramDir, relative);
}

void TForm1::ChooseTextLanguage() {
  Languages = {kGameLanguage};
  const std::vector<std::string> found = AvailableLanguages(LocaleFolder(ProgramDir));
  Languages.insert(Languages.end(), found.begin(), found.end());
  const std::string chosen = !PresetLanguage.empty() ? PresetLanguage : LanguageOption;
  ISystem& sys = *Dev.System;
  const TLanguageEnv env{sys.Environment("LANGUAGE"), sys.Environment("LC_ALL"), sys.Environment("LC_MESSAGES"),
                         sys.Environment("LANG")};
  const std::string lang = ChooseLanguage(chosen, env, found);
  // Start-up may choose twice (a damaged options file is said in the
  // language the file chose); the same choice again changes nothing, and its
  // files are not opened, nor their faults said, a second time.
  if (lang == LanguageChosen) return;
  LanguageChosen = lang;
  SetLanguage(lang);
}

void TForm1::SetLanguage(const std::string& lang) {
  if (std::find(Languages.begin(), Languages.end(), lang) == Languages.end()) return;
  std::string e = SetTextLanguage(lang, LocaleFolder(ProgramDir));
  if (!e.empty()) {
    Dev.System->Report(e);
    SetTextLanguage(kGameLanguage, "");
  }
  const std::string before = Language;
  Language = TextLanguage();
  LanguageArchive.reset();
  LanguageEntries.clear();
  if (Language != kGameLanguage) {
    const std::string path = ResolvePath(ProgramDir, LanguageFolder() + "orv.qda");
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      LanguageArchive = std::make_unique<TArchive>();
      if (std::string err = LanguageArchive->Open(path); !err.empty()) {
        Dev.System->Report(err);
        LanguageArchive.reset();
      } else {
        LanguageEntries = LanguageArchive->Names();
      }
    }
  }
  if (Language != before || BriefText.empty()) LoadBriefText();
  if (Language != before) ReloadWordPictures();
}

void TForm1::LoadBriefText() {
  // The game's own brief file was read at start-up; another language's is
  // in its folder, and one that has none shows the briefings in Japanese.
  // The game's brief file is Shift-JIS; a translation's is UTF-8.
  std::string text;
  bool read = false;
  if (Language != kGameLanguage)
    read = ReadBriefText(ResolvePath(ProgramDir, LanguageFolder() + "brief.orv"), false, text).empty();
  if (!read && !ReadBriefText(BriefPath, true, text).empty()) return;
  BriefText = std::move(text);
}

}  // namespace orv
