// orvtool dump: the game's tables and what it makes of maps and missions, as JSON.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "orvtool/MissionSetup.h"

namespace orv::tool {

namespace {
// Prints one table, map or mission of the game as JSON. AddDumpCommand fills a TDumpOptions from
// the command line, and RunDump opens a working game and hands it to the dump function for the
// chosen subject. The status is 2 when the game can't be opened.
int RunDump(const TDumpOptions& o, const std::string& dir) {
  TWorkDir work;
  std::unique_ptr<TToolGame> g;
  if (std::string e = OpenWorkGame(work, dir, o.Seed, g); !e.empty()) {
    std::cerr << "orvtool dump: " << e << "\n";
    return 2;
  }
  nlohmann::json j;
  const std::string& s = o.Subject;
  // One of these branches is always taken, because the command line accepts no other subject; a
  // new subject has to be added in both places.
  if (s == "weapons" || s == "types" || s == "hitmatrix" || s == "catalogue") j = DumpTables(g->F, s);
  else if (s == "skins") j = DumpSkins(g->F);
  else if (s == "map") j = DumpMap(*g, o.Arg);
  else if (s == "mission") j = DumpMission(*g, o);
  std::cout << j.dump(2) << "\n";
  return 0;
}
}  // namespace

void AddDumpCommand(CLI::App& app) {
  auto o = std::make_shared<TDumpOptions>();
  auto dir = std::make_shared<std::string>();
  CLI::App* d = app.add_subcommand("dump", "print a table of the game, a map or a mission after battle setup as JSON");
  d->add_option("what", o->Subject, "weapons | types | hitmatrix | skins | catalogue | map | mission")
      ->required()
      ->check(CLI::IsMember({"weapons", "types", "hitmatrix", "skins", "catalogue", "map", "mission"}));
  d->add_option("arg", o->Arg, "the map string (map) or the mission number (mission)");
  d->add_option("--plane", o->Plane, "the player's aircraft type (mission)");
  // Also records that a seed was given, so that an explicit 0 can be told from no seed at all.
  d->add_option_function<uint32_t>("--seed", [o](uint32_t s) { o->Seed = s; o->SeedGiven = true; }, "random seed");
  d->add_option("--apm", o->Apm, "a mission file, played as mission 899 (mission)");
  d->add_option("--easy", o->Easy, "easy mode option: 0 easy, 1 normal (mission)")->check(CLI::Range(0, 1));
  d->add_option("--dir", *dir, "game folder (default: the built one)");
  d->callback([o, dir] { throw CLI::RuntimeError(RunDump(*o, *dir)); });
}

}  // namespace orv::tool
