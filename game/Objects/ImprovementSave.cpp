// The improvement's record in a saved game, after the selectable object's.
// The type is not part of it: the improvement is made with its type before
// the record is read. Fields added in later versions are read only from
// streams at least that new; writing writes the current layout, but for the
// zone radius, which only streams of its version carry.
#include "game/Objects/Improvement.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ImprovementType.h"
#include "game/Game/ResourceHoard.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Least bytes of a stored element, for ReadCount: a table entry is a text
// and an integer; an attached upgrade an id.
constexpr size_t IMPROVEMENT_MIN_TABLE_ENTRY_BYTES = 4 + 4;
constexpr size_t IMPROVEMENT_MIN_ID_BYTES = 4;

void WriteImprovementTable(CSaveArchive* archive, const std::map<std::string, int32_t>& table)
{
    archive->WriteInt32(int32_t(table.size()));
    for (const auto& [name, value] : table) {
        archive->WriteString(name);
        archive->WriteInt32(value);
    }
}

// A count of the record: within the bytes left (ReadCount) and the cap.
// false, with an "ERROR: " line and the archive's error set, for any other.
bool ReadImprovementCount(CSaveArchive* archive, size_t minBytes, const char* what, uint32_t& count)
{
    count = archive->ReadCount(minBytes);
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CImprovement::Load: the count of %s is past the end of the record", what);
        return false;
    }
    if (count > CImprovement::MAX_RECORD_ENTRIES) {
        EchoDebugMessage("ERROR: CImprovement::Load: %u %s is above the limit of %u, record refused", count, what,
                         CImprovement::MAX_RECORD_ENTRIES);
        archive->SetError("CImprovement::Load: hostile count");
        return false;
    }
    return true;
}

bool ReadImprovementTable(CSaveArchive* archive, const char* what, std::map<std::string, int32_t>& table)
{
    uint32_t count = 0;
    if (!ReadImprovementCount(archive, IMPROVEMENT_MIN_TABLE_ENTRY_BYTES, what, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t value = archive->ReadInt32();
        table[name] = value;
    }
    return !archive->HasError();
}
} // namespace

// Every field of the record, read before any of it is taken.
struct CImprovement::SSavedRecord
{
    std::string ArtStyle;
    std::string TileDesign;
    std::string ConstructionTileDesign;
    std::string DrawnIcon;
    std::string DrawnIconConstruction;
    std::string DrawnIconDefended;
    std::string Thumbnail;
    std::string ResourceHoardName;
    std::string CurrentIcon;
    std::string CurrentDefendedIcon;
    float DesignDepth = 0.0f;
    float DesignWidth = 0.0f;
    float ConstructionProgress = 0.0f;
    int32_t Rotation = 0;
    int32_t ZOCTurnCounter = 0;
    // -1: the stream holds none; the radius the type gave stays.
    int32_t ZOCRadius = -1;
    // An older stream keeps none: the improvement is taken as a city's.
    int32_t IsOutpost = 0;
    int32_t OwnerCityID = -1;
    int32_t ServedCityID = -1;
    int32_t UpgradeFromID = -1;
    int32_t QueuedInCityID = -1;
    int32_t AttachedToOutpostID = -1;
    int32_t BuiltByPioneer = 0;
    int32_t LinkedImprovementID = -1;
    int32_t LinkedPioneerMark = 0;
    int32_t IsCityHub = 0;
    int32_t IconShown = 0;
    int32_t IconHidden = 0;
    int32_t IsBeingReplaced = 0;
    int32_t ConstructionComplete = 0;
    int32_t ConstructionCostSet = 0;
    bool HasConstructionBlock = false;
    float ConstructionCost = 0.0f;
    int32_t BuildTurnsElapsed = 0;
    std::map<std::string, int32_t> ReservedTableA;
    std::map<std::string, int32_t> ReservedTableB;
    int32_t ConstructionReserved = 1;
    bool HasLimitedUnit = false;
    std::string LimitedUnitType;
    int32_t LimitedUnitTurnCounter = 0;
    int32_t LimitedUnitTurnInterval = -1;
    bool HasAttachedIDs = false;
    std::vector<int32_t> AttachedIDs;
};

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
    // Records written before pioneers marked improvements hold three zeros
    // here: an improvement without a mark is written so too, its link (which
    // only a pioneer makes) as 0.
    const bool pioneerWords = m_BuiltByPioneer != 0 || m_LinkedPioneerMark != 0;
    archive->WriteInt32(m_BuiltByPioneer);
    archive->WriteInt32(pioneerWords ? m_LinkedImprovementID : 0);
    archive->WriteInt32(m_LinkedPioneerMark);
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
            WriteImprovementTable(archive, m_ReservedTableA);
            WriteImprovementTable(archive, m_ReservedTableB);
            archive->WriteInt32(m_ConstructionReserved);
        }
    }
    archive->WriteString(m_LimitedUnitType);
    if (!m_LimitedUnitType.empty()) {
        archive->WriteInt32(m_LimitedUnitTurnCounter);
        archive->WriteInt32(m_LimitedUnitTurnInterval);
    }
    // Upgrades not yet resolved after a load keep their ids for the next one.
    archive->WriteInt32(int32_t(m_AttachedUpgrades.size() + m_PendingAttachedIDs.size()));
    for (const CImprovement* upgrade : m_AttachedUpgrades) {
        archive->WriteInt32(upgrade->GetObjectID());
    }
    for (int32_t id : m_PendingAttachedIDs) {
        archive->WriteInt32(id);
    }
    // The zone grown so far: without it a loaded game would start the
    // zone over from the type's least radius. Written for streams of its
    // version on: a stream made for an older reader keeps that layout.
    if (archive->GetVersion() >= VERSION_ZOC_RADIUS) {
        archive->WriteInt32(m_ZOCRadius);
    }
    // Built outside any city (an outpost, its upgrades, a hoard's
    // improvement): without it a loaded outpost would offer neither its
    // upgrades nor its razing.
    if (archive->GetVersion() >= VERSION_OUTPOST_FLAG) {
        archive->WriteInt32(m_IsOutpost);
    }
    return archive->HasError() ? 0 : 1;
}

