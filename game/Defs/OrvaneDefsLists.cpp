/*
 * Builds and files the nested definitions of the global constants record while data loads, then
 * answers queries from the lists in m_Lists. CreateChild hands out an empty child and AddChild
 * sorts it by its class: encumbrance bands become searchable at once, while placement requirements
 * wait in a staging list until OnEndLoadData files them by object type. Placement queries
 * therefore see new requirements only after that step. Lookups that find nothing answer with a
 * default, a null pointer or a warning instead of failing. Definitions returned as non-const
 * pointers by the lookups carry an added reference, which the caller has to release.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <new>

// The record's child definitions, its end-of-load step and the lookups over
// its lists.

namespace
{
bool IsTag(const char* tag, const char* expected)
{
    return tag != nullptr && std::strcmp(tag, expected) == 0;
}

// Must pass before a type is cast to size_t and used as an index into placementReqs: a type of -1
// would otherwise turn into a huge index.
bool IsPlacementType(int32_t type)
{
    return type >= 0 && type < PLACEMENT_OBJECT_TYPE_COUNT;
}

// Answer for a null name and for an event that is not in the list.
constexpr int32_t NO_RANDOM_EVENT_FREQUENCY = 10000;
// Answer for a type out of range or an index past the end of that type's list.
constexpr float DEFAULT_OBJECTS_PER_LAND_TILE = 0.02f;

// The "OrvaneDefs" string-table text of the key; the key itself while the
// tables are not loaded (tools and tests), so it still names the entry.
std::string DefsTableText(const char* key)
{
    // The text is copied into the returned string, so callers may pass the c_str() of a local key.
    const char* text = FindGameText("OrvaneDefs", key);
    return text != nullptr ? text : key;
}
}

// Placement requirements are matched by name hash alone, in every type's list but not among the
// staged ones. Encumbrance bands need the name to match as well, ignoring case. An unknown or null
// tag gives null.
CDataDefObject* COrvaneDefs::FindChild(const char* tag, const char* name)
{
    const int32_t hash = HashDefName(name);
    if (IsTag(tag, CRandomPlacementReqDef::TAG)) {
        for (const PlacementList& list : m_Lists.placementReqs) {
            for (const SmartPtr<CRandomPlacementReqDef>& req : list) {
                if (req->GetNameHash() == hash) {
                    req->AddRef();
                    return req.Get();
                }
            }
        }
    } else if (IsTag(tag, CEncumbranceEffectDef::TAG) && name != nullptr) {
        // The hash only narrows the search: a band of another name that
        // shares it is not the one a later file amends.
        for (const SmartPtr<CEncumbranceEffectDef>& effect : m_Lists.encumbranceEffects) {
            if (effect->GetNameHash() == hash && platform::EqualsNoCase(effect->GetInternalName(), name)) {
                effect->AddRef();
                return effect.Get();
            }
        }
    }
    return nullptr;
}

// Returns 1 when the child was taken and 0 when its class is neither of the two kept here, which
// includes a null child.
int COrvaneDefs::AddChild(CDataDefObject* child)
{
    if (auto* req = dynamic_cast<CRandomPlacementReqDef*>(child)) {
        m_Lists.stagedPlacementReqs.emplace_back(req);
        return 1;
    }
    if (auto* effect = dynamic_cast<CEncumbranceEffectDef*>(child)) {
        m_Lists.encumbranceEffects.emplace_back(effect);
        return 1;
    }
    return 0;
}

CDataDefObject* COrvaneDefs::CreateChild(const char* tag, const char* name)
{
    CDataDefObject* child = nullptr;
    if (IsTag(tag, CRandomPlacementReqDef::TAG)) {
        child = new (std::nothrow) CRandomPlacementReqDef();
    } else if (IsTag(tag, CEncumbranceEffectDef::TAG)) {
        child = new (std::nothrow) CEncumbranceEffectDef();
    }
    // Reached for an unknown tag as well as for a failed allocation, since the nothrow new yields
    // null instead of throwing.
    if (child == nullptr) {
        return nullptr;
    }
    // Owned through references only: no type list deletes the record's
    // children, so the last release must.
    child->SetKeepAlive(0);
    // This reference belongs to the caller.
    child->AddRef();
    return child;
}

int COrvaneDefs::OnEndLoadData()
{
    ApplyGraphicScalePoints();
    for (SmartPtr<CRandomPlacementReqDef>& req : m_Lists.stagedPlacementReqs) {
        if (!IsPlacementType(req->ObjectType)) {
            EchoDebugMessage("WARNING: COrvaneDefs::OnEndLoadData read in a placement def with an invalid object type");
            continue;
        }
        // Appending keeps the indices of requirements filed by earlier loads unchanged.
        m_Lists.placementReqs[static_cast<size_t>(req->ObjectType)].push_back(req);
    }
    // Without this, a second load would file the same requirements again. It also drops the
    // rejected ones.
    m_Lists.stagedPlacementReqs.clear();
    return 1;
}

int32_t COrvaneDefs::GetRandomUnitSlotLikelihood(int32_t slot) const
{
    const auto found = m_Lists.slotLikelihoods.find(slot);
    return found == m_Lists.slotLikelihoods.end() ? 0 : found->second;
}

size_t COrvaneDefs::GetRandomPlacementDefCount(int32_t type) const
{
    return IsPlacementType(type) ? m_Lists.placementReqs[static_cast<size_t>(type)].size() : 0;
}

// Indices run from 0 to GetRandomPlacementDefCount(type) - 1; anything else gives null.
CRandomPlacementReqDef* COrvaneDefs::GetRandomPlacementDef(int32_t type, size_t index) const
{
    if (!IsPlacementType(type)) {
        return nullptr;
    }
    const PlacementList& list = m_Lists.placementReqs[static_cast<size_t>(type)];
    if (index >= list.size()) {
        return nullptr;
    }
    list[index]->AddRef();
    return list[index].Get();
}

float COrvaneDefs::GetRandomPlacementObjectsPerLandTile(int32_t type, size_t index) const
{
    if (!IsPlacementType(type)) {
        return DEFAULT_OBJECTS_PER_LAND_TILE;
    }
    const PlacementList& list = m_Lists.placementReqs[static_cast<size_t>(type)];
    return index < list.size() ? list[index]->ObjectsPerLandTile : DEFAULT_OBJECTS_PER_LAND_TILE;
}

CEncumbranceEffectDef* COrvaneDefs::GetEncumbranceEffectForPercentage(int32_t percent) const
{
    CEncumbranceEffectDef* effect = const_cast<CEncumbranceEffectDef*>(FindEncumbranceEffect(percent));
    if (effect != nullptr) {
        effect->AddRef();
    }
    return effect;
}

// Looks at all bands whatever the load, so 1 does not mean the stat is affected at the current
// percentage.
int COrvaneDefs::HasEncumbranceEffectFor(const char* statName) const
{
    for (const SmartPtr<CEncumbranceEffectDef>& effect : m_Lists.encumbranceEffects) {
        if (effect->HasStatEffect(statName)) {
            return 1;
        }
    }
    return 0;
}

// Both outputs are zeroed first, so a percentage that no band covers yields 0 and 0, not the
// caller's old values.
void COrvaneDefs::GetEncumbranceValues(int32_t percent, const char* statName, float& multiplier, float& flat) const
{
    multiplier = 0.0f;
    flat = 0.0f;
    const CEncumbranceEffectDef* effect = FindEncumbranceEffect(percent);
    if (effect != nullptr) {
        multiplier = effect->GetStatEffectMultiplier(statName);
        flat = effect->GetStatEffectFlat(statName);
    }
}

// The warning and opaque black appear only if FindRarity has nothing to offer; with the fallback
// on, that takes an empty list.
SDefColor COrvaneDefs::GetRarityColor(const char* rarity, bool fallbackToFirst) const
{
    const SRarityDisplay* entry = FindRarity(rarity, fallbackToFirst);
    if (entry == nullptr) {
        EchoDebugMessage("WARNING: OrvaneDefs being asked for the color of nonexistant rarity tag %s",
                         rarity != nullptr ? rarity : "");
        return SDefColor{0.0f, 0.0f, 0.0f, 1.0f};
    }
    return entry->color;
}

std::string COrvaneDefs::GetRarityDisplayName(const char* rarity, bool fallbackToFirst) const
{
    const SRarityDisplay* entry = FindRarity(rarity, fallbackToFirst);
    if (entry == nullptr) {
        EchoDebugMessage("WARNING: OrvaneDefs being asked for the display name of nonexistant rarity tag %s",
                         rarity != nullptr ? rarity : "");
        return DefsTableText("UnknownRarity");
    }
    std::string key;
    // The key uses the found entry's name, not the requested one, so a fallback shows the first
    // rarity's text. An entry named "Rare" gives the key "Rarity_Rare".
    FormatString(key, "Rarity_%s", entry->name.c_str());
    return DefsTableText(key.c_str());
}

// An empty list leaves text and color untouched, so the caller must set them beforehand.
void COrvaneDefs::GetThreatLevel(size_t index, std::string& text, SDefColor& color) const
{
    const std::vector<SThreatLevel>& levels = m_Lists.threatLevels;
    if (levels.empty()) {
        return;
    }
    // An index past the end is clamped to the last level: with 4 levels, index 9 reads level 3.
    const SThreatLevel& level = levels[index < levels.size() ? index : levels.size() - 1];
    std::string key;
    FormatString(key, "ThreatLevel_%s", level.name.c_str());
    text = DefsTableText(key.c_str());
    color = level.color;
}

// Picks the level with the highest threshold not above the value, in any list order. With
// thresholds 0, 50, 50, 100 and a value of 60, index 2 wins. If none qualifies, the text stays
// empty and the colour opaque black.
void COrvaneDefs::GetThreatLevelForValue(int32_t value, std::string& text, SDefColor& color) const
{
    text.clear();
    color = SDefColor{0.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<SThreatLevel>& levels = m_Lists.threatLevels;
    // Thresholds compare as unsigned numbers, so a negative one never
    // qualifies for a value of 0 or more; "not smaller than the best so far"
    // lets the later of two equal thresholds win.
    const uint32_t unsignedValue = static_cast<uint32_t>(value);
    uint32_t bestThreshold = 0;
    // One past the last index means that no level has qualified yet. It must be tested before the
    // call below, because GetThreatLevel would clamp it to the last level.
    size_t best = levels.size();
    for (size_t index = 0; index < levels.size(); ++index) {
        const uint32_t threshold = static_cast<uint32_t>(levels[index].threshold);
        if (threshold <= unsignedValue && threshold >= bestThreshold) {
            bestThreshold = threshold;
            best = index;
        }
    }
    if (best < levels.size()) {
        GetThreatLevel(best, text, color);
    }
}

// Points into the list itself, so it is valid only while the list is unchanged. Null past the end
// lets a caller count up until it stops.
const SMiniMapTerrainAppearance* COrvaneDefs::GetMiniMapTerrainAppearance(size_t index) const
{
    return index < m_Lists.miniMapAppearances.size() ? &m_Lists.miniMapAppearances[index] : nullptr;
}

// Appends to what the caller's vector already holds.
void COrvaneDefs::GetMaulDebuffSpells(std::vector<std::string>& spells) const
{
    spells.insert(spells.end(), m_Lists.maulDebuffSpells.begin(), m_Lists.maulDebuffSpells.end());
}

// Inserting does not overwrite: a yield name already in the caller's map keeps its value.
void COrvaneDefs::GetStartingCityTileYields(std::map<std::string, float>& yields) const
{
    yields.insert(m_Lists.startingTileYields.begin(), m_Lists.startingTileYields.end());
}

// The match is case-sensitive, and the first entry wins when a name appears twice.
int32_t COrvaneDefs::GetRandomEventFrequency(const char* name) const
{
    if (name == nullptr) {
        return NO_RANDOM_EVENT_FREQUENCY;
    }
    for (const SRandomEventFrequency& entry : m_Lists.randomEventFrequencies) {
        if (entry.name == name) {
            return entry.frequency;
        }
    }
    return NO_RANDOM_EVENT_FREQUENCY;
}

const char* COrvaneDefs::GetRandomEventName(size_t index) const
{
    const std::vector<SRandomEventFrequency>& entries = m_Lists.randomEventFrequencies;
    return index < entries.size() ? entries[index].name.c_str() : nullptr;
}

// The percentage becomes a ratio, so 150 is tested as about 1.5. The loop does not stop at the
// first match: where bands overlap, the one added last wins. No reference is added here;
// GetEncumbranceEffectForPercentage does that for its callers.
const CEncumbranceEffectDef* COrvaneDefs::FindEncumbranceEffect(int32_t percent) const
{
    const float ratio = static_cast<float>(percent) * 0.01f;
    const CEncumbranceEffectDef* found = nullptr;
    for (const SmartPtr<CEncumbranceEffectDef>& effect : m_Lists.encumbranceEffects) {
        if (effect && effect->CoversLoadRatio(ratio)) {
            found = effect.Get();
        }
    }
    return found;
}

const SRarityDisplay* COrvaneDefs::FindRarity(const char* rarity, bool fallbackToFirst) const
{
    const std::vector<SRarityDisplay>& entries = m_Lists.rarityDisplays;
    // Comparing a std::string with a null pointer is undefined, so a null rarity skips the search
    // and can still get the fallback.
    if (rarity != nullptr) {
        for (const SRarityDisplay& entry : entries) {
            if (entry.name == rarity) {
                return &entry;
            }
        }
    }
    if (fallbackToFirst && !entries.empty()) {
        return &entries.front();
    }
    return nullptr;
}
