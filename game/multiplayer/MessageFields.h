#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitStream;

// Whole-field reads for the game's message bodies, over the bounded text
// and block reads of the bit stream: they tell a field that came (an empty
// one included) from one cut short or claiming more bytes than are left,
// and leave the output as it was on failure.
bool ReadWholeText(CBitStream& stream, std::string& text);
bool ReadWholeBlob(CBitStream& stream, std::vector<uint8_t>& bytes);
