// The replay file: its text, its reader (which refuses anything it did not
// write), the battle checksum, the files of the replay folder and the input
// a recorded or replayed battle reads.
#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

// The trailing space parts the magic from the version number, which ParseReplay reads from the
// rest of the first line.
constexpr std::string_view kMagic = "ORVANTA-REPLAY ";
constexpr std::string_view kSumKey = "Sum=";
constexpr size_t kMaxText = 1024;  // longest text value (titles, names)
constexpr int kRunsPerLine = 16;

// ParseReplay compares against these same words, so changing one here without changing it there
// makes every new file with that ending unreadable.
const char* EndName(TReplayEnd e) {
  switch (e) {
    case TReplayEnd::Result: return "result";
    case TReplayEnd::F5: return "F5";
    default: return "cut";
  }
}

// Text values stay on their line.
std::string OneLine(const std::string& s) {
  // A line break inside a value would be read back as the start of another line, so breaks become
  // spaces. Text that is not valid UTF-8 is written as an empty value, because TakeText would
  // refuse it and the whole file with it.
  std::string t = s.substr(0, kMaxText);
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return IsValidUtf8(t) ? t : std::string();
}

std::string Ints(const int32_t* v, size_t n) {
  std::string t;
  for (size_t i = 0; i < n; ++i) t += (i ? " " : "") + std::to_string(v[i]);
  return t;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes missing from the last group count as zero and their digits are written as "=". The
    // single byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so "TQ==".
    const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 |
                       (i + 1 < bytes.size() ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0u) |
                       (i + 2 < bytes.size() ? uint32_t(uint8_t(bytes[i + 2])) : 0u);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kB64[n & 63] : '=';
  }
  return out;
}

// Strict: whole quads, padding only at the very end.
bool FromBase64(std::string_view text, std::string& out) {
  if (text.size() % 4 != 0) return false;
  out.clear();
  out.reserve(text.size() / 4 * 3);
  auto value = [](char c) -> int {
    // strchr also finds the terminating zero of the table, so a zero character is sorted out
    // first; it would otherwise pass as digit 64. "=" is not in the table and gives -1, which is
    // what refuses padding in a wrong place.
    const char* p = c ? std::strchr(kB64, c) : nullptr;
    return p ? int(p - kB64) : -1;
  };
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // The padding is 0, 1 or 2. An "=" in third place without one in fourth counts as no padding
    // and then fails as a digit.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    int v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = k >= 4 - pad ? 0 : value(text[i + size_t(k)]);
      if (v[k] < 0) return false;
    }
    const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
    // The cast keeps the low eight bits of each shift. Two padding signs leave one byte of the
    // group, one leaves two.
    out += char(n >> 16);
    if (pad < 2) out += char(n >> 8);
    if (pad < 1) out += char(n);
  }
  return true;
}

bool ParseInt(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
  // Twenty characters hold the longest 64-bit value, the lowest negative one with its sign.
  if (s.empty() || s.size() > 20) return false;
  const char* first = s.data();
  const char* last = first + s.size();
  auto [end, ec] = std::from_chars(first, last, out);
  // from_chars stops at the first character it can't use, so "12x" parses as 12; comparing end
  // with last is what refuses it. Leading spaces and a plus sign fail too.
  return ec == std::errc() && end == last && out >= lo && out <= hi;
}

template <typename T>
bool ParseInto(std::string_view s, int64_t lo, int64_t hi, T& out) {
  // Parsing goes through a local, so out keeps its old value on failure. The range lo..hi has to
  // fit T, or the cast would change the number.
  int64_t v = 0;
  if (!ParseInt(s, lo, hi, v)) return false;
  out = T(v);
  return true;
}

// Takes digits of either case without a "0x" prefix or a sign. With at most 16 digits the value
// fits 64 bits.
bool ParseHex(std::string_view s, size_t maxDigits, uint64_t& out) {
  if (s.empty() || s.size() > maxDigits) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && end == s.data() + s.size();
}

// Space-separated integers, exactly n of them, each in lo..hi.
template <size_t N>
bool ParseList(std::string_view s, int64_t lo, int64_t hi, std::array<int32_t, N>& out) {
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) {
    const size_t sp = s.find(' ', at);
    // Two spaces in a row, or one at either end, give an empty item, which ParseInt refuses. The
    // text has to be spaced exactly as Ints writes it.
    const std::string_view item = s.substr(at, sp == std::string_view::npos ? std::string_view::npos : sp - at);
    if (!ParseInto(item, lo, hi, out[i])) return false;
    if (i + 1 < N && sp == std::string_view::npos) return false;
    if (i + 1 == N && sp != std::string_view::npos) return false;
    // After the last item sp is npos and this wraps to 0, which does no harm because the loop ends
    // there.
    at = sp + 1;
  }
  return true;
}

