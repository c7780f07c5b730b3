#include "orvtool/Tool.h"

namespace orv::tool {

nlohmann::json DumpMission(TToolGame&, const TDumpOptions&) { return {{"error", "mission: not available yet"}}; }

}  // namespace orv::tool
