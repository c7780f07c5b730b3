// Mission files: the list of "Append/*.apm", the header read when one is
// chosen, and the builder of mission 899 that places the file's units.
#include "missions/AppendMis.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Row of MissionData that SelectAppendFile fills from the chosen file and LoadAppendMission reads
// back.
constexpr int kFileMission = 899;
constexpr char kCR = '\r';

// A value of a mission file that is a number, but beyond what 32 bits hold.
std::string IntegerRangeReport(const std::string& section, const std::string& key, const std::string& value, int def) {
  return TrF("[%s]の%sの値%sは整数の範囲（-2147483648～2147483647）を超えています。既定値%sを使います", section, key,
             value, def);
}

bool HasByteOrderMark(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// Whether the bytes of a mission file (or the first of them) are read as
// UTF-8: with a byte-order mark, or valid UTF-8 with non-ASCII text.
bool ReadsAsUtf8(const std::string& text) {
  const bool nonAscii = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  return HasByteOrderMark(text) || (nonAscii && IsValidUtf8(text));
}

// One mission file opened for reading. The file is Shift-JIS as players have
// always written them; a file saved by a modern editor as UTF-8 (valid UTF-8
// with non-ASCII text, or with a byte-order mark) is read as UTF-8 instead.
// The file is read once, and its text given to the INI reader, which does not
// know byte-order marks, without one.
class TMissionFile {
 public:
  // Integers out of range are reported to reportTo when one is given.
  explicit TMissionFile(const std::string& path, TForm1* reportTo = nullptr) : ReportTo_(reportTo) {
    std::vector<uint8_t> bytes;
    ReadError_ = ReadWholeFile(path, bytes);
    Readable_ = ReadError_.empty();
    std::string text(bytes.begin(), bytes.end());
    Utf8_ = ReadsAsUtf8(text);
    if (HasByteOrderMark(text)) text.erase(0, 3);
    Ini_.emplace(path, std::move(text));
  }

  bool Readable() const { return Readable_; }
  const std::string& ReadError() const { return ReadError_; }
  TIniDamage Damage() const { return Ini_->Damage(); }
  // A section counts only when it holds a key.
  bool HasSection(const std::string& section) const { return !Ini_->ReadSection(section).empty(); }
  bool Has(const std::string& section, const std::string& key) const { return Ini_->ValueExists(section, key); }
  // The value in UTF-8; def is already UTF-8.
  std::string Str(const std::string& section, const std::string& key, const std::string& def) const {
    if (!Ini_->ValueExists(section, key)) return def;
    const std::string raw = Ini_->ReadString(section, key, "");
    return Utf8_ ? SanitiseUtf8(raw) : Cp932ToUtf8(raw);
  }
  // A value that does not parse yields def, as the framework's reader has
  // it; a number beyond 32 bits does too, and is said, since it looks like a
  // number the author meant.
  int Int(const std::string& section, const std::string& key, int def) const {
    if (!Ini_->ValueExists(section, key)) return def;
    const std::string raw = Ini_->ReadString(section, key, "");
    int v = def;
    const TIniInteger kind = ParseIniIntegerKind(raw, v);
    if (kind == TIniInteger::OutOfRange && ReportTo_)
      ReportTo_->ShowMissionError(IntegerRangeReport(section, key, raw, def));
    return kind == TIniInteger::Ok ? v : def;
  }

 private:
  TForm1* ReportTo_ = nullptr;
  std::string ReadError_;
  bool Readable_ = false;
  bool Utf8_ = false;
  std::optional<TIniFile> Ini_;
};

// Keyword as the file spells it, and the member it sets.
template <typename M>
struct TKeyword {
  const char* Word;
  M Member;
};

// Words are searched as substrings of the whole value, so no word may contain another. A new word
// "NoTarget", for instance, would also match "target", set both members and upset the count.
constexpr TKeyword<TActFactorM> kFactorWords[] = {
    {"Embark", TActFactorM::Embark},
    {"NoBomb", TActFactorM::Nobomb},
    {"NoGun", TActFactorM::Nogun},
    {"Lessfuel", TActFactorM::LessFuel},
    {"HalfHP", TActFactorM::HalfHP},
    {"InitOnBase", TActFactorM::InitOnBase},
    {"StandInLine", TActFactorM::StandInLine},
    {"Destination", TActFactorM::Destination},
    {"GoDestined", TActFactorM::GoDestined},
    {"freeze", TActFactorM::freeze},
    {"target", TActFactorM::Target},
    {"EID", TActFactorM::EID},
    {"PreferDF", TActFactorM::PreferDF},
    {"ICOnly", TActFactorM::ICOnly},
    {"NoTargNoMove", TActFactorM::NoTargNoMove},
    {"NoStrafe", TActFactorM::NoStrafe},
    {"Escaper", TActFactorM::Escaper},
    {"ZoneDefense", TActFactorM::ZoneDefense},
    {"PinPointBomb", TActFactorM::PinPointBomb},
    {"BombAbout", TActFactorM::BombAbout},
    {"NoShot", TActFactorM::Noshot},
};

constexpr TKeyword<TcampFactorM> kWinCondWords[] = {
    {"NoEnemyFighter", TcampFactorM::NoEnemyFighter},
    {"NoEnemyBomber", TcampFactorM::NoEnemyBomber},
    {"NoEnemyFleet", TcampFactorM::NoEnemyFleet},
    {"NoEnemyTank", TcampFactorM::NoEnemyTank},
    {"NoEnemyHead", TcampFactorM::NoEnemyHead},
    {"NoEnemyEmbark", TcampFactorM::NoEnemyEmbark},
    {"SplashOne", TcampFactorM::SplashOne},
    {"Splash80Per", TcampFactorM::Splash80Per},
    {"Splash50per", TcampFactorM::Splash50Per},
    {"PassDestined", TcampFactorM::PassDestined},
    {"TargetEscape", TcampFactorM::TargetEscape},
    {"NoEnemyUnrelease", TcampFactorM::NoEnemyUnrelease},
    {"SplashAllTarget", TcampFactorM::SplashAllTarget},
    {"OrCheck", TcampFactorM::OrCheck},
};

constexpr TKeyword<TCampEscFactorM> kEscapeWords[] = {
    {"NoL", TCampEscFactorM::NoL},   {"NoR", TCampEscFactorM::NoR}, {"Succeed", TCampEscFactorM::Succeed},
    {"fail", TCampEscFactorM::fail}, {"HTF", TCampEscFactorM::HTF},
};

// Every keyword found anywhere in value (ignoring case) and how many there were.
template <typename S, typename M, size_t N>
S CollectKeywords(const std::string& value, const TKeyword<M> (&words)[N], int& found) {
  // A word written twice is found once: "NoGun,NoGun" gives found = 1 beside one comma, which the
  // callers then report as a mismatch.
  S set;
  found = 0;
  for (const TKeyword<M>& w : words)
    if (ContainsIgnoreCase(value, w.Word) && !set.Has(w.Member)) {
      set.Include(w.Member);
      ++found;
    }
  return set;
}

// Commas of the value without its last character, so that a trailing comma
// is allowed.
int CountCommas(const std::string& value) {
  int n = 0;
  // Writing i + 1 < size() keeps an empty value from wrapping around, as size() - 1 would.
  // "NoGun,freeze," gives 1: the first comma counts, the last character is not looked at.
  for (size_t i = 0; i + 1 < value.size(); ++i) n += value[i] == ',';
  return n;
}

template <typename S>
std::string ListText(S s, const char* const* names) {
  // Built as the original did: names each followed by ", ", the last two
  // characters then replaced by "]" (which leaves "]" alone for none).
  std::string t = "[";
  // The bit position of a member is also its index in names, so the name table must follow the
  // order of the enum and have S::Count entries.
  for (int m = 0; m < S::Count; ++m)
    if ((s.Bits() >> m) & 1u) t += std::string(names[m]) + ", ";
  return t.substr(0, t.size() >= 2 ? t.size() - 2 : 0) + "]";
}

std::string MismatchTail(const std::string& value, const std::string& list) {
  return std::string(1, kCR) + Tr("ファイルの記述内容:") + value + kCR + kCR + Tr("識別できたファクター:") + list;
}

// Changes only the letters A to Z. Bytes of multi-byte characters pass through untouched, so a
// wrong set name is still readable in the error message.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string FactorListText(TActFactor s) { return ListText(s, kActFactorNames); }
std::string CampFactorListText(TcampFactor s) { return ListText(s, kCampFactorNames); }
std::string CampEscFactorListText(TCampEscFactor s) { return ListText(s, kCampEscFactorNames); }

TActFactor ReadFactorList(const std::string& section, const std::string& value, std::string& report) {
  report.clear();
  if (value.empty()) return {};
  int found = 0;
  const TActFactor s = CollectKeywords<TActFactor>(value, kFactorWords, found);
  const int commas = CountCommas(value);
  if (found != commas + 1)
    report = TrF("%s%sセクション:[%s]のFactorに、スペルミスまたは余分な記述があります", commas, found, section) +
             MismatchTail(value, FactorListText(s));
  return s;
}

TcampFactor ReadWinCondList(const std::string& section, const std::string& value, std::string& report) {
  report.clear();
  int found = 0;
  const TcampFactor s = CollectKeywords<TcampFactor>(value, kWinCondWords, found);
  if (found != CountCommas(value) + 1)
    report = TrF("セクション:[%s]のWinCondファクターに、スペルミスまたは余分な記述があります", section) +
             MismatchTail(value, CampFactorListText(s));
  return s;
}

TCampEscFactor ReadEscapeList(const std::string& section, const std::string& value, std::string& report) {
  report.clear();
  int found = 0;
  const TCampEscFactor s = CollectKeywords<TCampEscFactor>(value, kEscapeWords, found);
  if (found != CountCommas(value) + 1)
    report = TrF("セクション:[%s]のEscapeファクターに、スペルミスまたは余分な記述があります", section) +
             MismatchTail(value, CampEscFactorListText(s));
  return s;
}

TActFactor TForm1::ParseFactor(const std::string& section, const std::string& text) {
  std::string report;
  TActFactor s = ReadFactorList(section, text, report);
  // The report does not stop the load; the members that were recognised go to the caller either
  // way. ParseWinCond and ParseEscape work alike.
  if (!report.empty()) ShowMissionError(report);
  return s;
}

TcampFactor TForm1::ParseWinCond(const std::string& section, const std::string& text) {
  std::string report;
  TcampFactor s = ReadWinCondList(section, text, report);
  if (!report.empty()) ShowMissionError(report);
  return s;
}

TCampEscFactor TForm1::ParseEscape(const std::string& section, const std::string& text) {
  std::string report;
  TCampEscFactor s = ReadEscapeList(section, text, report);
  if (!report.empty()) ShowMissionError(report);
  return s;
}

namespace {

// The mission folders, the installed one first; one folder when the game
// writes beside its program.
std::vector<std::string> AppendFolders(const TForm1& f) {
  std::vector<std::string> folders{ResolvePath(f.ProgramDir, "Append")};
  if (f.WriteFolder() != f.ProgramDir) folders.push_back(ResolvePath(f.WriteFolder(), "Append"));
  return folders;
}

std::string InFolder(std::string folder, const std::string& name) {
  // The listed name is the exact name in the folder; joining it directly
  // keeps a name that holds a backslash in one piece.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

// The mission's Name for the list, read from the top of the file alone: a
// long file costs no more than a short one. The encoding is told as for the
// whole file, from the part read.
std::string ListedName(const std::string& path) {
  std::string raw, head;
  if (!ReadIniHeadValue(path, "Mission", "Name", raw, &head)) return Tr("*無題*");
  return ReadsAsUtf8(head) ? SanitiseUtf8(raw) : Cp932ToUtf8(raw);
}

}  // namespace

void TForm1::ScanAppendFolder() {
  // The installed files, then the player's own; a name in both is the
  // player's file, listed once among the player's.
  const std::vector<std::string> folders = AppendFolders(*this);
  std::vector<std::pair<std::string, std::string>> files;  // folder, name
  for (size_t k = 0; k < folders.size(); ++k) {
    const std::vector<std::string> names = ListFiles(folders[k], "*.apm");
    if (k > 0)
      std::erase_if(files, [&](const auto& e) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return SameTextIgnoreCase(n, e.second); });
      });
    for (const std::string& n : names) files.emplace_back(folders[k], n);
  }
  for (int i = 1; i <= kAppendMaxFiles; ++i) {
    TAppend& a = AppendList[size_t(i)];
    a.Index = i;
    if (size_t(i) <= files.size()) {
      const auto& [folder, name] = files[size_t(i - 1)];
      a.FileName = name;
      a.ShownName = FileNameToUtf8(name);
      a.Exists = 1;
      a.Name = ListedName(InFolder(folder, name));
    } else {
      // A row left from an earlier scan must not keep naming a file.
      a.FileName.clear();
      a.ShownName.clear();
      a.Exists = 0;
      a.Name = "<No File>";
    }
    a.Line = a.ShownName + ":" + a.Name;
  }
}

