// Two games may run in one folder; each keeps what it did (the writes take
// a lock and re-read), and the one started second is told of the first.
#include <ctime>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"

namespace orv {

void TForm1::JoinWriteFolder() {
  const std::string folder = WriteFolder();
  if (FolderPresence.Join(folder)) {
    // In a box of its own: what start-up reports next comes after it.
    Dev.System->FlushReports();
    std::string shown = folder;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    Dev.System->Report(OtherGameReport(shown));
    Dev.System->FlushReports();
  }
  // A write killed half-way leaves its temporary; one that no writer holds
  // and that has not changed for a minute is garbage.
  const int64_t now = int64_t(std::time(nullptr));
  for (const std::string& dir : {folder, ResolvePath(folder, "replay"), ResolvePath(folder, "snapshot")})
    if (DirectoryExists(dir)) RemoveStaleTemporaries(dir, now);
}

}  // namespace orv
