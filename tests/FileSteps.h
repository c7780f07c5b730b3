// The steps of a write as the system sees them: the system's file calls,
// each noted as "step role", the role being the file written, its folder,
// or the temporary the write made for it beside the file. One step can be
// made to fail with an error.
#pragma once
#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace orv::test {

struct TFileSteps : TFileCalls {
  explicit TFileSteps(const std::string& file)
      : File(Norm(file)), Folder(Norm(std::filesystem::path(file).parent_path().string())) {}

  std::vector<std::string> Steps;
  std::string FailStep;  // "fsync temporary", ...
  int Err = EIO;

  int Open(const char* p, int f, unsigned m) override {
    std::string role = RoleOf(p);
    // A name made beside the file for this write is its temporary.
    if (role == "other" && (f & O_CREAT) && Norm(std::filesystem::path(p).parent_path().string()) == Folder) {
      Tmp = Norm(p);
      role = "temporary";
    }
    if (Note("open " + role)) return -1;
    const int fd = TFileCalls::Open(p, f, m);
    if (fd >= 0) Roles[fd] = role;
    return fd;
  }
  long Write(int fd, const void* d, size_t n) override {
    const std::string step = "write " + Roles[fd];
    // A run of writes of one file is one step.
    if (!Steps.empty() && Steps.back() == step) return TFileCalls::Write(fd, d, n);
    return Note(step) ? -1 : TFileCalls::Write(fd, d, n);
  }
  int Fsync(int fd) override { return Note("fsync " + Roles[fd]) ? -1 : TFileCalls::Fsync(fd); }
  int Close(int fd) override {
    const std::string role = Roles[fd];
    Roles.erase(fd);
    const int r = TFileCalls::Close(fd);
    return Note("close " + role) ? -1 : r;
  }
  int Rename(const char* a, const char* b) override {
    return Note("rename " + RoleOf(a) + " to " + RoleOf(b)) ? -1 : TFileCalls::Rename(a, b);
  }
  int Link(const char* a, const char* b) override {
    return Note("link " + RoleOf(a) + " to " + RoleOf(b)) ? -1 : TFileCalls::Link(a, b);
  }
  int Unlink(const char* p) override {
    Note("unlink " + RoleOf(p), false);
    return TFileCalls::Unlink(p);
  }

 private:
  static std::string Norm(const std::string& p) { return std::filesystem::path(p).lexically_normal().string(); }
  std::string RoleOf(const std::string& p) const {
    const std::string n = Norm(p);
    if (n == File) return "file";
    if (n == Folder || n + "/" == Folder || n == Folder + "/") return "folder";
    if (!Tmp.empty() && n == Tmp) return "temporary";
    return "other";
  }
  // Notes the step; true when it is the one to fail (errno set).
  bool Note(const std::string& step, bool mayFail = true) {
    Steps.push_back(step);
    if (!mayFail || step != FailStep) return false;
    errno = Err;
    return true;
  }
  std::string File, Folder, Tmp;
  std::map<int, std::string> Roles;
};

}  // namespace orv::test
