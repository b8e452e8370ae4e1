/*
 * Turns texture names into layer numbers and answers which layer, weight and tint a tile is
 * painted with. The setters get a number from FindOrAddTextureLayer and store it in the record of
 * an environment or a sub-terrain; they never add records, so these must exist before.
 * GetTileTextureLayer and GetTileTextureWeight read the records back, trying the sub-terrain
 * before the environment. GetSectionTints works apart from the layers, on the tint of each tile.
 * Decals and peak effects are simply appended, so their order is the order of the calls.
 */
#include "game/Map/MapData.h"

#include "engine/Core/DebugLog.h"
#include "game/Map/MapTileInfo.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdlib>

// How the terrain graphics paint the map: the texture layer each terrain
// shows in each environment or under each sub-terrain, the tint of every
// tile, and the decals and peak effects the map generator places.

namespace
{
constexpr uint8_t TEXTURE_LAYER_NONE = 255;

// The slot of a terrain index in a record, or null when the record has none.
const STerrainLayerRecord* FindTextureLayerRecord(const std::vector<STerrainLayerRecord>& records, int32_t index)
{
    return index >= 0 && size_t(index) < records.size() ? &records[size_t(index)] : nullptr;
}

// A null record, a negative index and one past the end all read as no layer, so callers can pass
// on the result of FindTextureLayerRecord unchecked and try one source after another.
uint8_t GetTextureLayerOf(const STerrainLayerRecord* record, int32_t terrainIndex)
{
    if (record == nullptr || terrainIndex < 0 || size_t(terrainIndex) >= record->m_LayerByTerrain.size()) {
        return TEXTURE_LAYER_NONE;
    }
    return record->m_LayerByTerrain[size_t(terrainIndex)];
}

// A missing slot weighs nothing, in the same cases in which GetTextureLayerOf finds no layer.
float GetTextureWeightOf(const STerrainLayerRecord* record, int32_t terrainIndex)
{
    if (record == nullptr || terrainIndex < 0 || size_t(terrainIndex) >= record->m_WeightByTerrain.size()) {
        return 0.0f;
    }
    return record->m_WeightByTerrain[size_t(terrainIndex)];
}

// Stores a layer and weight in a terrain slot of a record; false when the
// record or the slot does not exist.
bool StoreTextureLayer(std::vector<STerrainLayerRecord>& records, int32_t recordIndex, int32_t terrainIndex,
                       uint8_t layer, float weight)
{
    if (recordIndex < 0 || size_t(recordIndex) >= records.size()) {
        return false;
    }
    STerrainLayerRecord& record = records[size_t(recordIndex)];
    // Both lists are checked before either is written, so a slot never gets a layer without its
    // weight.
    if (terrainIndex < 0 || size_t(terrainIndex) >= record.m_LayerByTerrain.size() ||
        size_t(terrainIndex) >= record.m_WeightByTerrain.size()) {
        return false;
    }
    record.m_LayerByTerrain[size_t(terrainIndex)] = layer;
    record.m_WeightByTerrain[size_t(terrainIndex)] = weight;
    return true;
}
} // namespace

// Searches the names without regard to case and returns the position of the first match, or
// appends the name. Names are only ever appended here, so a number already stored in a record
// keeps its meaning. A null name is treated as an empty one; the setters turn both away before
// they call.
uint8_t CMapData::FindOrAddTextureLayer(const char* name)
{
    const std::string_view wanted = name != nullptr ? name : "";
    for (size_t layer = 0; layer < m_TextureLayerNames.size(); ++layer) {
        if (platform::EqualsNoCase(m_TextureLayerNames[layer], wanted)) {
            return uint8_t(layer);
        }
    }
    // A layer is kept in one byte and 255 means none.
    if (m_TextureLayerNames.size() >= TEXTURE_LAYER_NONE) {
        EchoDebugMessage("WARNING: CMapData: texture layer '%s' not added, the map has %u layers already",
                         std::string(wanted).c_str(), unsigned(TEXTURE_LAYER_NONE));
        return TEXTURE_LAYER_NONE;
    }
    // With 254 names present the new one gets number 254, the highest there is; the next new name
    // is turned away above.
    m_TextureLayerNames.emplace_back(wanted);
    return uint8_t(m_TextureLayerNames.size() - 1);
}

// The text belongs to the name list, and adding a layer can move it, so copy it if it has to last.
const char* CMapData::GetTextureLayerName(int32_t layer) const
{
    return layer >= 0 && size_t(layer) < m_TextureLayerNames.size() ? m_TextureLayerNames[size_t(layer)].c_str()
                                                                      : nullptr;
}

