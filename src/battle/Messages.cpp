// The message line: the announcement (entry 0) and the list of recent news
// (entries 1..6, newest first). Drawing them is the HUD's business.
#include <cstring>

#include "app/ORVmain.h"

namespace orv {

void TForm1::LogMessage(const std::string& text, int32_t color, bool blink, bool announcement) {
  TMessageLogEntry& e = MessageLog[size_t(MessagesLogged % kMessageLogSize)];
  ++MessagesLogged;
  e.Frame = FrameCount;
  e.Color = color;
  e.Blink = blink;
  e.Announcement = announcement;
  size_t n = std::min(text.size(), e.Text.size() - 1);
  // Never cut a UTF-8 sequence in two: back up to the start of a character.
  if (n < text.size())
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(e.Text.data(), text.data(), n);
  e.Text[n] = '\0';
}

void TForm1::NewMessage(const std::string& text, int32_t color, bool blink) {
  auto& m = Combat.Messages;
  // The same news within half a second is shown once.
  if (text == m[1].Text && FrameCount - m[1].PostedAt < 30) return;
  for (int i = 6; i > 1; --i) {
    // Swapping keeps every line's buffer, so posting does not allocate once warm.
    std::swap(m[size_t(i)], m[size_t(i - 1)]);
  }
  m[1].Text = text;
  m[1].Color = color;
  m[1].PostedAt = FrameCount;
  m[1].Blink = blink;
  LogMessage(text, color, blink, false);
}

void TForm1::NewMessage2(const std::string& text, int32_t color, bool blink) {
  TMessage& m = Combat.Messages[0];
  m.Text = text;
  m.Color = color;
  m.PostedAt = FrameCount;
  m.Blink = blink;
  LogMessage(text, color, blink, true);
}

}  // namespace orv
