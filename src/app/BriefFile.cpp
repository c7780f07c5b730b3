// The brief file: read once at start-up, in the working folder first and
// beside the program second; what is wrong with it is said, since each fault
// would otherwise only show as blank briefings.
#include "app/BriefFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Far beyond every briefing of the game; more is not read, so that a huge
// file neither fills the memory nor slows the briefings down.
constexpr uint64_t kBriefMaxBytes = 4u << 20;

// The same file under two names (a FIFO or folder too, which the library's
// equivalence check does not take).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What is wrong with the text of a brief file: "" or the reason.
std::string BriefDamage(const std::vector<uint8_t>& bytes, const std::string& utf8) {
  if (bytes.empty()) return ReasonEmpty();
  for (uint8_t c : bytes)
    if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F) return ReasonNotText();
  // Every byte the converter could not take became the replacement
  // character; the file's own replacement characters are told from them.
  size_t own = 0, shown = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (!IsCp932LeadByte(c)) continue;
    if (i + 1 < bytes.size() && c == 0x81 && bytes[i + 1] == 0xAC) ++own;
    ++i;
  }
  for (size_t at = utf8.find(kReplacementChar); at != std::string::npos; at = utf8.find(kReplacementChar, at + 3))
    ++shown;
  if (shown > own) return ReasonBadCp932();
  return {};
}

}  // namespace

std::string ReadBriefText(const std::string& path, bool cp932, std::string& text, bool* cut,
                          std::vector<uint8_t>* bytesOut) {
  std::vector<uint8_t> bytes;
  TReadInfo info;
  if (std::string why = ReadFileStart(path, bytes, kBriefMaxBytes, &info); !why.empty()) return why;
  if (info.Cut) {
    // Cut at the last line end within the limit, so no line or character is split.
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] != '\n' && bytes[end - 1] != '\r') --end;
    bytes.resize(end);
  }
  if (cut) *cut = info.Cut;
  // The lines joined into one text (every CR and LF dropped); then converted
  // once.
  std::string joined;
  joined.reserve(bytes.size());
  for (const uint8_t c : bytes)
    if (c != '\r' && c != '\n') joined += char(c);
  text = cp932 ? Cp932ToUtf8(joined) : std::move(joined);
  if (bytesOut) *bytesOut = std::move(bytes);
  return {};
}

bool TForm1::ReadBriefFile() {
  // A game started from a desktop menu has another working folder, so the
  // program's folder is the second place to look.
  const std::string own = ResolvePath(ProgramDir, "brief.orv");
  // When the working folder is the program's, the file is named by its whole path.
  std::vector<std::string> candidates = {"brief.orv", own};
  if (SameFile(candidates[0], own)) candidates.erase(candidates.begin());
  std::vector<std::pair<std::string, std::string>> problems;  // path, reason
  std::vector<uint8_t> bytes;
  std::string text;
  bool cut = false;
  BriefPath.clear();
  BriefNotes_.clear();
  for (const std::string& path : candidates) {
    const std::string why = ReadBriefText(path, true, text, &cut, &bytes);
    if (why.empty()) {
      BriefPath = path;
      break;
    }
    if (why != SystemReason(ENOENT)) problems.emplace_back(path, why);
  }
  // The reasons are made before the language is chosen, in Japanese, which
  // is the key of their translation: Tr finds it when they are said.
  if (BriefPath.empty()) {
    // Before the options are read: in the language of the environment.
    ChooseTextLanguage();
    std::string message = problems.empty() ? Tr("ファイル brief.orv が見つかりません (入出力エラー 2)。\n"
                                                "作業フォルダにもプログラムのフォルダにもありません。")
                                           : Tr("ファイル brief.orv を読み込めません。");
    for (const auto& [path, why] : problems) message.append("\n").append(ReadFailure(path, Tr(why)));
    Dev.System->MessageBox(message, "Orvanta");
    return false;
  }
  // The one that was not usable is said even though another was found.
  for (const auto& problem : problems)
    BriefNotes_.push_back([this, problem] {
      return TrF("%s。%s を使います", ReadFailure(problem.first, Tr(problem.second)), BriefPath);
    });
  if (cut)
    BriefNotes_.push_back([this] {
      return TrF("%s。初めの %s MB だけを使います", ReadFailure(BriefPath, ReasonTooLarge(kBriefMaxBytes)),
                 kBriefMaxBytes >> 20);
    });
  BriefText = std::move(text);
  if (const std::string why = BriefDamage(bytes, BriefText); !why.empty())
    BriefNotes_.push_back(
        [this, why] { return TrF("%s。ブリーフィングが正しく出ないことがあります", DamagedFile(BriefPath, Tr(why))); });
  return true;
}

void TForm1::CheckBriefSections() {
  for (const auto& note : BriefNotes_) Dev.System->Report(note());
  BriefNotes_.clear();
  // The game's own brief file: the briefing finds a mission's text from
  // "[" + code to code + "]" in its Shift-JIS form.
  if (BriefPath.empty() || !JapaneseTexts()) return;
  std::string first;
  int missing = 0;
  const std::string& text = BriefBytes();
  std::set<std::string> seen;
  for (const TMissionData& m : MissionData) {
    if (m.CodeName.empty() || !seen.insert(m.CodeName).second) continue;
    const std::string code = Utf8ToCp932(m.CodeName);
    if (text.find("[" + code) != std::string::npos && text.find(code + "]") != std::string::npos) continue;
    if (missing++ == 0) first = m.CodeName;
  }
  if (missing == 0) return;
  const std::string what = missing == 1 ? TrF("%s の説明がありません", first)
                                        : TrF("%s ほか %s 件のミッションの説明がありません", first, missing - 1);
  Dev.System->Report(TrF("%s。その説明は空になります", DamagedFile(BriefPath, what)));
}

const std::string& TForm1::BriefBytes() {
  if (BriefBytesOf_ != BriefText) {
    BriefBytes_ = Utf8ToCp932(BriefText);
    BriefBytesOf_ = BriefText;
  }
  return BriefBytes_;
}

}  // namespace orv
