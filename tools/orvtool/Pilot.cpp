// orvtool pilot: the pilot record as JSON.
#include <CLI/CLI.hpp>
#include <iostream>

#include "orvtool/Tool.h"

namespace orv::tool {

// The array has an entry for each slot, used or not, so slot s is found at index s - 1.
// CampaignRecord in the run command relies on this when it takes entry 0.
nlohmann::json PilotRecordJson(const TPilotRecord& r) {
  nlohmann::json pilots = nlohmann::json::array();
  for (int s = 0; s < kPilotSlots; ++s) {
    const TPilot& p = r.Pilots[size_t(s)];
    if (!p.Used) {
      pilots.push_back(nullptr);
      continue;
    }
    // JSON keys are text, so the mission numbers are written as strings and sort as text: "10"
    // comes before "9".
    nlohmann::json missions = nlohmann::json::object();
    for (const auto& [no, m] : p.Missions)
      missions[std::to_string(no)] = {{"Attempts", m.Attempts}, {"Wins", m.Wins}, {"Best", m.Best}};
    nlohmann::json campaigns = nlohmann::json::array();
    for (int c = 0; c < kCampaigns; ++c) {
      nlohmann::json states = nlohmann::json::array();
      // Runs parallel to the campaign's mission list: states[i] belongs to missions[i].
      for (size_t i = 0; i < CampaignMissions(c).size(); ++i) {
        const TMissionState st = MissionStateFor(p, c, int32_t(i));
        states.push_back(st == TMissionState::Won ? "won" : st == TMissionState::Open ? "open" : "locked");
      }
      campaigns.push_back({{"name", CampaignName(c)}, {"missions", CampaignMissions(c)}, {"states", states}});
    }
    // Rank is worked out from the credits at this point, so it follows from Credits alone.
    pilots.push_back({{"slot", s + 1},
                      {"Name", p.Name},
                      {"Credits", p.Credits},
                      {"Rank", TForm1::kRankLetters[PilotRank(p.Credits)]},
                      {"Flown", p.Flown},
                      {"Won", p.Won},
                      {"SoloKills", p.SoloKills},
                      {"SharedKills", p.SharedKills},
                      {"Lost", p.Lost},
                      {"Missions", missions},
                      {"Campaigns", campaigns}});
  }
  return {{"pilots", pilots}};
}

void AddPilotCommand(CLI::App& app) {
  // Shared with the callback, which runs during parsing, after this function has returned.
  auto file = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("pilot", "print the pilot record (Pilot.orv) as JSON");
  cmd->add_option("--file", *file, "the record file (default: Pilot.orv of the built game folder)");
  cmd->callback([file] {
    const std::string path = file->empty() ? DefaultGameDir() + "/Pilot.orv" : *file;
    TPilotRecord r;
    // A failed read does not stop the output: the record is printed as it stands, with the message
    // under "error", and the exit code becomes 1.
    const std::string e = ReadPilotRecord(path, r);
    nlohmann::json j = PilotRecordJson(r);
    j["file"] = path;
    if (!e.empty()) j["error"] = e;
    std::cout << j.dump(2) << "\n";
    // CLI11 carries an exit code out of a callback by exception, so success is thrown too, with
    // code 0.
    throw CLI::RuntimeError(e.empty() ? 0 : 1);
  });
}

}  // namespace orv::tool
