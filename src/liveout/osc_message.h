#pragma once
// Open Sound Control 1.0 messages of float arguments, as other programs read them:
// the address, the type tag ",fff...", then each argument as a big-endian IEEE
// float32; strings end in a zero byte and are padded with zeros to a multiple of four.
#include <cstdint>
#include <string>
#include <vector>

namespace velqor {

std::vector<uint8_t> EncodeOscMessage(const std::string& address, const std::vector<float>& arguments);

// The reverse, for the messages above only (float arguments): false when the bytes are
// not such a message.
bool DecodeOscMessage(const std::vector<uint8_t>& bytes, std::string& address, std::vector<float>& arguments);

}  // namespace velqor
