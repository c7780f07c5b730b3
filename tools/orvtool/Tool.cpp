/*
 * Prepares a folder for the game to run in, turns a text script into input for the headless game,
 * and writes surfaces out as PNG files. A script is parsed once into frame ranges; then, frame by
 * frame, the ranges covering that frame are merged into held state, while key presses and typed
 * text are queued only on a range's first frame. Functions that can fail return an empty string on
 * success and a message otherwise.
 */
#include "orvtool/Tool.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/Text.h"

namespace orv::tool {

namespace fs = std::filesystem;

// Looks beside the running program first, so the result does not depend on the current folder. For
// a program at /usr/bin/orvtool the second candidate is /usr/share/orvanta. Only when neither
// holds the expected files does the built-in or relative default apply, and that one is not
// checked.
std::string DefaultGameDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "game";
    if (fs::is_directory(beside / "wav", ec) || fs::exists(beside / "brief.orv", ec)) return beside.string();
    // An installed orvtool (PREFIX/bin) works on the installed game's data.
    fs::path installed = exe.parent_path().parent_path() / "share" / "orvanta";
    if (fs::exists(installed / "orv.qda", ec) && fs::exists(installed / "brief.orv", ec)) return installed.string();
  }
#ifdef ORV_DEFAULT_GAME_DIR
  return ORV_DEFAULT_GAME_DIR;
#else
  return "game";
#endif
}