// The lines of the text before the check line, read one "Key=value" at a time.
class TLines {
 public:
  // Only a view is kept, so the text must outlive the reader and every key and value taken from
  // it.
  explicit TLines(std::string_view text) : Text_(text) {}
  bool AtEnd() const { return At_ >= Text_.size(); }
  // The next line's key and value; false at the end or on a line without "=".
  bool Peek(std::string_view& key, std::string_view& value) const {
    if (AtEnd()) return false;
    const size_t nl = Text_.find('\n', At_);
    const std::string_view line = Text_.substr(At_, nl - At_);
    // The key ends at the first "=", so a value may hold more of them, as titles and Base64
    // padding do.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
  }
  void Next() {
    const size_t nl = Text_.find('\n', At_);
    At_ = nl == std::string_view::npos ? Text_.size() : nl + 1;
  }
  // The value of the next line, which must have this key.
  bool Take(std::string_view key, std::string_view& value) {
    std::string_view k;
    // With another key the position stays put, though value has been overwritten by then. Since
    // each line must be the expected one, the order of lines in the file is fixed.
    if (!Peek(k, value) || k != key) return false;
    Next();
    return true;
  }

 private:
  std::string_view Text_;
  size_t At_ = 0;
};

bool TakeText(TLines& l, std::string_view key, std::string& out) {
  std::string_view v;
  // The length limit is the one OneLine cuts to, so a value written by ReplayText passes here.
  if (!l.Take(key, v) || v.size() > kMaxText || !IsValidUtf8(v)) return false;
  out = std::string(v);
  return true;
}

template <typename T>
bool TakeInt(TLines& l, std::string_view key, int64_t lo, int64_t hi, T& out) {
  std::string_view v;
  return l.Take(key, v) && ParseInto(v, lo, hi, out);
}

// Width in half-width columns, as the menu's fixed face draws it.
int Columns(uint32_t cp) { return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2; }

// The leading part of s that fits in cols columns ("…" ends a cut text).
std::string FitColumns(const std::string& s, int cols) {
  std::vector<std::pair<size_t, int>> chars;  // byte offset, width
  for (size_t i = 0; i < s.size();) {
    const uint8_t b = uint8_t(s[i]);
    // The lead byte gives the length of the sequence, and the mask below keeps its payload bits:
    // 0x1F for two bytes, 0x0F for three, 0x07 for four. The text is expected to be UTF-8.
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
    chars.emplace_back(i, Columns(cp));
    i += n;
  }
  int total = 0;
  for (const auto& c : chars) total += c.second;
  if (total <= cols) return s;
  int used = 0;
  for (const auto& [at, w] : chars) {
    // Two columns are held back for the "…", which is itself full width. With 40 columns a text
    // that is too long keeps at most 38 of them, and the cut falls between characters.
    if (used + w > cols - 2) return s.substr(0, at) + "…";
    used += w;
  }
  return s;
}

// "auto-YYYYMMDD-HHMMSS[-N].orvrep": the stamp and N (1 without a suffix), or false.
bool AutoNameOrder(const std::string& name, std::string& stamp, int& n) {
  const std::string head = "auto-", tail = ".orvrep";
  // The length test comes first because the loop below reads 15 characters of the middle part
  // without checking its size.
  if (name.size() < head.size() + 15 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string mid = name.substr(head.size(), name.size() - head.size() - tail.size());
  for (size_t i = 0; i < 15; ++i)
    if (i == 8 ? mid[i] != '-' : (mid[i] < '0' || mid[i] > '9')) return false;
  stamp = mid.substr(0, 15);
  n = 1;
  if (mid.size() == 15) return true;
  int64_t v = 0;
  // A suffix starts at 2, as the name without one already stands for 1; "-1" or a bare "-" is no
  // automatic name.
  if (mid[15] != '-' || !ParseInt(std::string_view(mid).substr(16), 2, 99999, v)) return false;
  n = int(v);
  return true;
}

// The check line's sum: every line before it but the input's. A changed
// input is still a replay; its checksums tell from which frame on it differs.
uint32_t BodySum(std::string_view body) {
  std::string kept;
  kept.reserve(body.size());
  for (size_t at = 0; at < body.size();) {
    size_t nl = body.find('\n', at);
    nl = nl == std::string_view::npos ? body.size() : nl + 1;
    const std::string_view line = body.substr(at, nl - at);
    // The Polls line stays in the sum, so an edited input still has to add up to the recorded
    // number of polls to be accepted by ParseReplay.
    if (line.substr(0, 6) != "Input=") kept += line;
    at = nl;
  }
  return Crc32(kept);
}

}  // namespace

