/*
 * Cuts the PC's byte stream into frames, and turns fault names into Fault values. Feed keeps an
 * unfinished frame in buffer_ between calls, so a frame may arrive in pieces.
 */
#include "frame_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "device/frames.h"

namespace velqor::sim {

std::vector<Frame> FrameReader::Feed(const uint8_t* data, std::size_t length) {
  buffer_.insert(buffer_.end(), data, data + length);
  std::vector<Frame> frames;
  static const auto kTest = LinkTestFrame();
  std::size_t at = 0;
  while (at < buffer_.size()) {
    const std::size_t left = buffer_.size() - at;
    const uint8_t* p = buffer_.data() + at;
    std::size_t need = 0;
    // The first byte alone decides how many bytes to wait for.
    if (p[0] == 'T') need = kTest.size();
    else if (p[0] == 0x53) need = 8;
    else if (p[0] == 0xFF) need = 2;
    if (need == 0) {
      ++ignored_;
      ++at;
      continue;
    }
    if (left < need) break;  // the rest of the frame is still on its way
    if (p[0] == 'T' && std::equal(kTest.begin(), kTest.end(), p)) {
      frames.push_back({Frame::Kind::LinkTest});
    } else if (p[0] == 0x53 && IsValidDeviceRequest(p)) {
      frames.push_back({Frame::Kind::Request, p[3], p[4]});
    } else if (p[0] == 0xFF && p[1] == 0x01) {
      frames.push_back({Frame::Kind::Stop});
    } else {
      // Only one byte is skipped, as a real frame may start inside the rejected one: in FF FF 01
      // the second FF begins the Stop.
      ++ignored_;
      ++at;
      continue;
    }
    at += need;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  return frames;
}

bool ParseFault(const std::string& text, Fault* fault) {
  // Filled locally, so *fault stays untouched when the text is refused.
  Fault f;
  using K = Fault::Kind;
  if (text == "none") f.kind = K::None;
  else if (text == "silent") f.kind = K::Silent;
  else if (text == "no-blocks") f.kind = K::NoBlocks;
  else if (text == "ok") f.kind = K::LinkLower;
  else if (text == "O?") f.kind = K::LinkWrong;
  else if (text == "short") f.kind = K::Short;
  else if (text == "long") f.kind = K::Long;
  else if (text == "garbage") f.kind = K::Garbage;
  else if (text == "cut" || text.rfind("cut:", 0) == 0) {
    f.kind = K::Cut;
    // "cut:2" gives 2 whole blocks; "cut" and "cut:" give 0.
    f.blocks = text.size() > 4 ? std::atoi(text.c_str() + 4) : 0;
    if (f.blocks < 0) return false;
  } else if (text.rfind("late-tail:", 0) == 0) {
    f.kind = K::LateTail;
    const char* digits = text.c_str() + 10;
    char* end = nullptr;
    const long ms = std::strtol(digits, &end, 10);
    // The isdigit test refuses what strtol would let through: an empty number, leading blanks or a
    // sign. An overflow comes back as LONG_MAX and fails the limit.
    if (!std::isdigit(static_cast<unsigned char>(*digits)) || *end != 0 || ms > 60000) return false;
    f.milliseconds = static_cast<int>(ms);
  } else {
    return false;
  }
  *fault = f;
  return true;
}

}  // namespace velqor::sim
