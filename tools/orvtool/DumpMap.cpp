#include "orvtool/Tool.h"

namespace orv::tool {

nlohmann::json DumpSkins(TForm1&) { return {{"error", "skins: not available yet"}}; }
nlohmann::json DumpMap(TToolGame&, const std::string&) { return {{"error", "map: not available yet"}}; }

}  // namespace orv::tool
