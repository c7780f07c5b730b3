// orvtool check FILE.apm: what a mission author needs to know about a mission
// file: every report the game shows when the file is chosen and played, then
// what was placed, camp by camp.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "orvtool/MissionSetup.h"
#include "platform/FileReports.h"
#include "platform/Files.h"

namespace orv::tool {

namespace {

using nlohmann::json;

// Filled by CLI11 while the command line is parsed and read once, in RunCheck. An empty Plane or
// Dir means the option was left out: the mission's own aircraft, the built game folder.
struct TCheckOptions {
  std::string File, Plane, Dir;
  bool Json = false;
};

// Joins a JSON array of strings with ", ", so ["A","B"] gives "A, B"; an empty array gives none
// instead.
std::string Joined(const json& names, const char* none) {
  std::string s;
  for (const json& n : names) s += (s.empty() ? "" : ", ") + n.get<std::string>();
  return s.empty() ? none : s;
}

// The placed units of each camp, by wave and by type name as the file wrote it.
json Summary(const json& dump) {
  // Ordered maps, so camps, waves and names come out sorted however the actors lie in the dump.
  std::map<int, std::map<int, std::map<std::string, int>>> units;  // camp -> wave -> name -> count
  std::map<int, int> totals;
  for (const json& a : dump["Actors"]) {
    const int camp = a["Camp"].get<int>();
    units[camp][a["Wave"].get<int>()][a["Name"].get<std::string>()] += 1;
    totals[camp] += 1;
  }
  // emplace leaves a count that is already there, so this only adds camps 1 and 2 where they
  // placed nothing; both are then listed with 0 units.
  for (int c : {1, 2}) totals.emplace(c, 0);

  json camps = json::array();
  for (const auto& [camp, count] : totals) {
    json c = {{"Camp", camp}, {"Units", count}};
    const std::string key = std::to_string(camp);
    // The dump keys its camp records "1" and "2". A camp number outside these still gets its units
    // counted, but no name, rules or wave times.
    if (dump["Camps"].contains(key)) {
      const json& rec = dump["Camps"][key];
      c["Name"] = rec["Name"];
      c["WinConditions"] = rec["Factors"];
      c["Escape"] = rec["EscFactors"];
      c["WaveCount"] = rec["WaveCount"];
    }
    json waves = json::array();
    // For a camp without units this lookup adds an empty entry, which is harmless because the loop
    // runs over totals. Only waves that placed a unit are listed.
    for (const auto& [wave, names] : units[camp]) {
      json w = {{"Wave", wave}, {"Units", names}};
      // Time and Comment come from the camp's wave record with the same number; without one they
      // stay out, and PrintText tests for them.
      if (dump["Camps"].contains(key))
        for (const json& rw : dump["Camps"][key]["Waves"])
          if (rw["Wave"] == wave) {
            w["Time"] = rw["Time"];
            w["Comment"] = rw["Comment"];
          }
      waves.push_back(w);
    }
    c["Waves"] = waves;
    camps.push_back(c);
  }
  // Stays null when the dump has no actor with index 0; PrintText then says that no player was
  // placed.
  json player;
  for (const json& a : dump["Actors"])
    if (a["Index"] == 0)
      player = {{"Name", a["Name"]}, {"X", a["X"]}, {"Y", a["Y"]}, {"Camp", a["Camp"]}, {"Mode", a["ModeName"]}};
  return {{"Camps", camps}, {"Player", player}};
}

// A report as the message box shows it: its carriage returns start new lines.
void PrintReport(std::ostream& out, int n, const std::string& text) {
  std::string prefix = "  " + std::to_string(n) + ". ";
  // As wide as the number, so later lines stand under the first: five blanks for "  1. ", six for
  // "  10. ".
  const std::string indent(prefix.size(), ' ');
  std::string line;
  std::istringstream in(text);
  bool first = true;
  while (std::getline(in, line, '\r')) {
    // An empty line in the middle is printed without the indent, which leaves no trailing blanks.
    out << (first ? prefix : (line.empty() ? std::string() : indent)) << line << "\n";
    first = false;
  }
  // For an empty text getline fails at once and first is still true; the bare number is printed to
  // keep the count right.
  if (first) out << prefix << "\n";
}

void PrintText(std::ostream& out, const std::string& file, const json& dump, const json& summary) {
  const json& m = dump["Mission"];
  // Strings are fetched with get, because streaming a JSON string would print its quotes; numbers
  // are streamed as they are.
  out << file << ": \"" << m["Title"].get<std::string>() << "\", map " << m["Map"].get<std::string>() << ", sky "
      << m["SkyIndex"] << ", type " << m["MissionType"] << ", rank " << m["Rank"] << ", reward " << m["Reward"]
      << ", plane " << m["DfPlane"].get<std::string>()
      << ((m["MissionFlags"].get<int>() & PlaneSelectable) ? " (selectable)" : "") << "\n\n";

  const json& reports = dump["Reports"];
  if (reports.empty())
    out << "no reports\n";
  else
    out << reports.size() << (reports.size() == 1 ? " report:\n" : " reports:\n");
  int n = 0;
  for (const json& r : reports) PrintReport(out, ++n, r.get<std::string>());

  const json& p = summary["Player"];
  out << "\nplayer: ";
  if (p.is_null())
    out << "none placed\n";
  else
    out << p["Name"].get<std::string>() << " at x " << p["X"] << ", y " << p["Y"] << ", camp " << p["Camp"] << ", "
        << p["Mode"].get<std::string>() << "\n";

  for (const json& c : summary["Camps"]) {
    const int units = c["Units"].get<int>();
    out << "\ncamp " << c["Camp"];
    if (c.contains("Name")) out << " " << c["Name"].get<std::string>();
    out << ": " << units << (units == 1 ? " unit" : " units") << "\n";
    if (c.contains("WinConditions")) {
      out << "  win conditions: " << Joined(c["WinConditions"], "(none)") << "\n";
      out << "  leave rules: " << Joined(c["Escape"], "(none)") << "\n";
      out << "  waves: " << c["WaveCount"] << "\n";
    }
    for (const json& w : c["Waves"]) {
      out << "  wave " << w["Wave"];
      if (w.contains("Time")) out << " at " << w["Time"] << " s";
      out << ":";
      for (const auto& [name, count] : w["Units"].items()) out << " " << name << " x" << count.get<int>();
      if (w.contains("Comment") && !w["Comment"].get<std::string>().empty())
        out << "  \"" << w["Comment"].get<std::string>() << "\"";
      out << "\n";
    }
  }
}

// Returns the exit status: 2 when the check could not be made, 1 when the mission gave reports, 0
// when it gave none.
int RunCheck(const TCheckOptions& o) {
  std::vector<uint8_t> bytes;
  // The contents are not used further; reading them first gives a plain message for an unreadable
  // file before the game folder is copied.
  if (std::string why = ReadWholeFile(o.File, bytes); !why.empty()) {
    std::cerr << "orvtool check: " << ReadFailure(o.File, why) << "\n";
    return 2;
  }
  TWorkDir work;
  // Declared after work, so the game is destroyed before the folder object it runs on.
  std::unique_ptr<TToolGame> g;
  // The seed is fixed at 0, so repeated checks of one file start from the same random state.
  if (std::string e = OpenWorkGame(work, o.Dir, 0, g); !e.empty()) {
    std::cerr << "orvtool check: " << e << "\n";
    return 2;
  }

  TDumpOptions d;
  d.Subject = "mission";
  // With Apm set, DumpMission selects this file and does not look at a mission number.
  d.Apm = o.File;
  d.Plane = o.Plane;
  const json dump = DumpMission(*g, d);
  if (dump.contains("error")) {
    std::cerr << "orvtool check: " << dump["error"].get<std::string>() << "\n";
    return 2;
  }
  const json summary = Summary(dump);
  const std::string name = std::filesystem::path(o.File).filename().string();
  if (o.Json) {
    json j = {{"File", name},
              {"Mission", dump["Mission"]},
              {"Reports", dump["Reports"]},
              {"Player", summary["Player"]},
              {"Camps", summary["Camps"]}};
    std::cout << j.dump(2) << "\n";
  } else {
    PrintText(std::cout, name, dump, summary);
  }
  return dump["Reports"].empty() ? 0 : 1;
}

}  // namespace

// The options are held by a shared pointer that the callback copies, since parsing happens after
// this function has returned. The exception carries RunCheck's status out of the parser, for
// success too.
void AddCheckCommand(CLI::App& app) {
  auto o = std::make_shared<TCheckOptions>();
  CLI::App* c = app.add_subcommand("check", "show every report a mission file gives and what it places");
  c->add_option("file", o->File, "the mission file (.apm)")->required();
  c->add_option("--plane", o->Plane, "the player's aircraft type, for files that let the player choose");
  c->add_flag("--json", o->Json, "print JSON instead of text");
  c->add_option("--dir", o->Dir, "game folder (default: the built one)");
  c->callback([o] { throw CLI::RuntimeError(RunCheck(*o)); });
}

}  // namespace orv::tool