int CImprovement::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    SSavedRecord record;
    archive->ReadString(record.ArtStyle);
    archive->ReadString(record.TileDesign);
    archive->ReadString(record.ConstructionTileDesign);
    archive->ReadString(record.DrawnIcon);
    archive->ReadString(record.DrawnIconConstruction);
    archive->ReadString(record.DrawnIconDefended);
    archive->ReadString(record.Thumbnail);
    archive->ReadString(record.ResourceHoardName);
    archive->ReadString(record.CurrentIcon);
    archive->ReadString(record.CurrentDefendedIcon);
    record.BuiltByPioneer = archive->ReadInt32();
    record.LinkedImprovementID = archive->ReadInt32();
    record.LinkedPioneerMark = archive->ReadInt32();
    record.DesignDepth = archive->ReadFloat();
    record.DesignWidth = archive->ReadFloat();
    record.ConstructionProgress = archive->ReadFloat();
    record.Rotation = archive->ReadInt32();
    record.ZOCTurnCounter = archive->ReadInt32();
    record.OwnerCityID = archive->ReadInt32();
    record.ServedCityID = archive->ReadInt32();
    // Fields a version does not hold keep the improvement's own values.
    record.UpgradeFromID = version >= VERSION_UPGRADE_FROM ? archive->ReadInt32() : m_UpgradeFromID;
    record.QueuedInCityID = version >= VERSION_QUEUED_IN_CITY ? archive->ReadInt32() : m_QueuedInCityID;
    record.AttachedToOutpostID =
        version >= VERSION_ATTACHED_UPGRADES ? archive->ReadInt32() : m_AttachedToOutpostID;
    record.IsCityHub = archive->ReadInt32();
    record.IconShown = archive->ReadInt32();
    record.IconHidden = archive->ReadInt32();
    record.IsBeingReplaced = version >= VERSION_BEING_REPLACED ? archive->ReadInt32() : m_IsBeingReplaced;
    record.ConstructionComplete = archive->ReadInt32();
    record.ConstructionCostSet = m_ConstructionCostSet;
    record.BuildTurnsElapsed = m_BuildTurnsElapsed;
    if (record.ConstructionComplete == 0) {
        record.ConstructionCostSet = archive->ReadInt32();
        if (record.ConstructionCostSet != 0) {
            record.HasConstructionBlock = true;
            // Written twice; this later copy is the one kept.
            record.ConstructionProgress = archive->ReadFloat();
            record.ConstructionCost = archive->ReadFloat();
            if (version >= VERSION_BUILD_TURNS) {
                record.BuildTurnsElapsed = archive->ReadInt32();
            }
            if (!ReadImprovementTable(archive, "reserved entries", record.ReservedTableA) ||
                !ReadImprovementTable(archive, "reserved entries", record.ReservedTableB)) {
                return 0;
            }
            record.ConstructionReserved = archive->ReadInt32();
        }
    }
    if (version >= VERSION_LIMITED_UNIT) {
        record.HasLimitedUnit = true;
        archive->ReadString(record.LimitedUnitType);
        if (!record.LimitedUnitType.empty()) {
            record.LimitedUnitTurnCounter = archive->ReadInt32();
            record.LimitedUnitTurnInterval = archive->ReadInt32();
        }
    }
    if (version >= VERSION_ATTACHED_UPGRADES) {
        record.HasAttachedIDs = true;
        uint32_t count = 0;
        if (!ReadImprovementCount(archive, IMPROVEMENT_MIN_ID_BYTES, "attached upgrades", count)) {
            return 0;
        }
        record.AttachedIDs.reserve(count);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            record.AttachedIDs.push_back(archive->ReadInt32());
        }
    }
    if (version >= VERSION_ZOC_RADIUS) {
        record.ZOCRadius = archive->ReadInt32();
    }
    if (version >= VERSION_OUTPOST_FLAG) {
        record.IsOutpost = archive->ReadInt32() != 0 ? 1 : 0;
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CImprovement::Load: the record of improvement %d ends early, record refused",
                         GetObjectID());
        return 0;
    }
    TakeSavedRecord(record, version);
    return 1;
}