// Returns 1 once the slot holds the new layer and weight, replacing what was there, and 0 when
// nothing was stored.
int32_t CMapData::SetEnvironmentLayer(int32_t environment, int32_t terrainIndex, const char* texture, float weight)
{
    // No name is added for a missing name or a slot that does not exist.
    const STerrainLayerRecord* record = FindTextureLayerRecord(m_EnvironmentLayers, environment);
    if (texture == nullptr || texture[0] == '\0' || record == nullptr || terrainIndex < 0 ||
        size_t(terrainIndex) >= record->m_LayerByTerrain.size()) {
        return 0;
    }
    return StoreTextureLayer(m_EnvironmentLayers, environment, terrainIndex, FindOrAddTextureLayer(texture), weight)
               ? 1
               : 0;
}

// The record is chosen by the sub-terrain and the slot within it by the terrain beneath, so one
// sub-terrain can look different on each terrain.
int32_t CMapData::SetSubTerrainLayer(int32_t subTerrainIndex, int32_t terrainIndex, const char* texture,
                                     float weight)
{
    // The slot is checked before the name is looked up, because the lookup may use up one of the
    // limited layer numbers.
    const STerrainLayerRecord* record = FindTextureLayerRecord(m_SubTerrainLayers, subTerrainIndex);
    if (texture == nullptr || texture[0] == '\0' || record == nullptr || terrainIndex < 0 ||
        size_t(terrainIndex) >= record->m_LayerByTerrain.size()) {
        return 0;
    }
    return StoreTextureLayer(m_SubTerrainLayers, subTerrainIndex, terrainIndex, FindOrAddTextureLayer(texture),
                             weight)
               ? 1
               : 0;
}

// Each environment has a single high layer, whatever the terrain. The record is looked up first,
// which also proves the index good for the direct access below.
int32_t CMapData::SetEnvironmentHighLayer(int32_t environment, const char* texture)
{
    if (texture == nullptr || texture[0] == '\0' || FindTextureLayerRecord(m_EnvironmentLayers, environment) == nullptr) {
        return 0;
    }
    m_EnvironmentLayers[size_t(environment)].m_HighLayer = FindOrAddTextureLayer(texture);
    return 1;
}

// An unknown environment answers 0, which is also the number of the first layer, so the result
// alone does not reveal a bad index.
int32_t CMapData::GetEnvironmentHighLayer(int32_t environment) const
{
    const STerrainLayerRecord* record = FindTextureLayerRecord(m_EnvironmentLayers, environment);
    return record != nullptr ? record->m_HighLayer : 0;
}

// Takes the first source that has a layer. For terrain 2 with sub-terrain 5 these are slot 2 of
// sub-terrain record 5, slot 2 of the environment's record, slot 5 of the environment's record,
// and at last layer 0. A sub index below 0 means there is none and leaves only the environment's
// slot for the terrain.
int32_t CMapData::GetTileTextureLayer(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return 0;
    }
    const int32_t terrain = tile->GetTerrainTypeIndex();
    const int32_t sub = tile->GetTerrainSubTypeIndex();
    const STerrainLayerRecord* environment = FindTextureLayerRecord(m_EnvironmentLayers, tile->GetEnvironment());
    if (sub >= 0) {
        const uint8_t layer = GetTextureLayerOf(FindTextureLayerRecord(m_SubTerrainLayers, sub), terrain);
        if (layer != TEXTURE_LAYER_NONE) {
            return layer;
        }
    }
    const uint8_t own = GetTextureLayerOf(environment, terrain);
    if (own != TEXTURE_LAYER_NONE) {
        return own;
    }
    if (sub >= 0) {
        const uint8_t layer = GetTextureLayerOf(environment, sub);
        if (layer != TEXTURE_LAYER_NONE) {
            return layer;
        }
    }
    return 0;
}

// Without a sub-terrain the weight comes from the environment's slot for the terrain. With one it
// comes from the sub-terrain's record if that has a layer for this terrain, else from the
// environment's slot for the sub-terrain.
float CMapData::GetTileTextureWeight(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return 0.0f;
    }
    const int32_t terrain = tile->GetTerrainTypeIndex();
    const int32_t sub = tile->GetTerrainSubTypeIndex();
    const STerrainLayerRecord* environment = FindTextureLayerRecord(m_EnvironmentLayers, tile->GetEnvironment());
    if (sub < 0) {
        return GetTextureWeightOf(environment, terrain);
    }
    const STerrainLayerRecord* subRecord = FindTextureLayerRecord(m_SubTerrainLayers, sub);
    if (GetTextureLayerOf(subRecord, terrain) != TEXTURE_LAYER_NONE) {
        return GetTextureWeightOf(subRecord, terrain);
    }
    return GetTextureWeightOf(environment, sub);
}

