#include "orvtool/Tool.h"

namespace orv::tool {

nlohmann::json DumpTables(TForm1&, const std::string& what) { return {{"error", what + ": not available yet"}}; }

}  // namespace orv::tool
