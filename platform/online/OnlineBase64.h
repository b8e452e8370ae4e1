#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte blocks inside the service's JSON lines (saved games, downloads, crash
// dumps) travel as standard base64 with padding. Shared by the library and
// tools/onlineservice.

std::string EncodeOnlineBase64(const uint8_t* bytes, size_t length);

// False (and *bytes empty) for a text that is not padded base64.
bool DecodeOnlineBase64(const std::string& text, std::vector<uint8_t>* bytes);