// Fills texels row by row with four floats each, for the section's tiles and a margin of one tile
// on every side. With 16 tiles to a section, section 2 gives 18 texels across, for tiles 31 to 48.
// Returns 0 and leaves the outputs alone when there are no tints or no such section.
int32_t CMapData::GetSectionTints(std::vector<float>& texels, uint32_t& width, uint32_t& height, uint32_t sx,
                                  uint32_t sy, int32_t blur) const
{
    if (m_TileTints.empty() || sx >= m_SectionsX || sy >= m_SectionsY) {
        return 0;
    }
    width = m_TilesPerSectionX + 2;
    height = m_TilesPerSectionY + 2;
    texels.assign(size_t(width) * height * 4, 0.0f);
    auto texel = [&texels, width](uint32_t i, uint32_t j) { return &texels[(size_t(j) * width + i) * 4]; };
    // Signed and 64 bits wide, because the margin of section 0 starts at tile -1.
    const int64_t firstX = int64_t(sx) * m_TilesPerSectionX - 1;
    const int64_t firstY = int64_t(sy) * m_TilesPerSectionY - 1;
    auto onMap = [this](int64_t x, int64_t y) {
        return x >= 0 && y >= 0 && x < int64_t(m_Width) && y < int64_t(m_Height);
    };
    for (uint32_t j = 0; j < height; ++j) {
        for (uint32_t i = 0; i < width; ++i) {
            const int64_t tx = firstX + i;
            const int64_t ty = firstY + j;
            if (!onMap(tx, ty)) {
                continue;
            }
            float* out = texel(i, j);
            if (blur == 0) {
                std::copy_n(m_TileTints[TileKey(uint32_t(tx), uint32_t(ty))].data(), 4, out);
                continue;
            }
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            float weights = 0.0f;
            // The window spans 9 by 9 tiles. Its corners are 8 steps away, so the shift below runs
            // from 8 down to 0 and the weight from 256 down to 1.
            for (int64_t dy = -4; dy <= 4; ++dy) {
                for (int64_t dx = -4; dx <= 4; ++dx) {
                    if (!onMap(tx + dx, ty + dy)) {
                        continue;
                    }
                    // 256 at the tile itself, halving with every step away.
                    const float weight = float(1 << (8 - std::abs(dx) - std::abs(dy)));
                    const std::array<float, 4>& tint = m_TileTints[TileKey(uint32_t(tx + dx), uint32_t(ty + dy))];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += weight * tint[c];
                    }
                    weights += weight;
                }
            }
            for (int c = 0; c < 4; ++c) {
                // Dividing by the weights really added keeps the brightness at the map's edge,
                // where part of the window is missing. The sum is never zero, since the tile
                // itself adds 256.
                out[c] = sum[c] / weights;
            }
        }
    }
    // Texels of tiles beyond the map's edge repeat the texel inside.
    for (uint32_t j = 0; j < height; ++j) {
        // Row 0 stands in for any row here, so only the column decides.
        if (!onMap(firstX, 0)) {
            std::copy_n(texel(1, j), 4, texel(0, j));
        }
        if (!onMap(firstX + width - 1, 0)) {
            std::copy_n(texel(width - 2, j), 4, texel(width - 1, j));
        }
    }
    // Rows come after columns on purpose: a corner texel is copied from the margin column, which
    // the loop above has filled by now. The other way round, corners would keep their zeros.
    for (uint32_t i = 0; i < width; ++i) {
        if (!onMap(0, firstY)) {
            std::copy_n(texel(i, 1), 4, texel(i, 0));
        }
        if (!onMap(0, firstY + height - 1)) {
            std::copy_n(texel(i, height - 2), 4, texel(i, height - 1));
        }
    }
    return 1;
}

// Null names become empty ones, and neither name is looked up here. The height goes between x and
// z in the stored values.
void CMapData::AddDecal(const char* texture, const char* particleEffect, int32_t x, int32_t height, int32_t z,
                        float size1, float size2)
{
    SMapDecal decal;
    decal.m_FirstName = texture != nullptr ? texture : "";
    decal.m_SecondName = particleEffect != nullptr ? particleEffect : "";
    decal.m_Values[0] = x;
    decal.m_Values[1] = height;
    decal.m_Values[2] = z;
    decal.m_Floats[0] = size1;
    decal.m_Floats[1] = size2;
    m_Decals.push_back(std::move(decal));
}

// The values are stored as given, without a range check. GetPeakEffect finds the effect again by
// its position in the list, so the first one added has index 0.
void CMapData::AddPeakEffect(const char* name, float x, float height, float z, int32_t value0, int32_t value1,
                             int32_t value2, int32_t value3, float red, float green, float blue, int32_t lastValue)
{
    SMapPeakEffect effect;
    effect.m_Name = name != nullptr ? name : "";
    effect.m_Position[0] = x;
    effect.m_Position[1] = height;
    effect.m_Position[2] = z;
    effect.m_Values[0] = value0;
    effect.m_Values[1] = value1;
    effect.m_Values[2] = value2;
    effect.m_Values[3] = value3;
    effect.m_Colour[0] = red;
    effect.m_Colour[1] = green;
    effect.m_Colour[2] = blue;
    effect.m_LastValue = lastValue;
    m_PeakEffects.push_back(std::move(effect));
}