int64_t TReplay::PollCount() const {
  // Summed in 64 bits, since a single run may already hold the largest 32-bit count.
  int64_t n = 0;
  for (const TReplayRun& r : Input) n += r.Count;
  return n;
}

uint16_t EncodeInput(const TInputState& s) {
  // Only the sign of an axis is kept: negative, zero and positive become 0, 1 and 2. X takes bits
  // 0-1, Y bits 2-3, the five buttons bits 4-8 and Ctrl bit 9. Neutral input is 1 | 1 << 2 = 5;
  // right with button 0 is 2 | 4 | 16 = 0x16.
  auto axis = [](int v) { return uint16_t((v > 0) - (v < 0) + 1); };
  uint16_t c = uint16_t(axis(s.X) | axis(s.Y) << 2);
  for (int b = 0; b < 5; ++b)
    if (s.Buttons[b]) c = uint16_t(c | 1u << (4 + b));
  if (s.Ctrl) c = uint16_t(c | 1u << 9);
  return c;
}

TInputState DecodeInput(uint16_t code) {
  TInputState s;
  // The inverse of EncodeInput. An axis field of 3 would come out as 2, a value no recording
  // holds; ParseReplay refuses such codes before they get here.
  s.X = int(code & 3) - 1;
  s.Y = int((code >> 2) & 3) - 1;
  for (int b = 0; b < 5; ++b) s.Buttons[b] = (code >> (4 + b)) & 1;
  s.Ctrl = (code >> 9) & 1;
  return s;
}

void AppendPoll(std::vector<TReplayRun>& runs, uint16_t code) {
  // A run at the largest count is closed and a new one begun, because one more would wrap it to 0
  // and lose its polls.
  if (!runs.empty() && runs.back().Code == code && runs.back().Count < 0xFFFFFFFFu)
    ++runs.back().Count;
  else
    runs.push_back({1, code});
}

// Writes the lines in the order in which ParseReplay takes them. A line added, dropped or moved
// here needs the same change there, and files already written then no longer read under the same
// version number.
std::string ReplayText(const TReplay& r) {
  const TReplayStart& s = r.Start;
  std::string t;
  t.reserve(4096 + r.Input.size() * 8 + s.Apm.size() * 4 / 3);
  auto line = [&t](const char* key, const std::string& value) {
    t += key;
    t += '=';
    t += value;
    t += '\n';
  };
  t += std::string(kMagic) + std::to_string(kReplayVersion) + "\n";
  line("Date", OneLine(r.Date));
  line("Mission", std::to_string(r.Mission));
  line("Code", OneLine(r.Code));
  line("Title", OneLine(r.Title));
  line("Plane", OneLine(r.Plane));
  line("Seed", std::to_string(s.Seed));
  line("MissionNo", std::to_string(s.MissionNo));
  line("PlaneSel", Ints(s.PlaneSel.data(), s.PlaneSel.size()));
  line("PlayerFig", std::to_string(s.PlayerFig));
  line("Side2Fig", std::to_string(s.Side2Fig));
  line("DemoVariant", std::to_string(s.DemoVariant));
  line("EasyMode", std::to_string(s.EasyMode));
  line("RevControl", std::to_string(s.RevControl));
  line("ABLEND", std::to_string(s.ABLEND));
  line("Autopilot", std::to_string(s.Autopilot));
  line("Button1Held", std::to_string(s.Button1Held));
  line("Camera", Ints(s.Camera.data(), s.Camera.size()));
  line("Camps", Ints(s.Camps.data(), s.Camps.size()));
  for (const auto& sl : s.SpeedLines) line("SpeedLine", Ints(sl.data(), sl.size()));
  // The mission file's lines are left out when there is none; the reader looks ahead for "ApmName"
  // to tell.
  if (!s.ApmName.empty() || !s.Apm.empty()) {
    line("ApmName", OneLine(s.ApmName));
    const std::string b64 = Base64(s.Apm);
    // Long data is split over several "Apm" lines of at most 76 digits, the limit the reader
    // checks. It joins them again before decoding.
    for (size_t i = 0; i < b64.size(); i += 76) line("Apm", b64.substr(i, 76));
  }
  for (size_t i = 0; i < r.Input.size(); i += kRunsPerLine) {
    std::string runs;
    for (size_t k = i; k < std::min(r.Input.size(), i + kRunsPerLine); ++k) {
      char buf[32];
      // A run is written as count in decimal, "*" and code in hex: 120 neutral polls are "120*5".
      std::snprintf(buf, sizeof buf, "%s%u*%x", k > i ? " " : "", unsigned(r.Input[k].Count),
                    unsigned(r.Input[k].Code));
      runs += buf;
    }
    line("Input", runs);
  }
  for (const TReplayKey& k : r.Keys) line("Key", std::to_string(k.Frame) + " " + std::to_string(k.Key));
  for (const TReplayCheck& c : r.Checks) {
    char buf[24];
    // Padded to 16 digits because the reader takes a hash of exactly that length.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(c.Hash));
    line("Check", std::to_string(c.Frame) + " " + buf);
  }
  line("Outcome", std::to_string(r.Outcome));
  line("Frames", std::to_string(r.Frames));
  line("Polls", std::to_string(r.PollCount()));
  line("End", EndName(r.End));
  char sum[16];
  // Summed before the check line is added, but with the line break that ends the End line; the
  // reader's body is cut at the same place.
  std::snprintf(sum, sizeof sum, "%08X", unsigned(BodySum(t)));
  return t + std::string(kSumKey) + sum + "\n";
}

