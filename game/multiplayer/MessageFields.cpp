#include "game/multiplayer/MessageFields.h"

#include <memory>
#include <utility>

#include "engine/Multiplayer/BitStreamFields.h"
#include "platform/net/BitStream.h"

bool ReadWholeText(CBitStream& stream, std::string& text)
{
    // A refused text leaves the read position where the field began; an
    // empty one still moves past its two counts.
    const uint32_t before = stream.GetReadOffset();
    std::string read;
    ReadText(stream, read);
    if (stream.GetReadOffset() == before) {
        return false;
    }
    text = std::move(read);
    return true;
}

bool ReadWholeBlob(CBitStream& stream, std::vector<uint8_t>& bytes)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (ReadBlob(stream, &data, &length) == 0) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> owned(data);
    bytes.assign(data, data + length);
    return true;
}
