// The deterministic backend. Time is a virtual 1 MHz clock that moves only when
// it is read, slept on or advanced by the driver, so a run is the same on every
// machine; whatever the game asks of the devices is recorded for the driver.
#include "platform/headless/Headless.h"

#include "platform/WaveCheck.h"

#include <SDL.h>

#include <algorithm>

#include "platform/DeviceReports.h"

namespace orv {

THeadless::THeadless(std::string programDir) : Dir_(std::move(programDir)) {
  if (!Dir_.empty() && Dir_.back() != '/' && Dir_.back() != '\\') Dir_ += '/';
}

TDevices THeadless::Devices() {
  TDevices d;
  d.Display = this;
  d.Input = this;
  d.Sound = this;
  d.Music = this;
  d.System = this;
  d.Dialogs = this;
  return d;
}

// ---- display ----

void THeadless::Present(const TDDDDSurface& back) {
  Last_ = back;
  ++Presents_;
}

std::string THeadless::SetMode(TScreenMode mode) {
  Mode_ = mode;
  return "";
}

bool THeadless::HasMode(int w, int h, int bpp, int refresh) {
  return ListsMode60_ && w == 640 && h == 480 && bpp == 16 && refresh == 6000;
}

void THeadless::ProcessMessages(IEventSink& sink) {
  // As the window does: what was reported since the last pass comes up as one box.
  FlushReports();
  // Taken first: a handler may queue keys for the next pass.
  std::vector<Key> keys = std::exchange(Keys_, {});
  for (const Key& k : keys) sink.FormKeyDown(k.Code, k.Ctrl);
  for (bool active : std::exchange(Focus_, {})) sink.FormFocus(active);
  if (CloseQueued_) {
    CloseQueued_ = false;
    Quit_ = true;
    sink.FormClose();
  }
}

// ---- input ----

void THeadless::SetHeldInputs(const std::vector<TInputCode>& codes) {
  for (TInputCode c : codes) {
    if (std::find(HeldInputs_.begin(), HeldInputs_.end(), c) != HeldInputs_.end()) continue;
    if (Capturing_) Presses_.push_back(c);
    const TInputKind kind = KindOf(c);
    if (PadKind_ == TPadKind::None && kind == TInputKind::Pad) PadKind_ = TPadKind::Pad;
    if (PadKind_ == TPadKind::None && kind == TInputKind::Joystick) PadKind_ = TPadKind::Joystick;
  }
  HeldInputs_ = codes;
}

bool THeadless::InputHeld(TInputCode code) const {
  return code != kNoInput && std::find(HeldInputs_.begin(), HeldInputs_.end(), code) != HeldInputs_.end();
}

void THeadless::Poll() {
  // The held inputs through the table, then the buttons held by name, then the taps.
  struct TLevels : IInputLevels {
    const THeadless* H;
    int Level(TInputCode c) const override { return H->InputHeld(c) ? 32767 : 0; }
  } levels;
  levels.H = this;
  const TInputState table = ReadControls(Controls_, PadKind_, levels, DeadZone_);
  State_ = Held_;
  if (State_.X == 0) State_.X = table.X;
  if (State_.Y == 0) State_.Y = table.Y;
  for (int b = 0; b < 5; ++b) State_.Buttons[b] = State_.Buttons[b] || table.Buttons[b];
  MergeTaps(State_, std::exchange(Taps_, 0u));
}

// ---- sound ----

std::string THeadless::LoadWave(int slot, const std::string& path) {
  WaveMs_.erase(slot);
  std::string file = LocateDeviceFile(Dir_, path);
  SDL_AudioSpec fmt;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  std::vector<uint8_t> bytes;
  const std::string damaged = ReadWaveFile(file, bytes);
  SDL_RWops* rw = damaged.empty() ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
  if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &fmt, &buf, &len) == nullptr) {
    std::string report = WaveLoadReport(path, damaged);
    Report(report);
    return report;
  }
  SDL_FreeWAV(buf);
  int64_t frameBytes = int64_t(SDL_AUDIO_BITSIZE(fmt.format) / 8) * std::max<int>(fmt.channels, 1);
  int64_t bytesPerSec = frameBytes * std::max(fmt.freq, 1);
  // Rounded up so that even a very short wave occupies its channel for a moment.
  WaveMs_[slot] = int((int64_t(len) * 1000 + bytesPerSec - 1) / std::max<int64_t>(bytesPerSec, 1));
  return "";
}

bool THeadless::HasWave(int slot) const { return WaveMs_.count(slot) != 0; }