std::string ParseReplay(const std::string& bytes, TReplay& out) {
  // Cleared first and filled only by the move at the end, so a refused file leaves an empty replay
  // and never a half-read one.
  out = TReplay{};
  if (bytes.empty()) return ReasonEmpty();
  if (bytes.size() > kReplayMaxBytes) return ReasonTooLarge(kReplayMaxBytes);
  if (bytes.compare(0, kMagic.size(), kMagic) != 0) return Tr("リプレイファイルではありません");
  // The check line is the last line; everything before it is summed. A
  // check line with more after it is a file with another's bytes behind it,
  // not one cut short.
  const size_t at = bytes.back() == '\n' ? bytes.rfind('\n', bytes.size() - 2) : std::string::npos;
  if (at == std::string::npos || bytes.compare(at + 1, kSumKey.size(), kSumKey) != 0)
    return bytes.find("\n" + std::string(kSumKey)) != std::string::npos ? Tr("検査行のあとに別のデータが続いています")
                                                                        : ReasonCutShort();
  // Keeps the line break at its end, as the writer's sum covers it.
  const std::string_view body = std::string_view(bytes).substr(0, at + 1);
  uint64_t sum = 0;
  if (!ParseHex(std::string_view(bytes).substr(at + 1 + kSumKey.size(), bytes.size() - at - 2 - kSumKey.size()), 8,
                sum) ||
      uint32_t(sum) != BodySum(body))
    return ReasonMismatch();

  // Always found, since body ends with a line break. The sum has been checked by now, so a damaged
  // version line is reported as damage and not as another version.
  const size_t nl = body.find('\n');
  int64_t version = 0;
  if (!ParseInt(body.substr(kMagic.size(), nl - kMagic.size()), 0, 1 << 30, version))
    return Tr("リプレイファイルではありません");
  if (version != kReplayVersion) return Tr("この版では読めない形式です");

  const std::string bad = Tr("内容が正しくありません");
  TReplay r;
  TReplayStart& s = r.Start;
  TLines l(body.substr(nl + 1));
  std::string_view v;
  // The conditions run from left to right and each takes one line, so their order is the file's
  // order.
  if (!TakeText(l, "Date", r.Date) || !TakeInt(l, "Mission", 0, kMissions - 1, r.Mission) ||
      !TakeText(l, "Code", r.Code) || !TakeText(l, "Title", r.Title) || !TakeText(l, "Plane", r.Plane) ||
      !TakeInt(l, "Seed", 0, 0xFFFFFFFFll, s.Seed) || !TakeInt(l, "MissionNo", 0, kMissions - 1, s.MissionNo))
    return bad;
  // The menu's own ranges: counts 0..120, placement 0..1, skill 0..4, the mission 0..999.
  if (!l.Take("PlaneSel", v) || !ParseList(v, 0, kMissions - 1, s.PlaneSel)) return bad;
  // PlaneSel holds two sides at 0-1 for the counts, 10-11 for placement and 20-21 for skill. These
  // get their narrower limits here; the rest keep the common one.
  for (int side = 0; side < 2; ++side)
    if (s.PlaneSel[size_t(side)] > 120 || s.PlaneSel[size_t(10 + side)] > 1 || s.PlaneSel[size_t(20 + side)] > 4)
      return bad;
  if (!TakeInt(l, "PlayerFig", 0, kFigRows - 1, s.PlayerFig) || !TakeInt(l, "Side2Fig", 0, kFigRows - 1, s.Side2Fig) ||
      !TakeInt(l, "DemoVariant", 0, 1, s.DemoVariant) || !TakeInt(l, "EasyMode", 0, 1, s.EasyMode) ||
      !TakeInt(l, "RevControl", 0, 1, s.RevControl) || !TakeInt(l, "ABLEND", 0, 1, s.ABLEND) ||
      !TakeInt(l, "Autopilot", 0, 1, s.Autopilot) || !TakeInt(l, "Button1Held", 0, 1, s.Button1Held))
    return bad;
  // The camera as the battle leaves it: pinned between the ceiling and the ground.
  if (!l.Take("Camera", v) || !ParseList(v, -100000, 100000, s.Camera)) return bad;
  if (!InRange(s.Camera[0], -480, 0) || !InRange(s.Camera[1], 0, 480) || !InRange(s.Camera[2], -1000, 1000) ||
      !InRange(s.Camera[3], -2000, 2000))
    return bad;
  if (!l.Take("Camps", v) || !ParseList(v, -1000, 1000, s.Camps)) return bad;
  // All 30 lines have to be there, one for each entry of the array.
  for (auto& sl : s.SpeedLines) {
    if (!l.Take("SpeedLine", v) || !ParseList(v, -100000, 100000, sl)) return bad;
    if (!InRange(sl[2], 0, 100) || !InRange(sl[3], 0, 100)) return bad;
  }
  std::string_view key;
  // An "ApmName" with no "Apm" line after it is accepted and gives empty data; "Apm" lines without
  // a name are not taken here and fail further on.
  if (l.Peek(key, v) && key == "ApmName") {
    if (!TakeText(l, "ApmName", s.ApmName)) return bad;
    std::string b64;
    while (l.Peek(key, v) && key == "Apm") {
      if (v.empty() || v.size() > 76) return bad;
      b64 += v;
      l.Next();
    }
    if (!FromBase64(b64, s.Apm)) return bad;
  }
  while (l.Peek(key, v) && key == "Input") {
    // The "<=" lets an empty value, or a space at the end, give one more empty item, which is
    // refused for having no "*". After the last item at is one past the size and the loop ends.
    for (size_t at = 0; at <= v.size();) {
      size_t sp = v.find(' ', at);
      if (sp == std::string_view::npos) sp = v.size();
      const std::string_view item = v.substr(at, sp - at);
      const size_t star = item.find('*');
      int64_t count = 0;
      uint64_t code = 0;
      // A code has ten bits, and an axis field of 3 is one EncodeInput can't make. A count of 0 is
      // refused as well.
      if (star == std::string_view::npos || !ParseInt(item.substr(0, star), 1, 0xFFFFFFFFll, count) ||
          !ParseHex(item.substr(star + 1), 3, code) || code >= 1024 || (code & 3) == 3 || ((code >> 2) & 3) == 3)
        return bad;
      r.Input.push_back({uint32_t(count), uint16_t(code)});
      at = sp + 1;
    }
    l.Next();
  }
  while (l.Peek(key, v) && key == "Key") {
    const size_t sp = v.find(' ');
    TReplayKey k;
    // F5 is the only key accepted. Frames may repeat but not go back, so the keys can be handed
    // out in order with one index.
    if (sp == std::string_view::npos || !ParseInto(v.substr(0, sp), 0, kReplayMaxFrames, k.Frame) ||
        !ParseInto(v.substr(sp + 1), VK_F5, VK_F5, k.Key) || (!r.Keys.empty() && k.Frame < r.Keys.back().Frame))
      return bad;
    r.Keys.push_back(k);
    l.Next();
  }
  while (l.Peek(key, v) && key == "Check") {
    const size_t sp = v.find(' ');
    TReplayCheck c;
    // Here frames must rise strictly: one frame has one checksum.
    if (sp == std::string_view::npos || !ParseInto(v.substr(0, sp), 0, kReplayMaxFrames, c.Frame) ||
        v.size() - sp - 1 != 16 || !ParseHex(v.substr(sp + 1), 16, c.Hash) ||
        (!r.Checks.empty() && c.Frame <= r.Checks.back().Frame))
      return bad;
    r.Checks.push_back(c);
    l.Next();
  }
  int64_t polls = 0;
  std::string end;
  // Nothing may follow the End line, so unknown or repeated lines that no loop above took are
  // refused here at the latest.
  if (!TakeInt(l, "Outcome", -1, 1, r.Outcome) || !TakeInt(l, "Frames", 1, kReplayMaxFrames, r.Frames) ||
      !TakeInt(l, "Polls", 0, int64_t(1) << 40, polls) || !TakeText(l, "End", end) || !l.AtEnd())
    return bad;
  if (end == "result")
    r.End = TReplayEnd::Result;
  else if (end == "F5")
    r.End = TReplayEnd::F5;
  else if (end == "cut")
    r.End = TReplayEnd::Cut;
  else
    return bad;
  // A battle polls a few times a frame at most; the last check is the exit's.
  if (polls != r.PollCount() || polls > 8 * int64_t(r.Frames) + 64) return bad;
  if (r.Checks.empty() || r.Checks.back().Frame != r.Frames) return bad;
  // The keys are in order of frame, so testing the last one covers them all.
  if (!r.Keys.empty() && r.Keys.back().Frame > r.Frames) return bad;
  out = std::move(r);
  return {};
}

