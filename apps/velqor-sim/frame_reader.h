#pragma once
// The instrument's side of the protocol: picks the frames out of the bytes the PC
// sends. The link test and the request must match byte for byte, checksum included;
// anything else is ignored byte by byte until a frame lines up again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velqor::sim {

struct Frame {
  enum class Kind { LinkTest, Request, Stop } kind;
  int rate = 0;        // request byte 4
  int lengthCode = 0;  // request byte 5
};

class FrameReader {
 public:
  std::vector<Frame> Feed(const uint8_t* data, std::size_t length);
  std::size_t Ignored() const { return ignored_; }

 private:
  std::vector<uint8_t> buffer_;
  std::size_t ignored_ = 0;
};

// What went wrong with the simulated instrument, for the tests.
struct Fault {
  enum class Kind {
    None,
    Silent,       // answers nothing
    NoBlocks,     // answers the link test, never sends samples
    LinkLower,    // answers the link test "ok"
    LinkWrong,    // answers the link test "O?"
    Short,        // sends half the pairs asked for
    Long,         // sends half as many pairs again as asked for
    Garbage,      // answers every frame with random bytes of the right length
    Cut,          // the cable is cut halfway through the block after `blocks` whole ones
    LateTail,     // the last three pairs of every answer reach the PC `milliseconds` late
  } kind = Kind::None;
  int blocks = 0;
  int milliseconds = 0;
};

// "silent", "no-blocks", "ok", "O?", "short", "long", "garbage", "cut:N", "late-tail:MS".
// False when unknown.
bool ParseFault(const std::string& text, Fault* fault);

}  // namespace velqor::sim
