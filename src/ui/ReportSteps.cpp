// Mission reports gathered over one loading step: a faulty mission file can
// make thousands of identical reports (every unit beyond the table's room),
// which are shown once with their count instead of one box each.
#include "app/ORVmain.h"

namespace orv {

void TForm1::BeginReportStep() { ++ReportStepDepth; }

void TForm1::EndReportStep() {
  if (ReportStepDepth <= 0 || --ReportStepDepth > 0) return;
  // Taken out first: a box may be up long, and nothing may add to the list meanwhile.
  const std::vector<std::pair<std::string, int32_t>> reports = std::move(StepReports);
  StepReports.clear();
  StepReportIndex.clear();
  for (const auto& [text, times] : reports)
    ShowMissionErrorBox(times > 1 ? text + "\n" + "×" + std::to_string(times) : text);
}

}  // namespace orv