void CImprovement::TakeSavedRecord(SSavedRecord& record, int32_t version)
{
    (void)version;
    m_ArtStyle = std::move(record.ArtStyle);
    m_TileDesign = std::move(record.TileDesign);
    m_ConstructionTileDesign = std::move(record.ConstructionTileDesign);
    m_DrawnIcon = std::move(record.DrawnIcon);
    m_DrawnIconConstruction = std::move(record.DrawnIconConstruction);
    m_DrawnIconDefended = std::move(record.DrawnIconDefended);
    m_Thumbnail = std::move(record.Thumbnail);
    m_ResourceHoardName = std::move(record.ResourceHoardName);
    m_CurrentIcon = std::move(record.CurrentIcon);
    m_CurrentDefendedIcon = std::move(record.CurrentDefendedIcon);
    m_DesignDepth = record.DesignDepth;
    m_DesignWidth = record.DesignWidth;
    m_ConstructionProgress = record.ConstructionProgress;
    m_Rotation = record.Rotation;
    m_ZOCTurnCounter = record.ZOCTurnCounter;
    // Never below 0 nor above the type's widest zone: a damaged word must
    // not claim the map.
    if (record.ZOCRadius >= 0 && m_Type != nullptr &&
        record.ZOCRadius <= std::max(m_ZOCRadius, int32_t(m_Type->GetZOCMaxRadius()))) {
        m_ZOCRadius = record.ZOCRadius;
    }
    m_IsOutpost = record.IsOutpost;
    m_OwnerCityID = record.OwnerCityID;
    m_ServedCityID = record.ServedCityID;
    m_UpgradeFromID = record.UpgradeFromID;
    m_QueuedInCityID = record.QueuedInCityID;
    m_AttachedToOutpostID = record.AttachedToOutpostID;
    m_BuiltByPioneer = record.BuiltByPioneer;
    m_LinkedPioneerMark = record.LinkedPioneerMark;
    m_LinkedImprovementID = record.BuiltByPioneer != 0 || record.LinkedPioneerMark != 0 ? record.LinkedImprovementID
                                                                                         : -1;
    m_IsCityHub = record.IsCityHub;
    m_IconShown = record.IconShown;
    m_IconHidden = record.IconHidden;
    m_IsBeingReplaced = record.IsBeingReplaced;
    m_ConstructionComplete = record.ConstructionComplete;
    if (record.ConstructionComplete == 0) {
        m_ConstructionCostSet = record.ConstructionCostSet;
    }
    if (record.HasConstructionBlock) {
        m_ConstructionCost = record.ConstructionCost;
        m_BuildTurnsElapsed = record.BuildTurnsElapsed;
        m_ReservedTableA = std::move(record.ReservedTableA);
        m_ReservedTableB = std::move(record.ReservedTableB);
        m_ConstructionReserved = record.ConstructionReserved;
    }

    // The hoard under the improvement is the world's hoard on its tile; the
    // saved name only says that there was one. A saved game brings its
    // hoards back after the players, so the hoard section links them then
    // (the name is kept until it does).
    if (!m_ResourceHoardName.empty()) {
        CWorld* world = GetWorld();
        CResourceHoard* hoard = world != nullptr ? world->FindResourceHoardAtTile(GetTileX(), GetTileY(), true)
                                                 : nullptr;
        if (hoard != nullptr) {
            SetResourceHoard(hoard);
            hoard->Release();
        }
    }
    // The yaw turns about the scene's height axis.
    SVector3 rotation = GetRotation();
    rotation.y = RotationIndexToAngle(m_Rotation);
    SetRotation(rotation);
    SetOwnerCity(m_OwnerCityID);
    if (!IsEmptyLot()) {
        MarkPlacedQuadrants(1);
    }

    if (record.HasLimitedUnit) {
        m_LimitedUnitType = std::move(record.LimitedUnitType);
        if (!m_LimitedUnitType.empty()) {
            m_LimitedUnitTurnCounter = record.LimitedUnitTurnCounter;
            m_LimitedUnitTurnInterval = record.LimitedUnitTurnInterval;
        }
    }
    if (record.HasAttachedIDs) {
        ReleaseAttachedUpgrades();
        m_PendingAttachedIDs = std::move(record.AttachedIDs);
    }
}
