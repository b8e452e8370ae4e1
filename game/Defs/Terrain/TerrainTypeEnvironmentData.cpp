/*
 * Loads, saves and fills the two values an environment record adds to its sub-type base: the
 * environment code and the tile-yield flag. The base class goes first in Load, Save and SetField.
 * In the binary form both values follow the base's data, so Load and Save give up when the base
 * fails, while SetField looks at its own tags only when the base did not take the name.
 */
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr int32_t VERSION_GRANTS_TILE_YIELDS = 45;    // stored when the version is above 44
constexpr int32_t VERSION_EXTRA_TEXT = 192;           // only this version carries one more text

int32_t GetEnvironmentByName(std::string_view name)
{
    if (platform::EqualsNoCase(name, "Dead")) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "Grassland")) {
        return 2;
    }
    // Unknown or empty text also ends here as 0. The initial -1 remains only when no Environment
    // value was set or loaded.
    return 0;
}
} // namespace

int CTerrainTypeEnvironmentData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CTerrainSubTypeData::Load(archive) == 0) {
        return 0;
    }
    m_Environment = archive->ReadInt32();
    if (archive->GetVersion() >= VERSION_GRANTS_TILE_YIELDS) {
        m_GrantsTileYields = archive->ReadInt32();
    }
    // The text is read only to move the stream past it; otherwise whatever is read next would
    // start inside it.
    if (archive->GetVersion() == VERSION_EXTRA_TEXT) {
        std::string discarded;
        archive->ReadString(discarded);
    }
    return archive->HasError() ? 0 : 1;
}

int CTerrainTypeEnvironmentData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CTerrainSubTypeData::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Environment);
    archive->WriteInt32(m_GrantsTileYields);
    return 1;
}

int CTerrainTypeEnvironmentData::SetField(const char* name, const char* value)
{
    if (SetSubTypeField(name, value) != 0) {
        return 1;
    }
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "Environment") == 0) {
        m_Environment = GetEnvironmentByName(value != nullptr ? value : "");
        return 1;
    }
    if (std::strcmp(name, "GrantsTileYields") == 0) {
        m_GrantsTileYields = ParseDefBool(value) ? 1 : 0;
        return 1;
    }
    return 0;
}