std::string ReadReplayFile(const std::string& path, TReplay& out) {
  out = TReplay{};
  std::vector<uint8_t> bytes;
  // The size limit is passed to the read itself, and ParseReplay tests it again for bytes that
  // come from elsewhere.
  if (std::string why = ReadWholeFile(path, bytes, kReplayMaxBytes); !why.empty()) return why;
  return ParseReplay(std::string(bytes.begin(), bytes.end()), out);
}

// The choice and order of the values are part of every recorded checksum. Adding, dropping or
// moving one makes the playback of existing recordings report a mismatch from the first check on.
uint64_t BattleChecksum(const TForm1& f) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](int64_t v) {
    // All eight bytes go in, lowest first, so the hash does not depend on the machine's byte order
    // or on the width of the field.
    for (int i = 0; i < 8; ++i) {
      h ^= uint64_t(v >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  };
  mix(f.RandSeed);
  mix(f.FrameCount);
  mix(f.Outcome);
  mix(f.BattleOver);
  mix(f.MaxAct);
  mix(f.LiveShots);
  mix(f.LiveEffects);
  // MaxAct is itself an index in use, hence "<="; the limit keeps the loop inside the array.
  for (int k = 0; k <= IMin(f.MaxAct, kActors - 1); ++k) {
    const TAct& a = f.Act[size_t(k)];
    for (int64_t v : {int64_t(a.Mode),      int64_t(a.FigIndex),   int64_t(a.Camp),        int64_t(a.X),
                      int64_t(a.Y),         int64_t(a.VX),         int64_t(a.VY),          int64_t(a.Speed),
                      int64_t(a.SpeedY),    int64_t(a.HP),         int64_t(a.Fuel),        int64_t(a.Rounds),
                      int64_t(a.SubCount),  int64_t(a.SubWeapon),  int64_t(a.Target),      int64_t(a.GunTarget),
                      int64_t(a.RollTimer), int64_t(a.DeathTimer), int64_t(a.Facing),      int64_t(a.Wreck),
                      int64_t(a.StickX),    int64_t(a.StickY),     int64_t(a.AttackPhase), int64_t(a.KillScore),
                      int64_t(a.Attackers), int64_t(a.Wave)})
      mix(v);
  }
  for (int k = 0; k < kShots; ++k) {
    const TShot& s = f.Shot[size_t(k)];
    // Free slots are passed over, so what an old shot left in them does not count. The slot number
    // is mixed in below, so the same shot in another slot gives another hash.
    if (s.Weapon == 0) continue;
    // A shot's position is held by its sprite register, not by the shot.
    const TDDDDSprReg& r = f.Sprite.Reg(kShotRegister + k);
    for (int64_t v : {int64_t(k), int64_t(s.Weapon), int64_t(s.VX), int64_t(s.VY), int64_t(s.Life), int64_t(s.Camp),
                      int64_t(s.Owner), int64_t(r.X), int64_t(r.Y)})
      mix(v);
  }
  for (int c : {1, 2}) {
    const TCamp& k = f.Camp[size_t(c)];
    for (int64_t v :
         {k.FightersCommitted, k.FightersPresent,   k.FightersFree,    k.FightersEscaped,  k.BombersCommitted,
          k.BombersPresent,    k.BombersFree,       k.BombersEscaped,  k.SurfaceCommitted, k.SurfacePresent,
          k.SurfaceEscaped,    k.VehiclesCommitted, k.VehiclesPresent, k.VehiclesEscaped,  k.ShipsCommitted,
          k.ShipsPresent,      k.ShipsEscaped,      k.HeadsCommitted,  k.HeadsPresent,     k.HeadsEscaped,
          k.TargetsEscaped,    k.UnitsTotal,        k.UnitsDestroyed,  k.FighterQuota,     k.BomberQuota,
          int32_t(k.NextWave)})
      mix(v);
  }
  for (int64_t v : {f.SoloKills, f.SharedKills, f.Combat.FriendlyDamage, f.Combat.SurfaceDamage, f.Combat.EventState})
    mix(v);
  return h;
}

// ---- files ----

std::string AutoReplayName(const std::string& date, int n) {
  // "YYYY-MM-DD HH:MM:SS" -> "YYYYMMDD-HHMMSS"
  std::string stamp;
  for (char c : date)
    if (c >= '0' && c <= '9') stamp += c;
  // A date without exactly 14 digits becomes all zeros, which keeps the name in the form
  // AutoNameOrder accepts and the insert below within the string.
  if (stamp.size() != 14) stamp = "00000000000000";
  stamp.insert(8, "-");
  return "auto-" + stamp + (n == 0 ? "" : "-" + std::to_string(n + 1)) + ".orvrep";
}

std::string NewAutoReplayName(const std::string& folder, const std::string& date) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (int n = 0; n < kAutoReplayNames; ++n) {
    const std::string name = AutoReplayName(date, n);
    if (!FileExists(dir + name)) return name;
  }
  // With every name taken, the plain one is returned although that file exists.
  return AutoReplayName(date, 0);
}

