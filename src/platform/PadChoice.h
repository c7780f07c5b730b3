// Which of the connected pads the game reads, as pads come and go while it
// runs. Devices are known by an id that stays theirs while they are connected
// (SDL's instance id). The pad in use stays in use while it is connected; when
// none is, the one connected longest is taken. A device that would not open
// is passed over until it is connected again.
#pragma once
#include <algorithm>
#include <vector>

namespace orv {

class TPadChoice {
 public:
  static constexpr int kNone = -1;

  // A device came (reported more than once, as a joystick and as a controller: counted once).
  void Connected(int id) {
    if (std::find(Present_.begin(), Present_.end(), id) == Present_.end()) Present_.push_back(id);
  }
  void Disconnected(int id) {
    Present_.erase(std::remove(Present_.begin(), Present_.end(), id), Present_.end());
    Refused_.erase(std::remove(Refused_.begin(), Refused_.end(), id), Refused_.end());
    if (Current_ == id) Current_ = kNone;
  }
  // Brings the list in line with the devices present now (in their order), for
  // comings and goings whose events went to another window's loop.
  void Sync(const std::vector<int>& present) {
    std::vector<int> gone;
    for (int id : Present_)
      if (std::find(present.begin(), present.end(), id) == present.end()) gone.push_back(id);
    for (int id : gone) Disconnected(id);
    for (int id : present) Connected(id);
  }
  // The device to read now, kNone when there is none to try.
  int Wanted() const {
    if (Current_ != kNone) return Current_;
    for (int id : Present_)
      if (std::find(Refused_.begin(), Refused_.end(), id) == Refused_.end()) return id;
    return kNone;
  }
  // The wanted device was opened, or could not be.
  void Opened(int id) { Current_ = id; }
  void Refused(int id) {
    if (std::find(Refused_.begin(), Refused_.end(), id) == Refused_.end()) Refused_.push_back(id);
    if (Current_ == id) Current_ = kNone;
  }
  int Current() const { return Current_; }

 private:
  std::vector<int> Present_;  // in the order they came
  std::vector<int> Refused_;
  int Current_ = kNone;
};

}  // namespace orv
