#include "platform/FileReports.h"

#include <cerrno>

namespace orv {

std::string SystemReason(int err) {
  switch (err) {
    case ENOENT: return "ファイルがありません";
    case ENOTDIR: return "途中のフォルダがフォルダではありません";
    case EISDIR: return ReasonFolder();
    case EACCES:
    case EPERM: return "アクセスが許可されていません";
    case EROFS: return "書き込みできないディスクです";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの使用量の上限を超えました";
    case EFBIG: return "ファイルが大きすぎます";
    case EIO: return "ディスクの読み書きに失敗しました";
    case ELOOP: return "シンボリックリンクが循環しています";
    case ENAMETOOLONG: return "名前が長すぎます";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENOMEM: return "メモリが足りません";
    case EEXIST: return "同じ名前のものがすでにあります";
    case EBUSY:
    case ETXTBSY: return "使用中です";
    case ENXIO:
    case ENODEV: return "装置がありません";
    case EXDEV: return "別のディスクへは移せません";
    case EINTR: return "中断されました";
    case EAGAIN: return "いまは使えません";
    default: return "システムエラー " + std::to_string(err);
  }
}

std::string ReasonNotAFile() { return "通常のファイルではありません"; }
std::string ReasonFolder() { return "フォルダです"; }
std::string ReasonEmpty() { return "空のファイルです"; }

std::string ReasonTooLarge(uint64_t limit) {
  std::string size;
  if (limit >= (1u << 20) && limit % (1u << 20) == 0)
    size = std::to_string(limit >> 20) + " MB";
  else if (limit >= 1024 && limit % 1024 == 0)
    size = std::to_string(limit >> 10) + " KB";
  else
    size = std::to_string(limit) + " バイト";
  return "大きすぎます。" + size + " までです";
}

std::string ReasonCutShort() { return "途中で切れています"; }
std::string ReasonMismatch() { return "内容が検査の値と合いません"; }
std::string ReasonNotText() { return "テキストではないバイトがあります"; }
std::string ReasonBadCp932() { return "Shift-JIS のテキストとして読めないバイトがあります"; }

std::string ReadFailure(const std::string& path, const std::string& reason) {
  return path + " を読み込めません（" + reason + "）";
}

std::string WriteFailure(const std::string& path, const std::string& reason) {
  return path + " に書き込めません（" + reason + "）";
}

std::string DamagedFile(const std::string& path, const std::string& reason) {
  return path + " が壊れています（" + reason + "）";
}

std::string FolderFailure(const std::string& path, const std::string& reason) {
  return "フォルダ " + path + " を作れません（" + reason + "）";
}

std::string ReasonFolderFull(const std::string& first, const std::string& last) {
  return "フォルダがいっぱいです。" + first + " から " + last + " まで使われています";
}

std::string OtherGameReport(const std::string& folder) {
  return "同じフォルダ（" + folder +
         "）で別の Orvanta が動いています。このまま遊べますが、設定はあとで終了した方のものが残ります。";
}

}  // namespace orv
