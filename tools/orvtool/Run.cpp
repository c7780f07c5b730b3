// orvtool run: the real game, start-up included, on the headless backend.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "orvtool/Tool.h"
#include "platform/Ini.h"
#include "platform/ReportLayout.h"

namespace orv::tool {

namespace {

// Takes the sound and music calls out of the host, so it must run once per frame: a second record
// of the same frame would lack them. reports comes from RunGame, which has already added the new
// message boxes to it.
nlohmann::json FrameRecord(int n, TToolGame& g, std::vector<std::string> reports) {
  nlohmann::json j;
  j["frame"] = n;
  j["GameState"] = StateName(g.F.GameState);
  j["NextState"] = StateName(g.F.NextState);
  j["FrameCount"] = g.F.FrameCount;
  j["TransitionTick"] = g.F.TransitionTick;
  j["FrameSkip"] = g.F.FrameSkip;
  j["presented"] = g.F.PresentedThisFrame;
  j["TagsOn"] = g.F.TagsOn;
  j["DebugOverlay"] = g.F.DebugOverlay;
  j["DisplayMode"] = g.F.DisplayMode;
  j["MissionNo"] = g.F.MissionNo;
  j["Paused"] = g.F.Paused;
  nlohmann::json sounds = nlohmann::json::array();
  for (const TSoundCall& s : g.H.TakeSounds())
    sounds.push_back({{"slot", s.Slot}, {"pan", s.Pan}, {"volume", s.Volume}, {"channel", s.Channel}});
  j["sounds"] = sounds;
  nlohmann::json music = nlohmann::json::array();
  for (const TMusicCall& m : g.H.TakeMusic()) music.push_back({{"op", m.Op}, {"name", m.Name}});
  j["music"] = music;
  j["reports"] = reports;
  return j;
}

// What the battle adds to a frame record while it runs: the player, the
// outcome and the lines posted since the previous record.
nlohmann::json BattleRecord(const TForm1& f, int64_t& messagesSeen) {
  // Slot 0 is the player's aircraft.
  const TAct& a = f.Act[0];
  nlohmann::json posted = nlohmann::json::array();
  if (messagesSeen > f.MessagesLogged) messagesSeen = 0;  // a new battle started its log afresh
  const int64_t first = std::max(messagesSeen, f.MessagesLogged - TForm1::kMessageLogSize);
  for (int64_t i = first; i < f.MessagesLogged; ++i) {
    const auto& e = f.MessageLog[size_t(i % TForm1::kMessageLogSize)];
    posted.push_back({{"text", std::string(e.Text.data())},
                      {"color", e.Color},
                      {"blink", e.Blink},
                      {"line", e.Announcement ? "announcement" : "list"}});
  }
  // The count belongs to RunGame and lives across frames, so each line is posted in one record
  // only.
  messagesSeen = f.MessagesLogged;
  nlohmann::json camps = nlohmann::json::array();
  // Camp is indexed from 1 here, but the JSON array from 0: its first entry is camp 1.
  for (int c : {1, 2}) {
    const TCamp& k = f.Camp[size_t(c)];
    camps.push_back({{"FightersCommitted", k.FightersCommitted},
                     {"FightersPresent", k.FightersPresent},
                     {"BombersCommitted", k.BombersCommitted},
                     {"BombersPresent", k.BombersPresent},
                     {"SurfaceCommitted", k.SurfaceCommitted},
                     {"SurfacePresent", k.SurfacePresent}});
  }
  return {{"FigIndex", a.FigIndex},
          {"Camp", a.Camp},
          {"X", a.X},
          {"Y", a.Y},
          {"VX", a.VX},
          {"VY", a.VY},
          {"Speed", a.Speed},
          {"HP", a.HP},
          {"Mode", a.Mode},
          {"Fuel", a.Fuel},
          {"Rounds", a.Rounds},
          {"SubCount", a.SubCount},
          {"Outcome", f.Outcome},
          {"BattleOver", f.BattleOver},
          {"ResultTick", f.ResultTick},
          {"MissionNo", f.MissionNo},
          {"Camps", camps},
          {"messages", posted}};
}

// The menu page machine while the menu runs.
// The chosen pilot and the kind of battle, while the campaign is on screen or a pilot's battle runs.
nlohmann::json CampaignRecord(const TForm1& f) {
  nlohmann::json j = {{"PilotSlot", f.PilotSlot}, {"CampaignNo", f.CampaignNo}, {"CampaignPlay", f.CampaignPlay}};
  // Without a current pilot the record has no "Pilot" member.
  if (const TPilot* p = f.CurrentPilot()) {
    TPilotRecord one;
    // PilotRecordJson formats a whole pilot record, so the one pilot is put in the first place of
    // an empty record and that entry is taken back out.
    one.Pilots[0] = *p;
    j["Pilot"] = PilotRecordJson(one)["pilots"][0];
  }
  // Once a campaign battle is over, this adds what the result would make of the pilot's credits
  // and best. f is const here, so the outlook is worked out without changing the game's state.
  if (f.BattleOver == 1 && f.CampaignPlay != 0) {
    const TForm1::TPilotOutlook o = f.PilotOutlook(f.ComputeResults());
    j["CreditsAfter"] = o.Credits;
    j["NewBest"] = o.NewBest;
  }
  return j;
}

// RunGame adds this only while GameState is gsMenu. The input script steers by these values: Page
// and Cursor show where a press of a button has led.
nlohmann::json MenuRecord(const TForm1& f) {
  const TMenuI& m = f.Menu;
  return {{"Page", m.Page},
          {"Cursor", m.Cursor},
          {"Count", m.Count},
          {"Layout", m.Layout},
          {"TitleId", m.TitleId},
          {"Drawn", m.Drawn},
          {"MenuPause", f.MenuPause},
          {"ExitChoice", f.ExitChoice},
          {"ListPage", f.ListPage},
          {"ChosenMission", f.ChosenMission},
          {"PlayerFig", f.PlayerFig},
          {"Side2Fig", f.Side2Fig},
          {"PickCat", f.PickCat},
          {"PickIdx", f.PickIdx},
          {"PickFig", f.PickFig},
          {"Launch", f.Launch},
          {"LaunchTimer", f.LaunchTimer},
          {"DemoVariant", f.DemoVariant},
          {"PlaneSel", f.PlaneSel},
          {"Lines", m.Lines},
          {"Footer", m.Footer},
          {"Brief", {{"Scroll", f.Brief.Scroll}, {"LineCount", f.Brief.LineCount}}},
          {"Options",
           {{"ABLEND", f.ABLEND},
            {"BGMVol", f.BGMVol},
            {"SeVol", f.SeVol},
            {"Force60Loop", f.Force60Loop},
            {"EasyMode", f.EasyMode},
            {"RevControl", f.RevControl}}}};
}

// What the result screen shows while the battle is over.
nlohmann::json ResultRecord(const TForm1& f) {
  // Computed afresh from the battle's state for each record, so nothing is kept between frames.
  const TResultValues r = f.ComputeResults();
  nlohmann::json camps = nlohmann::json::array();
  for (const TResultCamp& c : r.Camps)
    camps.push_back({{"AircraftCommitted", c.AircraftCommitted},
                     {"AircraftBack", c.AircraftBack},
                     {"SurfaceCommitted", c.SurfaceCommitted},
                     {"SurfaceLeft", c.SurfaceLeft},
                     {"VehiclesDestroyed", c.VehiclesDestroyed},
                     {"ShipsSunk", c.ShipsSunk}});
  // The tick and the two kill counts are read from the form itself; the title, rates, rewards and
  // camps come from the computed values.
  return {{"ResultTick", f.ResultTick},
          {"Title", r.Title},
          {"Exercise", r.Exercise},
          {"DamageRate", r.DamageRate},
          {"SoloKills", f.SoloKills},
          {"SharedKills", f.SharedKills},
          {"BaseReward", r.BaseReward},
          {"KillBonus", r.KillBonus},
          {"GroundBonus", r.GroundBonus},
          {"LossPenalty", r.LossPenalty},
          {"FriendlyFirePenalty", r.FriendlyFirePenalty},
          {"Total", r.Total},
          {"Camps", camps}};
}

// Writes the options into the game folder's options file, where the game reads them.
std::string WriteOptionItems(TToolGame& g, const std::vector<std::pair<std::string, int>>& items,
                             const std::vector<std::pair<std::string, std::string>>& keys,
                             const std::string& language) {
  // OptionsPath is needed before DDDD1Init has run, so the program folder has to be filled in by
  // hand first.
  g.F.ProgramDir = g.H.ProgramDir();  // as start-up sets it
  // The three kinds of setting are gathered into one list and written with a single call. Numbers
  // and the language go to [OPTION], key rows to [KEYS].
  std::vector<TIniValue> values;
  for (const auto& [key, value] : items) values.push_back({"OPTION", key, std::to_string(value)});
  for (const auto& [key, value] : keys) values.push_back({"KEYS", key, value});
  if (!language.empty()) values.push_back({"OPTION", "Language", language});
  return TIniFile(g.F.OptionsPath()).WriteValues(values);
}

// Strips blanks and tabs from both ends. For a text of blanks only, the first erase runs to the
// end and empties it; the second search then finds nothing, and npos + 1 wraps to 0, so the last
// erase has nothing left to remove.
std::string Trim(std::string t) {
  const char* ws = " \t";
  t.erase(0, t.find_first_not_of(ws));
  t.erase(t.find_last_not_of(ws) + 1);
  return t;
}

// Takes the Language=LANG items out of the --options lists (the one key of
// [OPTION] whose value is a word); the rest is left for ParseOptionItems.
std::string TakeLanguageItems(std::vector<std::string>& lists, std::string& language) {
  // The lists are rebuilt here and assigned back only at the end, so on an error the caller's
  // lists are unchanged.
  std::vector<std::string> rest;
  for (const std::string& list : lists) {
    std::stringstream parts(list);
    std::string item, kept;
    while (std::getline(parts, item, ',')) {
      const auto eq = item.find('=');
      const std::string key = Trim(item.substr(0, eq == std::string::npos ? item.size() : eq));
      // An item without "=" is not judged here; it stays in the list and ParseOptionItems reports
      // it.
      if (eq != std::string::npos && SameTextIgnoreCase(key, "Language")) {
        const std::string v = Trim(item.substr(eq + 1));
        if (v.empty() || v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos)
          return "option Language wants a language such as ja or en, not \"" + v + "\"";
        // With several Language items the last one wins.
        language = v;
      } else {
        // Puts the remaining items back together: "SeVol=3,Language=en" becomes the list "SeVol=3"
        // with the language "en".
        kept += (kept.empty() ? "" : ",") + item;
      }
    }
    // A list that held nothing but the language disappears, since an empty one has nothing to
    // parse.
    if (!kept.empty()) rest.push_back(kept);
  }
  lists = rest;
  return {};
}

// An argument "N:FILE": its number (no less than least) and its file name.
bool NumberAndFile(const std::string& s, long least, long& n, std::string& file) {
  // Splits at the first colon, so the file name may hold further ones. A missing colon or nothing
  // after it is refused.
  const auto colon = s.find(':');
  if (colon == std::string::npos || colon + 1 >= s.size()) return false;
  char* end = nullptr;
  n = std::strtol(s.c_str(), &end, 10);
  // The number must reach right up to the colon: "30:a.png" gives 30 and "a.png", while
  // "30x:a.png" stops at the x and is refused.
  if (end != s.c_str() + colon || n < least) return false;
  file = s.substr(colon + 1);
  return true;
}

}  // namespace

// Returns a reference to one static list. ParseOptionItems relies on that: it compares iterators
// from separate calls, which is valid only within the same vector.
const std::vector<std::string>& OptionKeys() {
  static const std::vector<std::string> keys = {"ABLEND",   "SeVol",      "BGMVol",      "AutoRec",    "Force60Loop",
                                                "EasyMode", "RevControl", "NoFrameSkip", "FSkipThresh"};
  return keys;
}

// Appends to out and keys under the spelling of the key tables, whatever letter case was typed.
// With keys null, rows of [KEYS] count as unknown. Returns "" or a message at the first bad item;
// the items before it have then already been appended.
std::string ParseOptionItems(const std::vector<std::string>& items, std::vector<std::pair<std::string, int>>& out,
                             std::vector<std::pair<std::string, std::string>>* keys) {
  // Kept in a local because the iterator row points into it.
  const std::vector<std::string> rows = ControlValueKeys();
  for (const std::string& list : items) {
    std::stringstream parts(list);
    std::string item;
    while (std::getline(parts, item, ',')) {
      item = Trim(item);
      const auto eq = item.find('=');
      if (eq == std::string::npos) return "--options wants KEY=VALUE, not \"" + item + "\"";
      const std::string key = Trim(item.substr(0, eq)), text = Trim(item.substr(eq + 1));
      // Key names of the options file ignore letter case, as the game reads them.
      auto known = std::find_if(OptionKeys().begin(), OptionKeys().end(),
                                [&](const std::string& k) { return SameTextIgnoreCase(k, key); });
      // A row of [KEYS]: its names as they stand (a damaged value is the
      // game's to find), "/" between two keys.
      auto row =
          std::find_if(rows.begin(), rows.end(), [&](const std::string& k) { return SameTextIgnoreCase(k, key); });
      // An [OPTION] key is preferred, should a name be in both tables.
      if (keys != nullptr && known == OptionKeys().end() && row != rows.end()) {
        std::string value = text;
        // The comma already separates the items of a list, so two keys are given with "/" and
        // turned back here: Confirm=J/Space is stored as "J,Space".
        std::replace(value.begin(), value.end(), '/', ',');
        keys->emplace_back(*row, value);
        continue;
      }
      if (known == OptionKeys().end()) {
        std::string all;
        for (const std::string& k : OptionKeys()) all += (all.empty() ? "" : " ") + k;
        if (keys != nullptr) all += " and the rows of [KEYS]: Confirm ConfirmPad ConfirmJoystick Cancel ... Right";
        return "unknown option key \"" + key + "\" (keys: " + all + ")";
      }
      int value = 0;
      const char* first = text.data();
      const char* last = first + text.size();
      // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
      if (first != last && *first == '+') ++first;
      // The whole text must be used up: "3x" stops before the x and is refused, and so is a number
      // too large for int, through ec.
      auto [end, ec] = std::from_chars(first, last, value);
      if (text.empty() || ec != std::errc() || end != last)
        return "option " + *known + " wants a decimal integer, not \"" + text + "\"";
      out.emplace_back(*known, value);
    }
  }
  return {};
}

// Status is 2 when the run could not be set up, 1 when the game's start-up failed and 0 otherwise.
// The arguments are checked before the folder is made, so a mistyped one costs no copy. onFrame
// may be empty; the game then runs without building any records.
TRunResult RunGame(const TRunOptions& o, const TFrameSink& onFrame, std::ostream& err) {
  TRunResult result;
  auto fail = [&](const std::string& message) {
    err << "orvtool run: " << message << "\n";
    result.Status = 2;
    return result;
  };
  std::vector<TInputRange> script;
  if (!o.Input.empty()) {
    std::ifstream in(o.Input, std::ios::binary);
    if (!in) return fail("cannot read " + o.Input);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string e = ParseInputScript(ss.str(), script);
    if (!e.empty()) return fail(o.Input + ": " + e);
  }
  // Several shots may name the same frame, which is why this is a multimap.
  std::multimap<int, std::string> shots;
  for (const std::string& s : o.Shots) {
    long f = 0;
    std::string file;
    if (!NumberAndFile(s, 0, f, file)) return fail("--shot wants FRAME:FILE.png, not \"" + s + "\"");
    shots.emplace(int(f), file);
  }
  if (!o.Draw && !shots.empty()) return fail("--shot needs the frames drawn (leave out --no-draw)");
  // Message boxes are counted from 1, so the least number accepted is 1 and k - 1 below cannot
  // fall under 0.
  std::vector<std::pair<size_t, std::string>> boxShots;
  for (const std::string& s : o.BoxShots) {
    long n = 0;
    std::string file;
    if (!NumberAndFile(s, 1, n, file)) return fail("--box-shot wants N:FILE.png (N from 1), not \"" + s + "\"");
    boxShots.emplace_back(size_t(n), file);
  }
  std::vector<std::pair<std::string, int>> options;
  // A copy, because o is const and TakeLanguageItems rewrites the lists.
  std::vector<std::string> optionLists = o.Options;
  std::string language;
  // Must come before ParseOptionItems, which has no Language key and would refuse it as unknown.
  if (std::string e = TakeLanguageItems(optionLists, language); !e.empty()) return fail(e);
  std::vector<std::pair<std::string, std::string>> keyOptions;
  if (std::string e = ParseOptionItems(optionLists, options, &keyOptions); !e.empty()) return fail(e);
  // The button numbers of the screen-mode dialog's answer; a word other than these two, "window"
  // included, gives 7.
  int answer = o.Dialog == "fullscreen" ? 6 : o.Dialog == "close" ? 2 : 7;

  // Shot paths are taken relative to where the tool was started.
  std::error_code ec;
  // Taken before the chdir below, after which a relative path would lead into the work folder.
  // Started in /home, "a.png" becomes "/home/a.png"; an absolute path stays as it is.
  std::string startDir = std::filesystem::current_path(ec).string() + "/";
  auto outPath = [&](const std::string& p) { return p.empty() || p[0] == '/' ? p : startDir + p; };

  TWorkDir work;
  if (o.InPlace && (o.Dir.empty() || !o.Work.empty())) return fail("--in-place wants --dir and no --work");
  // Use works in the given folder itself, so with --in-place the options written below go into
  // that folder's own file; Make works on a copy.
  std::string e = o.InPlace ? work.Use(o.Dir) : work.Make(o.Dir.empty() ? DefaultGameDir() : o.Dir, o.Work);
  if (!e.empty()) return fail(e);
  // Made after work and so destroyed before it. The game is created on the heap and lives to the
  // end of this function.
  auto g = std::make_unique<TToolGame>(work.Path());
  // Only the copy's options file is changed, before the game reads it.
  if (!options.empty() || !keyOptions.empty() || !language.empty())
    if (std::string we = WriteOptionItems(*g, options, keyOptions, language); !we.empty()) return fail(we);
  // The game reads its brief file from the working folder.
  if (chdir(work.Path().c_str()) != 0) return fail("cannot enter " + work.Path());

  // The dialog answer, the seed and the autopilot are set before DDDD1Init, so that start-up
  // already finds them.
  g->H.SetDialogAnswer(answer);
  g->F.SeedFixed = o.SeedGiven;
  g->F.FixedSeed = o.Seed;
  g->F.PlayerAutopilot = o.Autopilot;
  bool started = g->F.DDDD1Init();
  // Set only after start-up, so DDDD1Init itself runs with the default.
  g->F.DrawPixels = o.Draw;
  nlohmann::json& summary = result.Summary;
  // Taken out of the host here, so that the first frame does not list them again.
  summary["startupReports"] = g->H.TakeReports();
  nlohmann::json boxes = nlohmann::json::array();
  for (const auto& b : g->H.MessageBoxes()) boxes.push_back({{"caption", b.Caption}, {"text", b.Text}});
  summary["startupMessageBoxes"] = boxes;
  summary["started"] = started;
  // Drops what start-up played; the record of frame 0 then holds only its own sounds and music.
  g->H.TakeSounds();
  g->H.TakeMusic();
  // Start-up's boxes are already in the summary, so frames report from the next one on.
  size_t boxesSeen = g->H.MessageBoxes().size();
  int64_t messagesSeen = 0;
  int n = 0;
  if (started) {
    // The order within a frame matters: the script's input is delivered, then the messages are
    // processed, then the game runs its frame on them. Afterwards n is the number of frames run,
    // fewer than asked for when the game ended itself.
    for (; n < o.Frames && !g->F.Terminated; ++n) {
      DeliverScriptFrame(g->H, script, n);
      g->H.ProcessMessages(g->F);
      g->F.RunFrame();
      std::vector<std::string> reports = g->H.TakeReports();
      const auto& all = g->H.MessageBoxes();
      // Boxes shown during this frame join its reports as "caption: text".
      for (; boxesSeen < all.size(); ++boxesSeen)
        reports.push_back(all[boxesSeen].Caption + ": " + all[boxesSeen].Text);
      if (onFrame) {
        nlohmann::json record = FrameRecord(n, *g, reports);
        // The sections do not exclude each other: a battle that is over has both "battle" and
        // "result", and a campaign battle has "campaign" as well.
        if (g->F.GameState == gsBattle) record["battle"] = BattleRecord(g->F, messagesSeen);
        if (g->F.GameState == gsMenu) record["menu"] = MenuRecord(g->F);
        if (g->F.BattleOver == 1) record["result"] = ResultRecord(g->F);
        // The campaign's menu pages are tested as a range, so this depends on mpPilots to
        // mpSingleMissions being consecutive in the enumeration; a new page put between them would
        // count too.
        if (g->F.CampaignPlay != 0 || (g->F.GameState == gsMenu && g->F.Menu.Page >= mpPilots &&
                                       g->F.Menu.Page <= mpSingleMissions))
          record["campaign"] = CampaignRecord(g->F);
        onFrame(record, g->F);
      }
      // Shots are taken after the frame has run, so frame 0 shows the first frame after start-up.
      // A failed write is reported, but neither stops the run nor changes its status.
      auto [lo, hi] = shots.equal_range(n);
      for (auto it = lo; it != hi; ++it) {
        std::string werr = WritePng(g->F.BackBuffer, outPath(it->second));
        if (!werr.empty()) err << "orvtool run: " << werr << "\n";
      }
    }
  }
  // The boxes as the window shows them, laid out for a screen of 1280 x 1024.
  const auto& shown = g->H.MessageBoxes();
  for (const auto& [k, path] : boxShots) {
    // A number beyond the last box is only reported, and the remaining pictures are still made.
    if (k > shown.size()) {
      err << "orvtool run: --box-shot " << k << ": the run showed " << shown.size() << " message boxes\n";
      continue;
    }
    const TReportBoxLayout lay = LayoutReportBox(shown[k - 1].Text, 1280, 1024);
    TDDDDSurface picture;
    PaintReportBox(picture, lay, 0);
    std::string werr = WritePng(picture, outPath(path));
    if (!werr.empty()) err << "orvtool run: " << werr << "\n";
  }
  // Counts start-up's boxes too, as the numbers of --box-shot do.
  summary["messageBoxes"] = shown.size();
  summary["frames"] = n;
  summary["GameState"] = StateName(g->F.GameState);
  summary["MissionNo"] = g->F.MissionNo;
  if (g->F.Terminated) summary["terminated"] = true;
  summary["presents"] = g->H.Presents();
  // The path is given only where the user named the folder, with --work or --in-place; for an
  // unnamed copy it is "".
  summary["workDir"] = o.Work.empty() && !o.InPlace ? "" : work.Path();
  // Goes back while work still exists, so the process no longer stands in that folder when the
  // object is destroyed on return. A failure here does not alter the result.
  if (chdir(startDir.c_str()) != 0) {
  }
  result.Status = started ? 0 : 1;
  return result;
}

namespace {

// Shown by the tool as the description of run. In the example the second line counts from the last
// frame of the first: 30 + 150, so z is pressed again at frame 180.
const char* const kRunHelp = R"(start the game headless and run it frame by frame

Input script (--input): one line per range of frames, "FROM[-TO] TOKEN...", or
"+D[-E] TOKEN..." for D (to E) frames after the last frame of the line before;
frames count from 0 after start-up; "#" starts a comment. Tokens held for the
range: up down left right z x c a s space escape ctrl (buttons, whatever keys
give them), key:NAME pad:NAME joy:NAME (a key or pad input as [KEYS] names it,
read through the player's table); pressed once at its first frame: F1 F2 F3 F4
F5, P and Pause (the battle's pause key), unfocus and focus (the window loses
and gets back the keyboard). The menu reacts to changes: a held button counts once, so
release it for a frame before pressing again; and it ignores all input for 6
frames after each page is drawn. Example, title then the game mode page:
  30 z
  +150 z)";

}  // namespace

void AddRunCommand(CLI::App& app) {
  // Shared pointers, because the options are filled and the callback runs after this function has
  // returned.
  auto o = std::make_shared<TRunOptions>();
  auto tracePath = std::make_shared<std::string>();
  CLI::App* run = app.add_subcommand("run", kRunHelp);
  // A function rather than a plain option, so that SeedGiven is set as well: "--seed 0" is then
  // told apart from no seed at all.
  run->add_option_function<uint32_t>(
      "--seed",
      [o](uint32_t s) {
        o->Seed = s;
        o->SeedGiven = true;
      },
      "random seed (default: from the virtual clock)");
  run->add_option("--frames", o->Frames, "frames to run after start-up")->capture_default_str();
  run->add_option("--input", o->Input, "input script: lines 'FROM[-TO] TOKEN...' or '+D[-E] TOKEN...'");
  // Other words are refused while parsing; RunGame itself would take them for "window".
  run->add_option("--dialog", o->Dialog, "answer of the screen-mode dialog")
      ->check(CLI::IsMember({"window", "fullscreen", "close"}))
      ->capture_default_str();
  run->add_option("--shot", o->Shots, "FRAME:FILE.png, a screenshot of the back buffer after that frame");
  run->add_option("--box-shot", o->BoxShots,
                  "N:FILE.png, a picture of the N-th message box of the run (from 1, start-up's included) as the "
                  "window shows it on a 1280 x 1024 screen");
  run->add_flag_function(
      "--no-draw", [o](int64_t) { o->Draw = false; },
      "run every frame's work without drawing its pixels: much faster, the same game; no --shot");
  run->add_option("--trace", *tracePath, "write one JSON object per frame to this file");
  run->add_option("--options", o->Options,
                  "KEY=VALUE[,KEY=VALUE...]: set keys of [OPTION] in the copy's Options.orv before start "
                  "(ABLEND SeVol BGMVol AutoRec Force60Loop EasyMode RevControl NoFrameSkip FSkipThresh), "
                  "or rows of [KEYS] (Confirm=J/Space, ConfirmPad=RB, UpJoystick=Axis2-, ...)");
  run->add_flag("--autopilot", o->Autopilot, "the player's aircraft is flown by the computer in every battle");
  run->add_option("--dir", o->Dir, "game folder (default: the built one)");
  run->add_option("--work", o->Work, "run in this copy of the game folder and keep it");
  run->add_flag("--in-place", o->InPlace,
                "run in the --dir folder itself, as it is (no copy: what the game writes goes there)");
  // trace and onFrame are locals of the callback. The sink may hold trace by reference because
  // RunGame has finished with it before the callback ends.
  run->callback([o, tracePath] {
    std::ofstream trace;
    if (!tracePath->empty()) {
      // Opened before RunGame changes the working folder, so a relative path is meant from where
      // the tool was started and needs no outPath.
      trace.open(*tracePath, std::ios::binary);
      if (!trace) {
        std::cerr << "orvtool run: cannot write " << *tracePath << "\n";
        throw CLI::RuntimeError(2);
      }
    }
    TFrameSink onFrame;
    // Without --trace the sink stays empty, and RunGame skips the records.
    if (trace.is_open())
      onFrame = [&trace](const nlohmann::json& j, const TForm1&) {
        // One object per line. Texts that are not valid UTF-8 would make dump throw; with replace
        // the bad bytes become replacement characters and the trace goes on.
        trace << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      };
    TRunResult r = RunGame(*o, onFrame, std::cerr);
    // With status 2 the message is already on the error stream and there is no run to sum up. A
    // failed start-up, status 1, still prints its summary with the reports that tell why.
    if (r.Status != 2) std::cout << r.Summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Thrown on success too, to hand the status to the parser's caller as the exit code.
    throw CLI::RuntimeError(r.Status);
  });
}

}  // namespace orv::tool
