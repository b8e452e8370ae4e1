/*
 * Folds a whole map into one 64-bit number by feeding its values, one after another, to a single
 * running hasher. HashMapGrid walks the sizes, tiles, vertices, start locations, decals and
 * colours in a fixed order, and each number is widened to eight bytes before it is mixed in. The
 * result depends on that order as much as on the values, so a call added, dropped or moved makes
 * new digests useless for comparison with stored ones.
 */
#include "game/MapGen/MapGridHash.h"

#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"

#include <cstring>
#include <string>

namespace
{
// FNV-1a over 64 bits: small, and every byte counts.
class CMapGridHasher
{
public:
    void AddBytes(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // The xor comes before the multiplication, which spreads the byte into higher bits;
            // unsigned overflow just wraps at 64 bits.
            m_Value = (m_Value ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    void AddInt(int64_t value) { AddBytes(&value, sizeof(value)); }
    // By its bits: a generation that repeats itself repeats them exactly.
    void AddFloat(float value)
    {
        // Values that compare equal can still hash apart: 0.0 and -0.0 differ in their sign bit.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        AddInt(bits);
    }
    void AddText(const std::string& text)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" hold the same bytes but differ in their lengths.
        AddInt(int64_t(text.size()));
        AddBytes(text.data(), text.size());
    }
    uint64_t GetValue() const { return m_Value; }

private:
    uint64_t m_Value = 0xCBF29CE484222325ull;
};
} // namespace

uint64_t HashMapGrid(const CMapData& map)
{
    CMapGridHasher hasher;
    hasher.AddInt(map.GetWidth());
    hasher.AddInt(map.GetHeight());
    hasher.AddInt(map.GetTileVertsX());
    hasher.AddInt(map.GetTileVertsY());
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            hasher.AddInt(map.GetTileTerrainTypeIndex(x, y));
            hasher.AddInt(map.GetTileTerrainSubTypeIndex(x, y));
            hasher.AddInt(map.GetTileEnvironment(x, y));
            hasher.AddFloat(map.GetTileHeight(x, y));
            hasher.AddInt(map.GetTileNameIndex(x, y));
            hasher.AddInt(map.IsTileBlocked(x, y, 0));
            hasher.AddInt(map.GetTileContinentID(x, y));
            hasher.AddInt(map.GetTileWaterBodyID(x, y));
            hasher.AddInt(map.GetTileGroupFlag(x, y));
            const CMapTileInfo* tile = map.PeekTile(x, y);
            // A tile without a record still adds a value, so each tile feeds exactly ten.
            hasher.AddInt(tile != nullptr ? tile->GetPossibleChokePointStatus() : -1);
        }
    }
    // The height field at every vertex, as the graphics would sample it.
    for (uint32_t row = 0; row < map.GetVertexRows(); ++row) {
        for (uint32_t column = 0; column < map.GetVertexColumns(); ++column) {
            hasher.AddFloat(map.GetTerrainHeightAt(float(column) * map.GetVertexSpacingX(),
                                                   float(row) * map.GetVertexSpacingZ(), 0));
        }
    }
    hasher.AddInt(map.GetNumStartLocations());
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        // Set afresh for each location, so that nothing from the previous one can enter the
        // digest.
        int32_t x = -1;
        int32_t y = -1;
        int32_t player = -1;
        map.GetStartLocation(uint32_t(i), x, y, &player, nullptr);
        hasher.AddInt(x);
        hasher.AddInt(y);
        hasher.AddInt(player);
    }
    // The count marks where the start locations end and the decals begin.
    hasher.AddInt(int64_t(map.GetDecals().size()));
    for (const SMapDecal& decal : map.GetDecals()) {
        hasher.AddText(decal.m_FirstName);
        hasher.AddText(decal.m_SecondName);
        for (int32_t value : decal.m_Values) {
            hasher.AddInt(value);
        }
        for (float value : decal.m_Floats) {
            hasher.AddFloat(value);
        }
    }
    for (int32_t i = 0; i < 4; ++i) {
        hasher.AddFloat(map.GetMapColor1()[i]);
        hasher.AddFloat(map.GetMapColor2()[i]);
    }
    return hasher.GetValue();
}
