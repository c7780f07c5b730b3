// mkassets GAME_DIR: writes every picture, wave, tune and text the game reads
// into GAME_DIR (orv.qda, bmp/, wav/, brief.orv, Append/). The output depends
// only on this program and the installed fonts: two runs give the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Generator.h"
#include "platform/Language.h"
#include "platform/headless/Headless.h"

namespace orv::gen {

// Runs the picture, sound and text makers in turn over one form and one output object. Bitmaps for
// the archive are held in memory as named entries, while loose files go straight to disk. Failures
// are gathered as messages instead of ending the run, and they decide the exit code.
void MakeIcons(TOutput& out);  // Icon.cpp: icons/orvanta-N.png for the desktop

// Encodes by a round trip through the scratch file, deleted once read; an empty result tells the
// caller that saving failed.
std::vector<uint8_t> BmpBytes(const TDDDDSurface& s, const std::string& scratch) {
  std::vector<uint8_t> bytes;
  if (!s.SaveBMP24(scratch).empty()) return bytes;
  std::ifstream in(scratch, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  std::remove(scratch.c_str());
  return bytes;
}

void TOutput::ArchiveBmp(const std::string& name, const TDDDDSurface& s) {
  std::vector<uint8_t> b = BmpBytes(s, Dir_ + ".mkassets-scratch.bmp");
  if (b.empty()) Fail(name + ": cannot encode the bitmap");
  Entries_.emplace_back(name, std::move(b));
}

void TOutput::FileBmp(const std::string& rel, const TDDDDSurface& s) {
  std::string e = s.SaveBMP24(Dir_ + rel);
  if (!e.empty()) Fail(e);
}

void TOutput::File(const std::string& rel, const std::vector<uint8_t>& bytes) {
  std::ofstream o(Dir_ + rel, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!o) Fail(Dir_ + rel + ": cannot write");
}

void TOutput::File(const std::string& rel, const std::string& bytes) {
  File(rel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The orv:: qualifier picks the free function; the bare name would find this member again.
std::string TOutput::WriteArchive() { return orv::WriteArchive(Dir_ + "orv.qda", Entries_); }

}  // namespace orv::gen

int main(int argc, char** argv) {
  using namespace orv;
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkassets GAME_DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::error_code ec;
  for (const char* sub : {"", "bmp", "wav", "Append", "lang/en"}) std::filesystem::create_directories(dir + sub, ec);

  THeadless h(dir);
  TForm1 f(h.Devices());
  f.SeedFixed = true;
  f.ProgramDir = dir;
  f.InitGameTables();

  gen::TOutput out(dir);
  gen::MakeAircraftArt(f, out);
  gen::MakeGroundUnitArt(f, out);
  gen::MakeTerrainArt(out);
  gen::MakeHudArt(out);
  gen::MakeMenuArt(f, out);
  gen::MakeKeysArt(out);
  gen::MakeSounds(out);
  gen::MakeMusic(out);
  gen::MakeTexts(f, out);
  gen::MakeIcons(out);
  std::string e = out.WriteArchive();
  if (!e.empty()) out.Fail(e);

  // Every language with a catalogue gets its own pictures with words, drawn
  // from its texts and in its faces, beside its brief file.
  const std::string localeDir = LocaleFolder(dir);
  for (const std::string& lang : AvailableLanguages(localeDir)) {
    TLanguageScope scope(lang, localeDir);
    if (!scope.Error.empty()) {
      out.Fail(scope.Error);
      continue;
    }
    std::filesystem::create_directories(dir + "lang/" + lang + "/bmp", ec);
    gen::TOutput words(dir + "lang/" + lang + "/");
    gen::MakeWordArt(f, words);
    if (std::string we = words.WriteArchive(); !we.empty()) out.Fail(we);
    for (const std::string& m : words.Errors) out.Fail(m);
  }
  for (const std::string& m : gen::TakeFitFailures()) out.Fail(m);
  for (const std::string& m : out.Errors) std::fprintf(stderr, "mkassets: %s\n", m.c_str());
  return out.Errors.empty() ? 0 : 1;
}