void TForm1::SelectAppendFile(int32_t row) {
  if (row < 1 || row > kAppendMaxFiles) return;
  const TAppend& entry = AppendList[size_t(row)];
  // The player's file of that name when there is one, as the list has it.
  const std::vector<std::string> folders = AppendFolders(*this);
  std::string path = InFolder(folders.front(), entry.FileName);
  for (size_t k = folders.size(); k-- > 1;)
    if (FileExists(InFolder(folders[k], entry.FileName))) {
      path = InFolder(folders[k], entry.FileName);
      break;
    }
  TMissionFile f(path, this);
  // Lines of binary garbage (a damaged file) are passed over by the reader,
  // as any line that is no key; they are said, once, when the file is picked.
  if (const TIniDamage d = f.Damage(); d.BinaryLines > 0)
    ShowMissionError(TrF("%s の %s 行目から、テキストではないバイトを含む行が %s 行あります。その行は読み飛ばします",
                         path, d.FirstBinaryLine, d.BinaryLines));

  SelectedAppend = entry;
  SelectedAppend.Comment = "#" + f.Str("Mission", "Message", "*No Comment*");
  SelectedAppend.Index = row;
  SelectedAppend.FileName = path;

  TMissionData& m = MissionData[kFileMission];
  m.Title = entry.Name;
  // Ranks beyond the briefing's ten labels and skies beyond the four
  // pictures fall back to their defaults.
  m.Rank = f.Int("Mission", "Rank", 9);
  if (!InRange(m.Rank, 0, 9)) m.Rank = 9;
  m.CaptWin = f.Str("Mission", "Capt_Win", "");
  m.CaptLose = f.Str("Mission", "Capt_Lose", "");
  m.Author = f.Str("Mission", "Author", "");
  m.DfPlane = f.Str("Mission", "DfPlane", "Zero21");
  m.MissionFlags = f.Int("Mission", "PlaneSelectable", 0) == 1 ? int16_t(PlaneSelectable) : int16_t(0);
  m.Map = f.Str("MIssion", "Map", "陸陸陸");
  m.Reward = f.Int("Mission", "reward", 1000);
  m.SkyIndex = f.Int("Mission", "Sky", 0);
  if (!InRange(m.SkyIndex, 0, 3)) m.SkyIndex = 0;
  const int type = f.Int("Mission", "type", 0);
  if (InRange(type, 0, 3)) m.MissionType = uint8_t(type);
}