std::vector<std::string> PruneAutoReplays(const std::string& folder, int keep) {
  struct TFile {
    std::string Stamp;
    int N;
    std::string Name;
  };
  std::vector<TFile> files;
  for (const std::string& name : ListFiles(folder, "auto-*.orvrep")) {
    TFile f{{}, 1, name};
    // The pattern also matches names such as "auto-mine.orvrep"; those fail the exact test and are
    // left alone.
    if (AutoNameOrder(name, f.Stamp, f.N)) files.push_back(f);
  }
  // N is compared as a number, so "-10" comes after "-9"; comparing the names as text would put it
  // before "-2".
  std::sort(files.begin(), files.end(),
            [](const TFile& a, const TFile& b) { return a.Stamp != b.Stamp ? a.Stamp < b.Stamp : a.N < b.N; });
  std::vector<std::string> deleted;
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // With 53 files and keep at 50 this runs for i = 0, 1 and 2, the oldest three. Adding on the
  // left avoids an unsigned subtraction that would wrap when there are fewer files than keep. A
  // negative keep counts as 0.
  for (size_t i = 0; i + size_t(std::max(keep, 0)) < files.size(); ++i) {
    std::error_code ec;
    // The error code form does not throw: a file that can't be removed is skipped and missing from
    // the result.
    if (fs::remove(dir + files[i].Name, ec)) deleted.push_back(files[i].Name);
  }
  return deleted;
}