bool THeadless::IsPlaying(int ch) {
  if (ch < 0 || ch >= ChannelCount()) return false;
  // A held channel still has the rest of its wave to play.
  return Channels_[ch].Slot >= 0 && (ChannelsPaused_ ? PausedAt_ : Clock_) < Channels_[ch].EndsAt;
}

void THeadless::PauseChannels(bool paused) {
  if (paused == ChannelsPaused_) return;
  ChannelsPaused_ = paused;
  if (paused) {
    PausedAt_ = Clock_;
    return;
  }
  for (Channel& c : Channels_)
    if (c.EndsAt > PausedAt_) c.EndsAt += Clock_ - PausedAt_;
}

// Assigning replaces the channel's buffer, which ends whatever it was playing.
// A slot without a wave leaves the channel silent.
void THeadless::AssignWave(int ch, int slot) {
  if (ch < 0 || ch >= ChannelCount()) return;
  Channels_[ch].Slot = HasWave(slot) ? slot : -1;
  Channels_[ch].EndsAt = 0;
}

void THeadless::SetPan(int ch, int pan) {
  if (ch >= 0 && ch < ChannelCount()) Channels_[ch].Pan = pan;
}

int THeadless::Pan(int ch) const { return ch >= 0 && ch < ChannelCount() ? Channels_[ch].Pan : 0; }

void THeadless::SetVolume(int ch, int vol) {
  if (ch >= 0 && ch < ChannelCount()) Channels_[ch].Volume = vol;
}

int THeadless::Volume(int ch) const { return ch >= 0 && ch < ChannelCount() ? Channels_[ch].Volume : 0; }

// Only sounds that are really heard are recorded: a channel without a wave
// plays nothing and leaves no record.
void THeadless::Play(int ch) {
  if (ch < 0 || ch >= ChannelCount()) return;
  Channel& c = Channels_[ch];
  auto wave = WaveMs_.find(c.Slot);
  if (c.Slot < 0 || wave == WaveMs_.end()) return;
  c.EndsAt = Clock_ + int64_t(wave->second) * 1000;
  Sounds_.push_back({c.Slot, c.Pan, c.Volume, ch});
}

void THeadless::Stop(int ch) {
  if (ch >= 0 && ch < ChannelCount()) Channels_[ch].EndsAt = 0;
}

// ---- music ----

// As the window's music component: the pieces are named at start and each is
// read and checked when it is first played, with the same reports.
std::vector<std::string> THeadless::LoadPieces(const std::string& dir, const std::vector<std::string>& names) {
  Shelf_.Name(dir, names);
  return {};
}

bool THeadless::HasPiece(const std::string& name) const { return Shelf_.Loaded(name); }

void THeadless::Play(const std::string& name) {
  if (Shelf_.Take(Dir_, name, [this](const std::string& r) { Report(r); }) == nullptr) return;
  MusicCalls_.push_back({"play", name});
  Playing_ = name;
  MusicPaused_ = false;
}

void THeadless::Stop(bool /*fade*/) {
  MusicCalls_.push_back({"stop", ""});
  Playing_.clear();
  MusicPaused_ = false;
}

void THeadless::Pause() {
  MusicCalls_.push_back({"pause", ""});
  MusicPaused_ = true;
}

void THeadless::Resume() {
  MusicCalls_.push_back({"resume", ""});
  MusicPaused_ = false;
}

// ---- system ----

int64_t THeadless::Counter() {
  int64_t now = Clock_;
  Clock_ += CounterStep_;
  return now;
}

void THeadless::Sleep(int ms) {
  Clock_ += int64_t(ms) * 1000;
  // A long run that never takes them keeps only the recent ones.
  if (Sleeps_.size() >= 4096) Sleeps_.erase(Sleeps_.begin(), Sleeps_.begin() + 2048);
  Sleeps_.push_back({ms, Clock_});
}

void THeadless::MessageBox(const std::string& text, const std::string& caption) { Boxes_.push_back({text, caption}); }

void THeadless::Report(const std::string& text) {
  Reports_.push_back(text);
  AllReports_.push_back(text);
  Book_.Add(text);
}

// ---- dialogs ----

int THeadless::ShowModal(IModalForm& form) {
  ++DialogsShown_;
  form.Activate(DesktopBpp_);
  DialogFrame_.Create(form.ClientWidth(), form.ClientHeight());
  form.Paint(DialogFrame_);
  if (DialogClick_) {
    // Inside the check box, which spans (0, 192) to (233, 209).
    int r = form.MouseDown(10, 200);
    if (r != 0) return r;
    form.Paint(DialogFrame_);
  }
  return DialogResult_;
}

}  // namespace orv
