// The improvement's record in a saved game, after the selectable object's.
// The type is not part of it: the improvement is made with its type before
// the record is read. Fields added in later versions are read only from
// streams at least that new; writing always writes the current layout.
#include "game/Objects/Improvement.h"

#include "engine/Core/SaveArchive.h"

namespace
{
// Least bytes of a stored element, for ReadCount: a table entry is a text
// and an integer; an attached upgrade an id.
constexpr size_t MIN_TABLE_ENTRY_BYTES = 4 + 4;
constexpr size_t MIN_ID_BYTES = 4;
constexpr int32_t RESERVED_WORDS = 3;
} // namespace

int CImprovement::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CSelectableObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_ArtStyle);
    archive->WriteString(m_TileDesign);
    archive->WriteString(m_ConstructionTileDesign);
    archive->WriteString(m_DrawnIcon);
    archive->WriteString(m_DrawnIconConstruction);
    archive->WriteString(m_DrawnIconDefended);
    archive->WriteString(m_Thumbnail);
    archive->WriteString(m_ResourceHoardName);
    archive->WriteString(m_CurrentIcon);
    archive->WriteString(m_CurrentDefendedIcon);
    for (int32_t i = 0; i < RESERVED_WORDS; ++i) {
        archive->WriteInt32(0);
    }
    archive->WriteFloat(m_DesignDepth);
    archive->WriteFloat(m_DesignWidth);
    archive->WriteFloat(m_ConstructionProgress);
    archive->WriteInt32(m_Rotation);
    archive->WriteInt32(m_ZOCTurnCounter);
    archive->WriteInt32(m_OwnerCityID);
    archive->WriteInt32(m_ServedCityID);
    archive->WriteInt32(m_UpgradeFromID);
    archive->WriteInt32(m_QueuedInCityID);
    archive->WriteInt32(m_AttachedToOutpostID);
    archive->WriteInt32(m_IsCityHub);
    archive->WriteInt32(m_IconShown);
    archive->WriteInt32(m_IconHidden);
    archive->WriteInt32(m_IsBeingReplaced);
    archive->WriteInt32(m_ConstructionComplete);
    if (m_ConstructionComplete == 0) {
        archive->WriteInt32(m_ConstructionCostSet);
        if (m_ConstructionCostSet != 0) {
            archive->WriteFloat(m_ConstructionProgress);
            archive->WriteFloat(m_ConstructionCost);
            archive->WriteInt32(m_BuildTurnsElapsed);
            WriteReservedTable(archive, m_ReservedTableA);
            WriteReservedTable(archive, m_ReservedTableB);
            archive->WriteInt32(m_ConstructionReserved);
        }
    }
    archive->WriteString(m_LimitedUnitType);
    if (!m_LimitedUnitType.empty()) {
        archive->WriteInt32(m_LimitedUnitTurnCounter);
        archive->WriteInt32(m_LimitedUnitTurnInterval);
    }
    archive->WriteInt32(int32_t(m_PendingAttachedIDs.size()));
    for (int32_t id : m_PendingAttachedIDs) {
        archive->WriteInt32(id);
    }
    return archive->HasError() ? 0 : 1;
}

int CImprovement::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_ArtStyle);
    archive->ReadString(m_TileDesign);
    archive->ReadString(m_ConstructionTileDesign);
    archive->ReadString(m_DrawnIcon);
    archive->ReadString(m_DrawnIconConstruction);
    archive->ReadString(m_DrawnIconDefended);
    archive->ReadString(m_Thumbnail);
    archive->ReadString(m_ResourceHoardName);
    archive->ReadString(m_CurrentIcon);
    archive->ReadString(m_CurrentDefendedIcon);
    for (int32_t i = 0; i < RESERVED_WORDS; ++i) {
        archive->ReadInt32();
    }
    m_DesignDepth = archive->ReadFloat();
    m_DesignWidth = archive->ReadFloat();
    m_ConstructionProgress = archive->ReadFloat();
    m_Rotation = archive->ReadInt32();
    m_ZOCTurnCounter = archive->ReadInt32();
    m_OwnerCityID = archive->ReadInt32();
    m_ServedCityID = archive->ReadInt32();
    if (version >= VERSION_UPGRADE_FROM) {
        m_UpgradeFromID = archive->ReadInt32();
    }
    if (version >= VERSION_QUEUED_IN_CITY) {
        m_QueuedInCityID = archive->ReadInt32();
    }
    if (version >= VERSION_ATTACHED_UPGRADES) {
        m_AttachedToOutpostID = archive->ReadInt32();
    }
    m_IsCityHub = archive->ReadInt32();
    m_IconShown = archive->ReadInt32();
    m_IconHidden = archive->ReadInt32();
    if (version >= VERSION_BEING_REPLACED) {
        m_IsBeingReplaced = archive->ReadInt32();
    }
    m_ConstructionComplete = archive->ReadInt32();
    if (m_ConstructionComplete == 0) {
        m_ConstructionCostSet = archive->ReadInt32();
        if (m_ConstructionCostSet != 0) {
            // Written twice; this later copy is the one kept.
            m_ConstructionProgress = archive->ReadFloat();
            m_ConstructionCost = archive->ReadFloat();
            if (version >= VERSION_BUILD_TURNS) {
                m_BuildTurnsElapsed = archive->ReadInt32();
            }
            ReadReservedTable(archive, m_ReservedTableA);
            ReadReservedTable(archive, m_ReservedTableB);
            m_ConstructionReserved = archive->ReadInt32();
        }
    }
    if (archive->HasError()) {
        return 0;
    }

    // TODO: the resource hoard under the improvement (by m_ResourceHoardName)
    // once hoards exist; the name is kept for the next save.
    SetOwnerCity(m_OwnerCityID);
    if (!IsEmptyLot()) {
        MarkPlacedQuadrants(1);
    }

    if (version >= VERSION_LIMITED_UNIT) {
        archive->ReadString(m_LimitedUnitType);
        if (!m_LimitedUnitType.empty()) {
            m_LimitedUnitTurnCounter = archive->ReadInt32();
            m_LimitedUnitTurnInterval = archive->ReadInt32();
        }
    }
    if (version >= VERSION_ATTACHED_UPGRADES) {
        m_PendingAttachedIDs.clear();
        const uint32_t count = archive->ReadCount(MIN_ID_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            m_PendingAttachedIDs.push_back(archive->ReadInt32());
        }
    }
    return archive->HasError() ? 0 : 1;
}

void CImprovement::ReadReservedTable(CSaveArchive* archive, std::map<std::string, int32_t>& table)
{
    table.clear();
    const uint32_t count = archive->ReadCount(MIN_TABLE_ENTRY_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t value = archive->ReadInt32();
        if (!archive->HasError()) {
            table[name] = value;
        }
    }
}

void CImprovement::WriteReservedTable(CSaveArchive* archive, const std::map<std::string, int32_t>& table)
{
    archive->WriteInt32(int32_t(table.size()));
    for (const auto& [name, value] : table) {
        archive->WriteString(name);
        archive->WriteInt32(value);
    }
}