void TForm1::LoadAppendMission() {
  TMissionFile f(SelectedAppend.FileName, this);
  const TMissionData& m = MissionData[kFileMission];

  // A file that cannot be read at all is said once, not as four missing
  // sections; the battle still starts, with the defaults.
  if (!f.Readable()) ShowMissionError(ReadFailure(SelectedAppend.FileName, f.ReadError()));
  for (const char* s : {"Mission", "Camp1", "Camp2", "PlayerUnit"})
    if (f.Readable() && !f.HasSection(s))
      ShowMissionError(TrF(
          "必須セクション[%s]が見当たりません。F5キーでメニューに戻り、後でミッションファイルを確認してください。", s));

  for (int k = 1; k <= 2; ++k) {
    const std::string section = "Camp" + std::to_string(k);
    TCamp& c = Camp[size_t(k)];
    c.Name = f.Str(section, "Name", "");
    if (c.Name.empty()) c.Name = k == 1 ? Tr("友軍") : Tr("敵軍");
    c.WaveCount = 1;
    c.Waves[0].Comment = f.Str(section, "Wave1_comment", "");
    for (int n = 2; n <= 9; ++n) {
      TCampWave& w = c.Waves[size_t(n - 1)];
      const std::string key = "Wave" + std::to_string(n);
      if (!f.Has(section, key + "_time")) {
        // A wave the file skips is an empty one.
        w.Time = 0;
        w.Comment.clear();
        continue;
      }
      c.WaveCount = uint8_t(n);
      w.Time = f.Int(section, key + "_time", 0);
      w.Comment = f.Str(section, key + "_comment", "");
      const int32_t before = c.Waves[size_t(n - 2)].Time;
      if (w.Time < before) {
        ShowMissionError(TrF("[%s]の第%s派発進タイミングが第%s派より前です", section, n, n - 1));
        w.Time = before;
      }
    }
    c.EscFactors = ParseEscape(section, f.Str(section, "Escape", "[]"));
    c.Factors = ParseWinCond(section, f.Str(section, "WinCond", "[]"));
    if (c.Factors.Empty()) ShowMissionError(TrF("[%s]の勝利条件が設定されていません", section));
  }

  // Blocks 0 .. N+2 lie in the world's margins or on the map.
  const int32_t letters = IMin(IMax(m.MapWidth / kBlockWidth, 0), kMaxMapLetters);
  auto readPosition = [&](const std::string& section) {
    int32_t block = f.Int(section, "Block", 2);
    if (!InRange(block, 0, letters + 2)) block = 2;
    int32_t sector = f.Int(section, "Sector", 5);
    if (!InRange(sector, 1, 13)) sector = 5;
    return BlockSectorToX(block, sector);
  };

  // The player first, so that it takes slot 0.
  CurCamp = 1;
  {
    const std::string type =
        (m.MissionFlags & PlaneSelectable) ? ChosenPlaneName() : f.Str("PlayerUnit", "UnitName", m.DfPlane);
    const int32_t x = readPosition("PlayerUnit");
    const TActFactor factors = ParseFactor("PlayerUnit", f.Str("PlayerUnit", "Factor", ""));
    PlaceUnits(type, 1, x, factors);
  }

  std::array<int32_t, 3> highest{1, 1, 1};
  for (int s = 1; s <= 99; ++s) {
    const std::string section = "UnitSet" + std::to_string(s);
    if (!f.HasSection(section)) continue;
    CurCamp = f.Int(section, "Camp", CurCamp);
    if (!InRange(CurCamp, 0, 3)) CurCamp = 1;
    CurLevel = f.Int(section, "level", CurLevel);
    if (!InRange(CurLevel, 1, 6)) CurLevel = 3;
    CurWave = f.Int(section, "wave", CurWave);
    if (!InRange(CurWave, 1, Camp[size_t(CurCamp)].WaveCount + 1)) CurWave = 1;
    if (CurCamp == 1 || CurCamp == 2) highest[size_t(CurCamp)] = IMax(highest[size_t(CurCamp)], CurWave);

    const std::string unitName = f.Str(section, "UnitName", "Zero21");
    const int32_t x = readPosition(section);
    const TActFactor factors = ParseFactor(section, f.Str(section, "Factor", ""));
    int32_t num = f.Int(section, "Num", 1);
    if (!InRange(num, 1, 51)) num = 1;

    bool placed = false;
    if (f.Has(section, "SetName")) {
      const std::string set = AsciiLower(f.Str(section, "SetName", ""));
      placed = true;
      if (set == "minibase")
        minibase(x);
      else if (set == "minibase2")
        minibase2(x);
      else if (set == "modbase")
        modbase(x);
      else if (set == "modbase2")
        modbase2(x);
      else if (set == "largebase")
        largebase(x);
      else if (set == "supplybase")
        supplybase(x);
      else if (set == "armybase")
        armybase(x);
      else if (set == "armybase2")
        armybase2(x);
      else if (set == "jhouse")
        jhouse(num, x);
      else if (set == "ehouse")
        ehouse(num, x);
      else if (set == "city")
        city(num, x);
      else if (set == "taskforce1")
        taskforce1(x, factors);
      else if (set == "taskforce2")
        taskforce2(x, factors);
      else if (set == "taskforce3")
        taskforce3(x, factors);
      else if (set == "randomtree")
        PlaceRandomTrees(num);
      else {
        placed = false;
        if (!set.empty()) ShowMissionError(TrF("セット名認識エラー:%s", set) + kCR + Tr("スペルを確認してください。"));
      }
    }
    if (placed) continue;
    if (factors.Has(TActFactorM::Embark))
      EmbarkUnits(unitName, num, factors);
    else
      PlaceUnits(unitName, num, x, factors);
  }

  for (int k = 1; k <= 2; ++k) {
    TCamp& c = Camp[size_t(k)];
    if (highest[size_t(k)] < c.WaveCount) {
      ShowMissionError(TrF("[CAMP%s]のwave設定は%sですが、ユニットが第%s派までしか設定されていません", k,
                           int(c.WaveCount), highest[size_t(k)]));
      c.WaveCount = uint8_t(highest[size_t(k)]);
    }
  }
}

}  // namespace orv
