#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Where one small window image lies inside a larger atlas texture of the
// same texture pack.
struct SAtlasImage
{
    std::string imageName;      // the image's own file name, the key
    std::string atlasTexture;   // the pack entry of the atlas texture that holds it
    int32_t imageWidth = 0;     // in pixels
    int32_t imageHeight = 0;
    // What border sizes in pixels are divided by to become the image's own
    // texture coordinates.
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // Start and extent of the image in the atlas texture's coordinates.
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    float uScale = 0.0f;
    float vScale = 0.0f;

    // A coordinate of the image's own 0..1 range in the atlas texture.
    float MapU(float u) const { return uOffset + uScale * u; }
    float MapV(float v) const { return vOffset + vScale * v; }
};

// The images of one texture pack's atlas index, by image name. Names
// compare byte by byte (letter case counts); an index name cannot hold a
// space, so a space asked for matches an '_'.
//
// The index (a pack entry ending in ".tai") is single-byte text of tokens
// split at runs of spaces, tabs, line ends and commas, thirteen a record:
// image name, atlas texture, two ignored, image width and height, texture
// width and height, u and v offset, one ignored, u and v scale. Numbers read
// as the C library reads them (a leading number or 0, with a decimal point
// whatever the locale); a token that is no number is 0.
//
// Threads: filled by its loader before it is shared; read-only afterwards,
// from any thread.
class CTextureAtlas : public CCoreRefCount
{
public:
    static constexpr uint32_t TOKENS_PER_RECORD = 13;

    // Count 0: whoever stores it adds the first reference.
    explicit CTextureAtlas(const char* name);

    const std::string& GetName() const { return m_Name; }
    size_t GetImageCount() const { return m_Images.size(); }

    // A copy under the record's name as written; replaces one of that name. 1.
    int AddImage(const SAtlasImage& image);
    // Borrowed, valid while the atlas lives and no record of that name is
    // added again; null for an unknown or null name.
    const SAtlasImage* FindImage(const char* imageName) const;

    // Adds the records of an index of length bytes (no terminator needed).
    // A missing or extra token shifts every later record: the index has no
    // way to resynchronise. Tokens left over at the end, an incomplete
    // record, are dropped with a "WARNING: " line. Returns the records read.
    uint32_t ReadIndex(const char* text, size_t length);

private:
    std::string m_Name;                          // the texture pack's
    std::map<std::string, SAtlasImage> m_Images;
};

// text with every space turned into '_'; "" for null.
std::string MakeAtlasKey(const char* text);