std::vector<TReplayListEntry> ListReplays(const std::string& folder) {
  std::vector<TReplayListEntry> list;
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (const std::string& name : ListFiles(folder, "*.orvrep")) {
    TReplayListEntry e;
    e.FileName = name;
    TReplay r;
    // Each file is read and checked in full, so a row shown as readable has passed every test of
    // ParseReplay.
    if (ReadReplayFile(dir + name, r).empty()) {
      e.Readable = true;
      e.Date = r.Date;
      e.Title = r.Title;
      e.Plane = r.Plane;
      e.Outcome = r.Outcome;
      e.Frames = r.Frames;
      e.End = r.End;
      // Taken over the text written anew, input lines included, unlike the check line's sum. Two
      // battles that differ only in their input therefore stay two rows.
      e.Sum = Crc32(ReplayText(r));
      e.Mission = r.Mission;
      e.PlayerFig = r.Start.PlayerFig;
      e.Side2Fig = r.Start.Side2Fig;
      e.DemoVariant = r.Start.DemoVariant;
    }
    list.push_back(std::move(e));
  }
  std::stable_sort(list.begin(), list.end(), [](const TReplayListEntry& a, const TReplayListEntry& b) {
    if (a.Readable != b.Readable) return a.Readable;
    if (!a.Readable) return a.FileName < b.FileName;
    // The date's fields have fixed widths and run from year to second, so comparing them as text
    // orders them by time.
    return a.Date != b.Date ? a.Date > b.Date : a.FileName > b.FileName;
  });
  // The last battle is usually also kept under its own name.
  auto last = std::find_if(list.begin(), list.end(), [](const TReplayListEntry& e) {
    return e.Readable && SameTextIgnoreCase(e.FileName, kLastReplayName);
  });
  // The copy is dropped before the list is cut to its limit, so it takes no place from another
  // replay. The cut then removes rows from the end: unreadable files first, then the oldest.
  if (last != list.end() && std::any_of(list.begin(), list.end(), [&](const TReplayListEntry& e) {
        return &e != &*last && e.Readable && e.Sum == last->Sum;
      }))
    list.erase(last);
  if (list.size() > size_t(kReplayListMax)) list.resize(size_t(kReplayListMax));
  return list;
}

