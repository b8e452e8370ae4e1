#include "game/Defs/UnitInstanceDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapImageRandomPicks.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <vector>

CUnitInstanceDef::CUnitInstanceDef()
{
    Reset();
}

CUnitInstanceDef::~CUnitInstanceDef()
{
    ReleaseDefChildren(m_Treasures);
}

int CUnitInstanceDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text :
         {&m_UnitType, &m_UnitName, &m_UnitGroupingType, &m_RandomNPCAllegiance, &m_RandomNPCFaction}) {
        archive->ReadString(*text);
    }
    m_AllegianceIndex = GetAllegianceIndexByName(m_RandomNPCAllegiance.c_str());
    m_UnitSubclassType = archive->ReadInt32();
    m_Level = archive->ReadInt32();
    m_RandomNPCSpawnRating = archive->ReadInt32();
    int32_t treasureCount = 0;
    if (!archive->HasError() && archive->Peek(&treasureCount, sizeof(treasureCount)) != 0 && treasureCount > 0 &&
        uint32_t(treasureCount) > MAX_STORED_TREASURES) {
        archive->SetError("UnitInstance: more treasures than a unit instance can hold");
    }
    if (archive->HasError() ||
        !AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>)) {
        // Nothing of a record that did not read is kept.
        Reset();
        return 0;
    }
    return 1;
}

int CUnitInstanceDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text :
         {&m_UnitType, &m_UnitName, &m_UnitGroupingType, &m_RandomNPCAllegiance, &m_RandomNPCFaction}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_UnitSubclassType);
    archive->WriteInt32(m_Level);
    archive->WriteInt32(m_RandomNPCSpawnRating);
    if (WriteDefChildren(archive, m_Treasures) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CUnitInstanceDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CTreasureDef::TYPE_ID) {
        return 0;
    }
    auto* treasure = dynamic_cast<CTreasureDef*>(child);
    if (treasure == nullptr) {
        return 0;
    }
    treasure->AddRef();
    m_Treasures.push_back(treasure);
    return 1;
}

CDataDefObject* CUnitInstanceDef::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return nullptr;
    }
    return NewOwnedDefChild<CTreasureDef>();
}

int CUnitInstanceDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string text = DefText(value);
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "UnitType")) {
        m_UnitType = text;
    } else if (platform::EqualsNoCase(name, "UnitName")) {
        m_UnitName = text;
    } else if (platform::EqualsNoCase(name, "UnitSubclassType")) {
        const int32_t unitClass = ParseUnitClassName(value);
        m_UnitSubclassType = unitClass < 0 ? CLASS_UNIT : unitClass;
    } else if (platform::EqualsNoCase(name, "UnitGroupingType")) {
        SetUnitGroupingType(value);
    } else if (platform::EqualsNoCase(name, "Level")) {
        m_Level = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "RandomNPCAllegiance")) {
        SetRandomNPCAllegiance(value);
    } else if (platform::EqualsNoCase(name, "RandomNPCFaction")) {
        m_RandomNPCFaction = text;
    } else if (platform::EqualsNoCase(name, "RandomNPCSpawnRating")) {
        m_RandomNPCSpawnRating = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

void CUnitInstanceDef::Reset()
{
    m_UnitType.clear();
    m_UnitName.clear();
    m_UnitSubclassType = CLASS_UNIT;
    m_UnitGroupingType.clear();
    m_Level = 1;
    m_RandomNPCAllegiance.clear();
    m_AllegianceIndex = -1;
    m_RandomNPCFaction.clear();
    m_RandomNPCSpawnRating = 1;
    ReleaseDefChildren(m_Treasures);
}

void CUnitInstanceDef::SetUnitGroupingType(const char* text)
{
    m_UnitGroupingType = DefText(text);
}

void CUnitInstanceDef::SetRandomNPCAllegiance(const char* text)
{
    m_RandomNPCAllegiance = DefText(text);
    m_AllegianceIndex = GetAllegianceIndexByName(m_RandomNPCAllegiance.c_str());
}

const std::string& CUnitInstanceDef::GetUnitGroupingTypeName()
{
    // Once filled the text no longer changes, so the reference stays valid
    // for readers on other threads.
    std::lock_guard<std::mutex> hold(m_GroupingFillLock);
    if (m_UnitGroupingType.empty()) {
        if (CDataDefObject* single = FindUnitGroupingTypeByTroopCount(1)) {
            m_UnitGroupingType = single->GetInternalName();
            single->Release();
        }
    }
    return m_UnitGroupingType;
}

CTreasureDef* CUnitInstanceDef::GetTreasure(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Treasures.size()) {
        return nullptr;
    }
    m_Treasures[size_t(index)]->AddRef();
    return m_Treasures[size_t(index)];
}

CUnitType* CUnitInstanceDef::PickUnitType() const
{
    if (!IsNPCChampion() || !m_UnitType.empty()) {
        return FindNamedUnitType();
    }
    std::vector<CUnitType*> candidates;
    CollectNPCSpawnUnitTypes(candidates, nullptr, m_RandomNPCSpawnRating, m_AllegianceIndex,
                             m_RandomNPCFaction.c_str(), 1);
    std::vector<int32_t> weights;
    weights.reserve(candidates.size());
    for (const CUnitType* candidate : candidates) {
        weights.push_back(candidate->GetNPCSpawnLikelihood());
    }
    // A draw over a sum of 0 or less would divide by zero or always land on
    // one candidate whatever the weights say: such a list gives none.
    const int32_t pick = DrawWeightedIndex(weights);
    CUnitType* chosen = nullptr;
    if (pick >= 0) {
        chosen = candidates[size_t(pick)];
        chosen->AddRef();
    } else if (!candidates.empty()) {
        EchoDebugMessage("WARNING: UnitInstance %s: the NPC spawn likelihoods of the %zu candidate unit types "
                         "sum to 0 or less; no champion is drawn",
                         GetInternalName(), candidates.size());
    }
    ReleaseUnitTypes(candidates);
    return chosen;
}

CUnitType* CUnitInstanceDef::FindNamedUnitType() const
{
    CUnitType* found = FindUnitTypeByName(m_UnitType.c_str());
    // The registry finds by name hash: a type whose name only shares the
    // hash is not the one named.
    if (found != nullptr && !platform::EqualsNoCase(found->GetInternalName(), m_UnitType)) {
        found->Release();
        found = nullptr;
    }
    if (found == nullptr) {
        EchoDebugMessage("WARNING: UnitInstance %s: unit type '%s' does not exist; no unit is placed",
                         GetInternalName(), m_UnitType.c_str());
    }
    return found;
}
