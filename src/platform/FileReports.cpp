/*
 * Builds the player's messages about file trouble in two layers: short reasons, and sentences that
 * set a reason beside a path. Errno values and the checks in Files.cpp both end as reasons.
 * Callers there take an empty string as success, so a reason must never be empty.
 */
#include "platform/FileReports.h"

#include <cerrno>

#include "platform/Language.h"

namespace orv {

std::string SystemReason(int err) {
  switch (err) {
    case ENOENT: return Tr("ファイルがありません");
    case ENOTDIR: return Tr("途中のフォルダがフォルダではありません");
    case EISDIR: return ReasonFolder();
    case EACCES:
    case EPERM: return Tr("アクセスが許可されていません");
    case EROFS: return Tr("書き込みできないディスクです");
    case ENOSPC: return Tr("ディスクに空きがありません");
    case EDQUOT: return Tr("ディスクの使用量の上限を超えました");
    case EFBIG: return Tr("ファイルが大きすぎます");
    case EIO: return Tr("ディスクの読み書きに失敗しました");
    case ELOOP: return Tr("シンボリックリンクが循環しています");
    case ENAMETOOLONG: return Tr("名前が長すぎます");
    case EMFILE:
    case ENFILE: return Tr("開いているファイルが多すぎます");
    case ENOMEM: return Tr("メモリが足りません");
    case EEXIST: return Tr("同じ名前のものがすでにあります");
    case EBUSY:
    case ETXTBSY: return Tr("使用中です");
    case ENXIO:
    case ENODEV: return Tr("装置がありません");
    case EXDEV: return Tr("別のディスクへは移せません");
    case EINTR: return Tr("中断されました");
    // EWOULDBLOCK has the same value on Linux, so adding it as another case would not compile.
    case EAGAIN: return Tr("いまは使えません");
    default: return TrF("システムエラー %s", err);
  }
}

std::string ReasonNotAFile() { return Tr("通常のファイルではありません"); }
std::string ReasonFolder() { return Tr("フォルダです"); }
std::string ReasonEmpty() { return Tr("空のファイルです"); }

std::string ReasonTooLarge(uint64_t limit) {
  std::string size;
  // A larger unit is used only when it divides the limit exactly, so nothing is rounded: 268435456
  // gives "256 MB", 1572864 gives "1536 KB", 1536 stays in bytes. The lower bound keeps 0 from
  // becoming "0 MB".
  if (limit >= (1u << 20) && limit % (1u << 20) == 0)
    size = std::to_string(limit >> 20) + " MB";
  else if (limit >= 1024 && limit % 1024 == 0)
    size = std::to_string(limit >> 10) + " KB";
  else
    size = TrF("%s バイト", limit);
  return TrF("大きすぎます。%s までです", size);
}

std::string ReasonCutShort() { return Tr("途中で切れています"); }
std::string ReasonMismatch() { return Tr("内容が検査の値と合いません"); }
std::string ReasonNotText() { return Tr("テキストではないバイトがあります"); }
std::string ReasonBadCp932() { return Tr("Shift-JIS のテキストとして読めないバイトがあります"); }

// ReadWholeFile returns a bare reason to wrap here; WriteFileWhole returns its sentence already
// wrapped.
std::string ReadFailure(const std::string& path, const std::string& reason) {
  return TrF("%s を読み込めません（%s）", path, reason);
}

std::string WriteFailure(const std::string& path, const std::string& reason) {
  return TrF("%s に書き込めません（%s）", path, reason);
}

std::string DamagedFile(const std::string& path, const std::string& reason) {
  return TrF("%s が壊れています（%s）", path, reason);
}

std::string FolderFailure(const std::string& path, const std::string& reason) {
  return TrF("フォルダ %s を作れません（%s）", path, reason);
}

// WriteNewFile passes names without their folder, since the WriteFailure around this reason names
// it.
std::string ReasonFolderFull(const std::string& first, const std::string& last) {
  return TrF("フォルダがいっぱいです。%s から %s まで使われています", first, last);
}

std::string OtherGameReport(const std::string& folder) {
  return TrF(
      "同じフォルダ（%s）で別の Orvanta が動いています。このまま遊べますが、設定はあとで終了した方のものが残ります。",
      folder);
}

}  // namespace orv