std::string TWorkDir::Make(const std::string& gameDir, const std::string& named) {
  std::error_code ec;
  if (!fs::is_directory(gameDir, ec)) return "game folder not found: " + gameDir;
  if (!named.empty()) {
    // The copy and the game folder must not overlap, so the game never writes into its own folder.
    auto full = [&](const std::string& p) {
      // Resolves links and dots in the part of the path that exists and accepts a missing rest,
      // since the work folder may not have been made yet.
      fs::path f = fs::weakly_canonical(fs::absolute(p, ec), ec);
      // A trailing slash leaves an empty last component, which would spoil the comparison below:
      // "/a/game/" would no longer count as the start of "/a/game/work".
      return f.filename().empty() ? f.parent_path() : f;
    };
    const fs::path game = full(gameDir), copy = full(named);
    // The paths are compared component by component. If the game path is used up first, the copy
    // lies inside it or is the same folder; "/a/game2" does not count as inside "/a/game".
    if (std::mismatch(game.begin(), game.end(), copy.begin(), copy.end()).first == game.end())
      return "the work folder " + named + " lies in the game folder " + gameDir;
    if (std::mismatch(copy.begin(), copy.end(), game.begin(), game.end()).first == copy.end())
      return "the game folder " + gameDir + " lies in the work folder " + named;
    // Absolute: the game is run from inside the copy, where a relative name
    // no longer leads to it.
    Path_ = fs::absolute(named, ec).lexically_normal().string();
    if (Path_.empty()) Path_ = named;
    // Set before anything is created, so the destructor leaves a named folder alone even if a
    // later step fails.
    Keep_ = true;
    fs::create_directories(Path_, ec);
    if (ec) return "cannot create " + Path_ + ": " + ec.message();
  } else {
    std::string tmpl = (fs::temp_directory_path(ec) / "orvtool-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
    // Path_ is set before the copy starts, so a half-made temporary copy is still removed by the
    // destructor.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "cannot create a temporary folder";
    Path_ = buf.data();
  }
  // A kept copy is brought up to date: only what the game folder has newer is
  // copied again, so what the game wrote there stays, and two runs in one
  // copy at once do not rewrite the files the other is reading.
  fs::copy(gameDir, Path_,
           fs::copy_options::recursive |
               (Keep_ ? fs::copy_options::update_existing : fs::copy_options::overwrite_existing),
           ec);
  if (ec) return "cannot copy " + gameDir + " to " + Path_ + ": " + ec.message();
  // After success Path_ ends in a slash, so a file name can be appended directly.
  if (Path_.back() != '/') Path_ += '/';
  return {};
}

std::string TWorkDir::Use(const std::string& gameDir) {
  std::error_code ec;
  if (!fs::is_directory(gameDir, ec)) return "game folder not found: " + gameDir;
  Path_ = fs::absolute(gameDir, ec).lexically_normal().string();
  if (Path_.empty()) Path_ = gameDir;
  if (Path_.back() != '/') Path_ += '/';
  // Without this the destructor would delete the game folder itself.
  Keep_ = true;
  return {};
}

TWorkDir::~TWorkDir() {
  if (!Path_.empty() && !Keep_) {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(Path_, ec);
  }
}

namespace {
// Far beyond any run, and safe from overflow.
constexpr long kMaxScriptFrame = 100000000;

// Applies one word of a script line to its range and returns false for an unknown one. Matching is
// case-sensitive.
bool ApplyToken(const std::string& t, TInputRange& range) {
  TInputState& s = range.Held;
  std::vector<int>& keys = range.Keys;
  // Keys of typed text: a name typed in one go, the erase key, Return.
  if (t.rfind("type:", 0) == 0 && t.size() > 5 && IsValidUtf8(t.substr(5))) {
    range.Text += t.substr(5);
    return true;
  }
  if (t == "backspace") {
    range.Text += kTextErase;
    return true;
  }
  if (t == "enter") {  // the key handler's Return, and Return in typed text
    keys.push_back(VK_RETURN);
    range.Text += kTextDone;
    return true;
  }
  // Focus changes travel as negative codes in the same list as keys, which keeps their order
  // relative to key presses.
  static const std::pair<const char*, int> fkeys[] = {
      {"F1", VK_F1},          {"F2", VK_F2}, {"F3", VK_F3},       {"F4", VK_F4},
      {"F5", VK_F5},          {"P", VK_P},   {"Pause", VK_PAUSE}, {"unfocus", kScriptUnfocus},
      {"focus", kScriptFocus}};
  for (auto [name, code] : fkeys)
    if (t == name) {
      keys.push_back(code);
      return true;
    }
  // A key or pad input by the name the options file gives it, held for the range.
  for (auto [prefix, kind] :
       {std::pair{"key:", TInputKind::Key}, {"pad:", TInputKind::Pad}, {"joy:", TInputKind::Joystick}}) {
    const std::string p = prefix;
    if (t.compare(0, p.size(), p) != 0) continue;
    const TInputCode c = ParseInputName(t.substr(p.size()), kind);
    // A known prefix with an unknown name fails here.
    if (c == kNoInput) return false;
    range.Inputs.push_back(c);
    return true;
  }
  // Directions overwrite each other within a line: "up down" leaves Y at 1.
  if (t == "up")
    s.Y = -1;
  else if (t == "down")
    s.Y = 1;
  else if (t == "left")
    s.X = -1;
  else if (t == "right")
    s.X = 1;
  else if (t == "z" || t == "space")
    s.Buttons[0] = true;
  else if (t == "x" || t == "escape") {
    s.Buttons[1] = true;
    if (t == "escape") range.Text += kTextCancel;
  }
  else if (t == "c")
    s.Buttons[2] = true;
  else if (t == "a")
    s.Buttons[3] = true;
  else if (t == "s")
    s.Buttons[4] = true;
  else if (t == "ctrl")
    s.Ctrl = true;
  else
    return false;
  return true;
}
}  // namespace

// Ranges are appended to out; on an error, those of the lines before the bad one stay there.
std::string ParseInputScript(const std::string& text, std::vector<TInputRange>& out) {
  std::istringstream in(text);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string range;
    // Blank and comment-only lines are skipped but still counted, so messages give the true line
    // number.
    if (!(words >> range)) continue;
    TInputRange r;
    // "+D[-E]": counted from the last frame of the line before.
    const bool relative = range[0] == '+';
    // After a line "10-20", "+5-8" means frames 25 to 28. On the first line the count starts from
    // 0.
    const long base = relative ? (out.empty() ? 0 : out.back().To) : 0;
    const char* digits = range.c_str() + (relative ? 1 : 0);
    char* end = nullptr;
    // strtol alone would accept signs and leading blanks, so a digit is demanded first. Without
    // one, end stays null and the line is refused below.
    long from = std::isdigit(static_cast<unsigned char>(*digits)) ? std::strtol(digits, &end, 10) : 0;
    long to = from;
    if (end == nullptr) return "line " + std::to_string(no) + ": a frame number is expected, not \"" + range + "\"";
    if (*end == '-') {
      const char* p = end + 1;
      to = std::isdigit(static_cast<unsigned char>(*p)) ? std::strtol(p, &end, 10) : -1;
      if (to < 0) return "line " + std::to_string(no) + ": bad frame range \"" + range + "\"";
    }
    // Refuses leftover characters, as in "12x", and reversed ranges, as in "9-5".
    if (*end != '\0' || to < from || base + to > kMaxScriptFrame)
      return "line " + std::to_string(no) + ": bad frame range \"" + range + "\"";
    r.From = int(base + from);
    r.To = int(base + to);
    std::string tok;
    while (words >> tok)
      if (!ApplyToken(tok, r)) return "line " + std::to_string(no) + ": unknown input \"" + tok + "\"";
    out.push_back(r);
  }
  return {};
}