const char* ReplayResultText(const TReplayListEntry& e) {
  // Both F5 and a cut recording count as left. That matters only while the outcome is 0, or for an
  // exercise; a decided battle shows its winner however it ended.
  const bool left = e.End != TReplayEnd::Result;
  if (e.Exercise) return left ? TrMarkC("replay", "中断") : TrMarkC("replay", "終了");
  if (e.Outcome == 1) return TrMarkC("replay", "勝利");
  if (e.Outcome == -1) return TrMarkC("replay", "敗北");
  return left ? TrMarkC("replay", "中断") : TrMarkC("replay", "敗北");
}

std::string ReplayListLine(const TReplayListEntry& e) {
  if (!e.Readable) return FitColumns(e.FileName, 40) + Tr("（読めません）");
  // "YYYY-MM-DD HH:MM:SS" shown as "MM/DD HH:MM"
  std::string when =
      e.Date.size() >= 16 ? e.Date.substr(5, 2) + "/" + e.Date.substr(8, 2) + " " + e.Date.substr(11, 5) : e.Date;
  const std::string& title = !e.ShownTitle.empty() ? e.ShownTitle : e.Title.empty() ? Tr("*無題*") : Tr(e.Title);
  const std::string& plane = !e.ShownPlane.empty() ? e.ShownPlane : e.Plane;
  // Sixty frames make a second: 3725 frames are 62 seconds, shown as "1:02".
  const int32_t seconds = e.Frames / 60;
  char length[16];
  std::snprintf(length, sizeof length, "%d:%02d", int(seconds / 60), int(seconds % 60));
  // Fields between tabs: the page draws them in columns.
  return when + "\t" + title + "\t" + plane + "\t" + TrC("replay", ReplayResultText(e)) + "\t" + length;
}

// ---- the input of a recorded or replayed battle ----

void TReplayInput::Record(IInput* real, std::vector<TReplayRun>* runs) {
  *this = TReplayInput{};
  // Set after the reset above, which clears the counters and the other mode's list. Neither the
  // device nor the runs are owned; both must outlive their use here.
  Real_ = real;
  Out_ = runs;
}

void TReplayInput::Play(IInput* real, const std::vector<TReplayRun>* runs) {
  *this = TReplayInput{};
  // The device is kept in playback too, because settings, key presses and text entry still go to
  // it.
  Real_ = real;
  In_ = runs;
}

void TReplayInput::Poll() {
  ++Polls_;
  if (!In_) {
    Real_->Poll();
    if (Out_) AppendPoll(*Out_, EncodeInput(Real_->State()));
    return;
  }
  // Steps past runs that are used up; being a loop, it also passes over a run with a count of 0.
  while (Run_ < In_->size() && Used_ >= (*In_)[Run_].Count) {
    ++Run_;
    Used_ = 0;
  }
  if (Run_ < In_->size()) {
    Current_ = DecodeInput((*In_)[Run_].Code);
    ++Used_;
  } else {
    // Past the end the battle reads neutral input, and the flag stays set until the next Record or
    // Play.
    RanOut_ = true;
    Current_ = TInputState{};
  }
}

// In playback this is the state set by the latest Poll, so reading it several times within one
// poll gives the same answer.
const TInputState& TReplayInput::State() const { return In_ ? Current_ : Real_->State(); }

}  // namespace orv
