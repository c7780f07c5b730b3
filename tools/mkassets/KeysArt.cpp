// The picture of the options page's controls row, which is also the title of
// the controls page: an entry like the other menu entries, on a sheet of its own.
#include "Generator.h"
#include "platform/Language.h"
#include "ui/KeysPage.h"

namespace orv::gen {

void MakeKeysArt(TOutput& out) { out.ArchiveBmp("keylogo.bmp", MenuItemPicture(kMenuKeysWidth, Tr("操作設定"))); }

}  // namespace orv::gen
