// The words of every report about a file the game reads or writes, kept in
// one place so that they read alike and can be translated together. A report
// names the file, says what could not be done, and gives the reason in
// full-width brackets: "PATH を読み込めません（フォルダです）".
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// What the system said went wrong (an errno value), in the game's language.
std::string SystemReason(int err);

// Reasons of our own.
std::string ReasonNotAFile();  // a FIFO, a device, a socket
std::string ReasonFolder();    // a folder where a file was expected
std::string ReasonEmpty();     // a file of no bytes
std::string ReasonTooLarge(uint64_t limitBytes);
std::string ReasonCutShort();  // fewer bytes than the file says it holds
std::string ReasonMismatch();  // the check line does not match the contents
std::string ReasonNotText();   // bytes that are not text (NUL, control bytes)
std::string ReasonBadCp932();  // bytes that are not Shift-JIS text

// "PATH を読み込めません（REASON）"
std::string ReadFailure(const std::string& path, const std::string& reason);
// "PATH に書き込めません（REASON）"
std::string WriteFailure(const std::string& path, const std::string& reason);
// "PATH が壊れています（REASON）"
std::string DamagedFile(const std::string& path, const std::string& reason);
// "フォルダ PATH を作れません（REASON）"
std::string FolderFailure(const std::string& path, const std::string& reason);
// The reason of a folder whose every numbered name is taken (snapshots).
std::string ReasonFolderFull(const std::string& first, const std::string& last);

// Another game was already running in the folder when this one started.
std::string OtherGameReport(const std::string& folder);

}  // namespace orv
