// orvtool: the command-line companion for mission authors, testers and CI.
#include <CLI/CLI.hpp>

#include "orvtool/Tool.h"

int main(int argc, char** argv) {
  CLI::App app{"orvtool - mission checking, table dumps, headless runs and benchmarks for Orvanta"};
  // Exactly one subcommand must be given; none at all is a parse error.
  app.require_subcommand(1);
  orv::tool::AddRunCommand(app);
  orv::tool::AddDumpCommand(app);
  orv::tool::AddSimCommand(app);
  orv::tool::AddBenchCommand(app);
  orv::tool::AddCheckCommand(app);
  orv::tool::AddSheetsCommand(app);
  orv::tool::AddPilotCommand(app);
  orv::tool::AddReplayCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    // Prints the message or the requested help and returns the matching status, 0 for help.
    return app.exit(e);
  }
  return 0;
}