std::vector<TInputCode> HeldInputsAt(const std::vector<TInputRange>& script, int frame) {
  std::vector<TInputCode> held;
  for (const TInputRange& r : script)
    if (frame >= r.From && frame <= r.To)
      for (TInputCode c : r.Inputs)
        if (std::find(held.begin(), held.end(), c) == held.end()) held.push_back(c);
  return held;
}

// Meant to be called once for each frame in turn: held state is replaced on every call, but keys
// and text go out only when the frame equals a range's From, so a skipped frame loses its presses.
void DeliverScriptFrame(THeadless& h, const std::vector<TInputRange>& script, int frame) {
  std::vector<int> keys;
  h.SetHeld(HeldAt(script, frame, keys));
  h.SetHeldInputs(HeldInputsAt(script, frame));
  std::string typed;
  for (const TInputRange& r : script)
    if (frame == r.From) typed += r.Text;
  h.QueueText(typed);
  for (int k : keys) {
    if (k == kScriptUnfocus || k == kScriptFocus)
      h.QueueFocus(k == kScriptFocus);
    else
      h.QueueKey(k);
  }
}

TInputState HeldAt(const std::vector<TInputRange>& script, int frame, std::vector<int>& keys) {
  TInputState s;
  for (const TInputRange& r : script) {
    if (frame < r.From || frame > r.To) continue;
    // For directions the later line wins where ranges overlap, while buttons add up. With "1-10
    // left" and "5-6 right", frame 5 gives X = 1 and frame 7 gives -1 again.
    if (r.Held.X) s.X = r.Held.X;
    if (r.Held.Y) s.Y = r.Held.Y;
    for (int b = 0; b < 5; ++b) s.Buttons[b] = s.Buttons[b] || r.Held.Buttons[b];
    s.Ctrl = s.Ctrl || r.Held.Ctrl;
    // Appended in script order; the caller's list is not cleared first.
    if (frame == r.From) keys.insert(keys.end(), r.Keys.begin(), r.Keys.end());
  }
  return s;
}

std::string WritePng(const TDDDDSurface& s, const std::string& path) {
  if (s.Empty()) return "nothing to write: the surface is empty";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write " + path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so failures
  // in the calls below also end in this clean-up.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return "cannot encode " + path;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(s.Width()), png_uint_32(s.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(s.Width()) * 3);
  for (int y = 0; y < s.Height(); ++y) {
    const uint32_t* p = s.Pixels() + size_t(y) * size_t(s.Width());
    for (int x = 0; x < s.Width(); ++x) {
      // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is dropped.
      // 0x00FF8040 becomes the bytes FF, 80, 40.
      row[size_t(x) * 3] = png_byte(p[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may only reach the disk on closing, so a full disk can show up first here.
  return std::fclose(f) == 0 ? std::string() : "cannot write " + path;
}

const char* StateName(int32_t state) {
  switch (state) {
    case gsTitle: return "gsTitle";
    case gsMenuSetup: return "gsMenuSetup";
    case gsMenu: return "gsMenu";
    case gsBattleSetup: return "gsBattleSetup";
    case gsBattle: return "gsBattle";
    case gsBattleExit: return "gsBattleExit";
    case gsTransition: return "gsTransition";
    default: return "none";
  }
}

std::string ParseShotItems(const std::vector<std::string>& items, std::vector<std::pair<int, std::string>>& out) {
  for (const std::string& item : items) {
    const size_t colon = item.find(':');
    char* end = nullptr;
    const long at = colon == std::string::npos ? -1 : std::strtol(item.c_str(), &end, 10);
    // The number must end exactly at the first colon, so "12x:a.png" is refused; later colons
    // belong to the file name.
    if (colon == std::string::npos || end != item.c_str() + colon || at < 0 || colon + 1 >= item.size())
      return "--shot wants FRAME:FILE.png, not \"" + item + "\"";
    std::error_code ec;
    // Made absolute at once, so a later change of the current folder does not move the output.
    out.emplace_back(int(at), std::filesystem::absolute(item.substr(colon + 1), ec).string());
  }
  return {};
}

}  // namespace orv::tool
