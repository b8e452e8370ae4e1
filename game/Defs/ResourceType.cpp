/*
 * Holds one resource definition and answers questions about it. Its data arrives either tag by tag
 * through SetField and AddChild or in one piece from a binary image through Load. OnEndLoadData
 * then has to run, because the type flags and the shard index are derived from the type text and
 * are not part of the image. Reset supplies the defaults that both routes build on. Load and Save
 * walk the same fields in the same order, so a change to one needs the matching change in the
 * other.
 */
#include "game/Defs/ResourceType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/FieldTagHash.h"
#include "game/AI/AIData.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>

namespace
{
// The resource tag table, in field-number order.
enum EResourceTag : int32_t
{
    // Values start at 0 and double as positions in RESOURCE_TAG_NAMES, so a new tag goes in at the
    // same place in both. IsShard, for example, is 21 in each.
    RESOURCE_TAG_DISPLAY_NAME,
    RESOURCE_TAG_DESCRIPTION,
    RESOURCE_TAG_LONG_DESCRIPTION,
    RESOURCE_TAG_ON_SELECT_SFX,
    RESOURCE_TAG_ACQUIRED_DESCRIPTION,
    RESOURCE_TAG_TYPE,
    RESOURCE_TAG_ICON,
    RESOURCE_TAG_ICON_COLOR,
    RESOURCE_TAG_CLOTH_ICON,
    RESOURCE_TAG_TILE_YIELD_ICON,
    RESOURCE_TAG_TILE_DESIGN,
    RESOURCE_TAG_MODEL_COLOR,
    RESOURCE_TAG_HARVEST_TYPE,
    RESOURCE_TAG_REQUIRES_CITY_TO_HARVEST,
    RESOURCE_TAG_PRODUCTION,
    RESOURCE_TAG_WORTH,
    RESOURCE_TAG_GLOBAL,
    RESOURCE_TAG_STORED,
    RESOURCE_TAG_SHARED,
    RESOURCE_TAG_TRADED_BY_CARAVANS,
    RESOURCE_TAG_RUMMAGED_PER_TURN,
    RESOURCE_TAG_IS_SHARD,
    // These six have to stay consecutive and in this order: SetField subtracts the first from the
    // tag to get the slot in m_ManaValues.
    RESOURCE_TAG_AIR_MANA_VALUE,
    RESOURCE_TAG_EARTH_MANA_VALUE,
    RESOURCE_TAG_FIRE_MANA_VALUE,
    RESOURCE_TAG_WATER_MANA_VALUE,
    RESOURCE_TAG_LIFE_MANA_VALUE,
    RESOURCE_TAG_DEATH_MANA_VALUE,
    RESOURCE_TAG_ENVIRONMENT_TYPE,
    RESOURCE_TAG_ENVIRONMENT_SPREAD_INTENSITY,
    RESOURCE_TAG_ENVIRONMENT_SPREAD_RADIUS,
    RESOURCE_TAG_CITY_STORAGE,
    RESOURCE_TAG_REFUND_PERCENTAGE,
    RESOURCE_TAG_NEEDS_TO_BE_UNLOCKED,
    RESOURCE_TAG_DIPLOMATIC_VALUE,
    RESOURCE_TAG_SHOWN_IN_GLOBAL_DISPLAY,
    RESOURCE_TAG_HIDE_IN_ZARIDIDORUR,
    RESOURCE_TAG_GUARDIAN_SPAWN_CHANCE,
    RESOURCE_TAG_GUARDIAN_SPAWN,
    RESOURCE_TAG_CAN_BE_RAZED,
    // No field of its own: matched through the same table.
    RESOURCE_TAG_INTERNAL_NAME,
};

constexpr const char* RESOURCE_TAG_NAMES[] = {
    "DisplayName", "Description", "LongDescription", "OnSelectSFX", "AcquiredDescription", "Type", "Icon",
    "IconColor", "ClothIcon", "TileYieldIcon", "TileDesign", "ModelColor", "HarvestType",
    "RequiresCityToHarvest", "Production", "Worth", "Global", "Stored", "Shared", "TradedByCaravans",
    "RummagedPerTurn", "IsShard", "AirManaValue", "EarthManaValue", "FireManaValue", "WaterManaValue",
    "LifeManaValue", "DeathManaValue", "EnvironmentType", "EnvironmentSpreadIntensity",
    "EnvironmentSpreadRadius", "CityStorage", "RefundPercentageAfterFullUse", "NeedsToBeUnlocked",
    "DiplomaticPerceivedValuePerUnit", "ShownInGlobalDisplay", "HideInZarididorur", "GuardianSpawnChance",
    "GuardianSpawn", "CanBeRazed",
};
// Catches a missing or surplus name (40 names, last value 39), but not two names in swapped order.
static_assert(std::size(RESOURCE_TAG_NAMES) == RESOURCE_TAG_CAN_BE_RAZED + 1);

// The Type of each flag; FLAG_ELEMENT_MANA is matched against its own list.
constexpr const char* RESOURCE_FLAG_TYPES[CResourceType::NUM_FLAGS] = {
    "Population", "Gold", "Prestige", "Research", "TroopTraining", "Mana", "EarthShard", "FireShard",
    "AirShard", "WaterShard", "LifeShard", "DeathShard", nullptr, "Food", "Unrest",
};

// OnEndLoadData compares these with exact letter case, whereas the flag types above are matched
// without regard to case.
constexpr const char* RESOURCE_ELEMENT_MANA_TYPES[] = {"EarthMana", "FireMana", "AirMana",
                                                       "WaterMana", "LifeMana", "DeathMana"};

// The position here becomes m_ShardIndex: earth 0, fire 1, air 2, water 3, life 4, death 5. The
// mana values use another order, with air first, so the two indexes cannot be exchanged.
constexpr const char* RESOURCE_SHARD_TYPES[] = {"EarthShard", "FireShard", "AirShard",
                                                "WaterShard", "LifeShard", "DeathShard"};

// Keyed by views of the constant names above: a look-up builds no text.
struct SResourceTables
{
    // Both maps compare keys with the default equality, so letter case counts: "icon" does not
    // find "Icon". The views stay valid because they point at string literals.
    std::unordered_map<std::string_view, int32_t, SFieldTagHash> tags;
    std::unordered_map<std::string_view, int32_t> shards;
};

// Built on first use (a thread-safe static), so no caller depends on the
// registry having built it.
const SResourceTables& GetResourceTables()
{
    static const SResourceTables tables = [] {
        SResourceTables built;
        for (int32_t i = 0; i < int32_t(std::size(RESOURCE_TAG_NAMES)); ++i) {
            built.tags.emplace(RESOURCE_TAG_NAMES[i], i);
        }
        // Added by hand, since its value lies one past the end of the name array that the loop
        // walks.
        built.tags.emplace("InternalName", RESOURCE_TAG_INTERNAL_NAME);
        for (int32_t i = 0; i < int32_t(std::size(RESOURCE_SHARD_TYPES)); ++i) {
            built.shards.emplace(RESOURCE_SHARD_TYPES[i], i);
        }
        return built;
    }();
    return tables;
}

// Each channel is narrowed to 16 bits for storage; GetIconColor later uses only the low 8 of them.
void SetResourceColor(const char* text, int16_t* color)
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(text, red, green, blue);
    color[0] = int16_t(red);
    color[1] = int16_t(green);
    color[2] = int16_t(blue);
}

// As DefText, without the temporary copy: a null text empties the field.
void SetResourceText(std::string& field, const char* text)
{
    if (text == nullptr) {
        field.clear();
    } else {
        field = text;
    }
}

// Writes the count ahead of the texts, the form in which Load takes both string lists back.
void WriteResourceStrings(CSaveArchive* archive, const std::vector<std::string>& list)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const std::string& text : list) {
        archive->WriteString(text);
    }
}

} // namespace

// Only forces the tables into being. Calling it again does nothing, and without it the first
// look-up would build them.
void BuildResourceTypeTagTable()
{
    GetResourceTables();
}

// Reset goes through ReleaseChildren, which reads m_Medallions, so that pointer must already be
// null from its declaration.
CResourceType::CResourceType()
{
    Reset();
}

CResourceType::~CResourceType()
{
    ReleaseChildren();
}

// Returns 1 only when the whole record was read. After a 0 the object may be partly filled, and
// the children it already took stay owned by it until the next Reset or the destructor.
int CResourceType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Needed before reading: the storage entries and modifiers are appended to what is there, and
    // fields that an older image lacks keep the defaults set here.
    Reset();
    // The base record stands twice: once here, once opening the placement
    // record.
    if (CDataDefObject::Load(archive) == 0 || CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_DisplayName, &m_Description, &m_LongDescription, &m_AcquiredDescription,
                              &m_Type, &m_Icon, &m_ClothIcon, &m_HarvestType, &m_EnvironmentType}) {
        archive->ReadString(*text);
    }
    // An older image has no such text at this place. Reading it regardless would shift every field
    // after it, so each later addition to the format is guarded by its version.
    if (version >= VERSION_TILE_YIELD_ICON) {
        archive->ReadString(m_TileYieldIcon);
    }
    m_GuardianSpawnChance = archive->ReadInt32();
    archive->ReadString(m_GuardianSpawn);
    for (int16_t* color : {m_IconColor, m_ModelColor}) {
        for (int i = 0; i < 3; ++i) {
            color[i] = archive->ReadInt16();
        }
    }
    for (int32_t* number : {&m_Worth, &m_RefundPercentageAfterFullUse, &m_DiplomaticPerceivedValuePerUnit,
                            &m_EnvironmentSpreadRadius}) {
        *number = archive->ReadInt32();
    }
    m_Production = archive->ReadFloat();
    m_RummagedPerTurn = archive->ReadFloat();
    for (float& mana : m_ManaValues) {
        mana = archive->ReadFloat();
    }
    m_EnvironmentSpreadIntensity = archive->ReadFloat();
    for (int32_t* flag : {&m_RequiresCityToHarvest, &m_HasHarvestType, &m_Global, &m_IsShard, &m_Stored,
                          &m_Shared, &m_TradedByCaravans, &m_ShownInGlobalDisplay, &m_NeedsToBeUnlocked}) {
        *flag = archive->ReadInt32();
    }
    if (version >= VERSION_HIDE_IN_ZARIDIDORUR) {
        m_HideInZarididorur = archive->ReadInt32();
    }
    if (version >= VERSION_CAN_BE_RAZED) {
        m_CanBeRazed = archive->ReadInt32();
    }
    // The number is a presence mark, 0 for no medallions. The error check comes first so that a
    // mark from a failed read is not acted on.
    if (!archive->HasError() && archive->ReadInt32() != 0) {
        m_Medallions = new (std::nothrow) CMedallionList();
        if (m_Medallions == nullptr) {
            archive->SetError("out of memory for a resource type's medallions");
            return 0;
        }
        // The reference is taken before the list is read, so a failed read leaves an owned child
        // that ReleaseChildren can let go.
        m_Medallions->AddRef();
        if (m_Medallions->Load(archive) == 0) {
            return 0;
        }
    }
    AppendDefStrings(archive, m_TileDesigns);
    AppendDefStrings(archive, m_OnSelectSFX);
    // One entry takes 8 bytes, an int32 level and a float amount, and that size is passed along
    // with the request for the count.
    const uint32_t storageCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < storageCount && !archive->HasError(); ++i) {
        CityStorageData storage;
        storage.Level = archive->ReadInt32();
        storage.Amount = archive->ReadFloat();
        m_CityStorage.push_back(storage);
    }
    if (archive->HasError() || m_AIData.Load(archive) == 0) {
        return 0;
    }
    if (version >= VERSION_MODIFIERS) {
        // Only 4 bytes per entry here, because an absent modifier consists of nothing but its
        // presence mark.
        const uint32_t modifierCount = archive->ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < modifierCount && !archive->HasError(); ++i) {
            // Absent entries are dropped, so the list may end up shorter than the count but holds
            // no null. CollectResourceModifiers depends on that, as it does not check.
            if (archive->ReadInt32() == 0) {
                continue;
            }
            auto* modifier =
                dynamic_cast<COrvaneGameModifier*>(CreateUnlistedDataDef(COrvaneGameModifier::TAG, nullptr));
            if (modifier == nullptr) {
                EchoDebugMessage("WARNING: CResourceType::Load failed to allocate a new COrvaneGameModifier");
                archive->SetError("a resource type's game modifier could not be made");
                break;
            }
            // No AddRef here, unlike in AddChild: the list takes over the reference that comes
            // with the new object. It is listed before it is read, so a failed read still leaves
            // it to ReleaseChildren, and the error set below ends the loop.
            m_Modifiers.push_back(modifier);
            if (modifier->Load(archive) == 0) {
                archive->SetError("a resource type's game modifier could not be read");
            }
        }
    }
    if (archive->HasError()) {
        return 0;
    }
    // The text was read straight into m_Type. Going through SetType brings m_TypeHash into line,
    // since the hash is not in the image.
    SetType(m_Type.c_str());
    return 1;
}

// Writes the newest layout without version checks, so every field that Load guards by version is
// present. The 1 at the end does not prove that the writes succeeded: what the children's Save
// returns is not looked at.
int CResourceType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0 || CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_LongDescription, &m_AcquiredDescription,
                                    &m_Type, &m_Icon, &m_ClothIcon, &m_HarvestType, &m_EnvironmentType,
                                    &m_TileYieldIcon}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_GuardianSpawnChance);
    archive->WriteString(m_GuardianSpawn);
    for (const int16_t* color : {m_IconColor, m_ModelColor}) {
        for (int i = 0; i < 3; ++i) {
            archive->WriteInt16(color[i]);
        }
    }
    for (int32_t number : {m_Worth, m_RefundPercentageAfterFullUse, m_DiplomaticPerceivedValuePerUnit,
                           m_EnvironmentSpreadRadius}) {
        archive->WriteInt32(number);
    }
    archive->WriteFloat(m_Production);
    archive->WriteFloat(m_RummagedPerTurn);
    for (float mana : m_ManaValues) {
        archive->WriteFloat(mana);
    }
    archive->WriteFloat(m_EnvironmentSpreadIntensity);
    for (int32_t flag : {m_RequiresCityToHarvest, m_HasHarvestType, m_Global, m_IsShard, m_Stored, m_Shared,
                         m_TradedByCaravans, m_ShownInGlobalDisplay, m_NeedsToBeUnlocked, m_HideInZarididorur,
                         m_CanBeRazed}) {
        archive->WriteInt32(flag);
    }
    // Load reads this mark to know whether a medallion record follows, so it is written even when
    // there is none.
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr) {
        m_Medallions->Save(archive);
    }
    WriteResourceStrings(archive, m_TileDesigns);
    WriteResourceStrings(archive, m_OnSelectSFX);
    archive->WriteInt32(int32_t(m_CityStorage.size()));
    for (const CityStorageData& storage : m_CityStorage) {
        archive->WriteInt32(storage.Level);
        archive->WriteFloat(storage.Amount);
    }
    m_AIData.Save(archive);
    archive->WriteInt32(int32_t(m_Modifiers.size()));
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        archive->WriteInt32(modifier != nullptr ? 1 : 0);
        if (modifier != nullptr) {
            modifier->Save(archive);
        }
    }
    return 1;
}

// Finds nothing whatever the tag and name, so a repeated child element cannot be matched to an
// earlier child through this call.
CDataDefObject* CResourceType::FindChild(const char*, const char*)
{
    return nullptr;
}

// Medallions and modifiers get a reference of their own here, and the caller keeps the one it had.
// Medallions fill a single slot, so a later list replaces the earlier one, while modifiers
// accumulate without a check for duplicates. A null or foreign child gives 0.
int CResourceType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CMedallionList::TYPE_ID: {
        auto* medallions = dynamic_cast<CMedallionList*>(child);
        if (medallions == nullptr) {
            return 0;
        }
        // The new list is referenced before the old one is released, so passing in the list
        // already held cannot destroy it halfway.
        medallions->AddRef();
        CMedallionList* previous = m_Medallions;
        m_Medallions = medallions;
        ReleaseOwnedDataDef(previous);
        return 1;
    }
    case CAIData::TYPE_ID:
        return m_AIData.AddChild(child);
    case COrvaneGameModifier::TYPE_ID: {
        auto* modifier = dynamic_cast<COrvaneGameModifier*>(child);
        if (modifier == nullptr) {
            return 0;
        }
        modifier->AddRef();
        m_Modifiers.push_back(modifier);
        return 1;
    }
    default:
        return 0;
    }
}

// A new medallion list or modifier is only created here, not attached; AddChild does that. An
// unknown tag, or one of a type that a resource does not take, gives null.
CDataDefObject* CResourceType::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    switch (row->typeID) {
    case CMedallionList::TYPE_ID: {
        CMedallionList* medallions = new (std::nothrow) CMedallionList();
        if (medallions != nullptr) {
            // Gives the caller a reference to own, since a bare new object is returned here rather
            // than one from CreateUnlistedDataDef.
            medallions->AddRef();
        }
        return medallions;
    }
    case CAIData::TYPE_ID:
        return m_AIData.CreateChild(tag, name);
    case COrvaneGameModifier::TYPE_ID:
        return CreateUnlistedDataDef(COrvaneGameModifier::TAG, name);
    default:
        return nullptr;
    }
}

// Returns 1 when the tag was taken, whatever its value parsed to, and 0 otherwise. TileDesign,
// OnSelectSFX and CityStorage add an entry on each call; the other resource tags overwrite. A new
// type or shard mark shows in the flags and the shard index only after OnEndLoadData.
int CResourceType::SetField(const char* name, const char* value)
{
    // The placement fields take no empty name either.
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // No resource tag is a placement tag, so a resource tag found here is one
    // the placement fields would have refused: the two look-ups they make
    // are spent only on the other names. The reference is held here so that
    // a call tests its guard inline instead of calling the table's function.
    static const SResourceTables& tables = GetResourceTables();
    const auto found = tables.tags.find(std::string_view(name));
    if (found == tables.tags.end()) {
        // Not a resource tag, so the placement fields get their turn, and their success counts as
        // success here.
        if (CMapObjectPlacementDef::SetField(name, value) != 0) {
            return 1;
        }
        // A placement tag it refused (an empty text, a design without ':').
        if (!IsPlacementTag(name)) {
            EchoDebugMessage("WARNING: ResourceType %s: unknown tag %s ignored", GetInternalName(), name);
        }
        return 0;
    }
    switch (found->second) {
    case RESOURCE_TAG_INTERNAL_NAME:
        SetInternalName(value, 0);
        break;
    case RESOURCE_TAG_DISPLAY_NAME:
        SetDisplayName(value);
        break;
    case RESOURCE_TAG_DESCRIPTION:
        SetDescription(value);
        break;
    case RESOURCE_TAG_LONG_DESCRIPTION:
        SetLongDescription(value);
        break;
    case RESOURCE_TAG_ON_SELECT_SFX:
        AddOnSelectSFX(value);
        break;
    case RESOURCE_TAG_ACQUIRED_DESCRIPTION:
        SetAcquiredDescription(value);
        break;
    case RESOURCE_TAG_TYPE:
        SetType(value);
        break;
    case RESOURCE_TAG_ICON:
        SetIcon(value);
        break;
    case RESOURCE_TAG_ICON_COLOR:
        SetResourceColor(value, m_IconColor);
        break;
    case RESOURCE_TAG_CLOTH_ICON:
        SetResourceText(m_ClothIcon, value);
        break;
    case RESOURCE_TAG_TILE_YIELD_ICON:
        SetTileYieldIcon(value);
        break;
    case RESOURCE_TAG_TILE_DESIGN:
        AddTileDesign(value);
        break;
    case RESOURCE_TAG_MODEL_COLOR:
        SetResourceColor(value, m_ModelColor);
        break;
    case RESOURCE_TAG_HARVEST_TYPE:
        SetHarvestType(value);
        break;
    case RESOURCE_TAG_REQUIRES_CITY_TO_HARVEST:
        m_RequiresCityToHarvest = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_PRODUCTION:
        m_Production = ParseDefFloat(value);
        break;
    case RESOURCE_TAG_WORTH:
        m_Worth = ParseDefInt(value);
        break;
    case RESOURCE_TAG_GLOBAL:
        m_Global = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_STORED:
        m_Stored = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_SHARED:
        m_Shared = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_TRADED_BY_CARAVANS:
        m_TradedByCaravans = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_RUMMAGED_PER_TURN:
        m_RummagedPerTurn = ParseDefFloat(value);
        break;
    case RESOURCE_TAG_IS_SHARD:
        m_IsShard = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_AIR_MANA_VALUE:
    case RESOURCE_TAG_EARTH_MANA_VALUE:
    case RESOURCE_TAG_FIRE_MANA_VALUE:
    case RESOURCE_TAG_WATER_MANA_VALUE:
    case RESOURCE_TAG_LIFE_MANA_VALUE:
    case RESOURCE_TAG_DEATH_MANA_VALUE:
        // FireManaValue is tag 24 and AirManaValue 22, so fire lands in slot 2.
        m_ManaValues[found->second - RESOURCE_TAG_AIR_MANA_VALUE] = ParseDefFloat(value);
        break;
    case RESOURCE_TAG_ENVIRONMENT_TYPE:
        SetEnvironmentType(value);
        break;
    case RESOURCE_TAG_ENVIRONMENT_SPREAD_INTENSITY:
        m_EnvironmentSpreadIntensity = ParseDefFloat(value);
        break;
    case RESOURCE_TAG_ENVIRONMENT_SPREAD_RADIUS:
        m_EnvironmentSpreadRadius = ParseDefInt(value);
        break;
    case RESOURCE_TAG_CITY_STORAGE:
        AddCityStorage(value);
        break;
    case RESOURCE_TAG_REFUND_PERCENTAGE:
        m_RefundPercentageAfterFullUse = ParseDefInt(value);
        break;
    case RESOURCE_TAG_NEEDS_TO_BE_UNLOCKED:
        m_NeedsToBeUnlocked = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_DIPLOMATIC_VALUE:
        m_DiplomaticPerceivedValuePerUnit = ParseDefInt(value);
        break;
    case RESOURCE_TAG_SHOWN_IN_GLOBAL_DISPLAY:
        m_ShownInGlobalDisplay = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_HIDE_IN_ZARIDIDORUR:
        m_HideInZarididorur = ParseDefFlag(value);
        break;
    case RESOURCE_TAG_GUARDIAN_SPAWN_CHANCE:
        m_GuardianSpawnChance = ParseDefInt(value);
        break;
    case RESOURCE_TAG_GUARDIAN_SPAWN:
        SetResourceText(m_GuardianSpawn, value);
        break;
    case RESOURCE_TAG_CAN_BE_RAZED:
        m_CanBeRazed = ParseDefFlag(value);
        break;
    // Each value in the table has a case above, so this is reached only if a tag is added without
    // one.
    default:
        return 0;
    }
    return 1;
}

// Derives the flags and the shard index from the type text, so it must run after the last change
// to m_Type or m_IsShard. The flags are rebuilt from zero on each run; type "gold", for example,
// sets flag 1 alone.
int CResourceType::OnEndLoadData()
{
    CMapObjectPlacementDef::OnEndLoadData();
    m_AIData.OnEndLoadData();
    for (int32_t i = 0; i < NUM_FLAGS; ++i) {
        m_Flags[i] = 0;
        // The element mana slot has no single name and is null, which must not reach the
        // comparison. The next loop fills it.
        if (RESOURCE_FLAG_TYPES[i] != nullptr) {
            m_Flags[i] = platform::EqualsNoCase(m_Type, RESOURCE_FLAG_TYPES[i]) ? 1 : 0;
        }
    }
    for (const char* manaType : RESOURCE_ELEMENT_MANA_TYPES) {
        if (m_Type == manaType) {
            m_Flags[FLAG_ELEMENT_MANA] = 1;
        }
    }
    // Needs both the mark and an exact type name. "FireShard" with the mark gives index 1; without
    // the mark it still gets its type flag, but no index is looked up.
    if (m_IsShard != 0) {
        const SResourceTables& tables = GetResourceTables();
        const auto shard = tables.shards.find(m_Type);
        if (shard != tables.shards.end()) {
            m_ShardIndex = shard->second;
        }
    }
    return 1;
}

// Fails without writing anything: a resource has no text output.
HRESULT CResourceType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CResourceType::ClearData()
{
    Reset();
}

// The defaults are not all zero. A resource whose tags say nothing is stored, shared, traded by
// caravans and in need of unlocking, with a rummage rate of 0.1 and a diplomatic value of 1, so
// data has to switch these off explicitly.
void CResourceType::Reset()
{
    CMapObjectPlacementDef::Reset();
    ReleaseChildren();
    m_DisplayName.clear();
    m_Description.clear();
    m_LongDescription.clear();
    m_AcquiredDescription.clear();
    m_Type.clear();
    // Stands for no type, the same value that SetType uses for a null text.
    m_TypeHash = -1;
    m_GuardianSpawnChance = 0;
    m_GuardianSpawn.clear();
    m_Icon.clear();
    m_ClothIcon.clear();
    m_TileYieldIcon.clear();
    for (int i = 0; i < 3; ++i) {
        m_IconColor[i] = 0;
        m_ModelColor[i] = 0;
    }
    m_TileDesigns.clear();
    m_RequiresCityToHarvest = 0;
    m_HarvestType.clear();
    m_HasHarvestType = 0;
    m_Production = 0.0f;
    m_Worth = 0;
    m_Global = 0;
    m_IsShard = 0;
    m_Stored = 1;
    m_Shared = 1;
    m_TradedByCaravans = 1;
    m_CanBeRazed = 0;
    m_RummagedPerTurn = 0.1f;
    for (float& mana : m_ManaValues) {
        mana = 0.0f;
    }
    m_EnvironmentType.clear();
    m_EnvironmentSpreadIntensity = 0.0f;
    m_EnvironmentSpreadRadius = 0;
    m_CityStorage.clear();
    m_OnSelectSFX.clear();
    m_RefundPercentageAfterFullUse = 0;
    m_NeedsToBeUnlocked = 1;
    m_DiplomaticPerceivedValuePerUnit = 1;
    m_ShownInGlobalDisplay = 0;
    m_HideInZarididorur = 0;
    for (int32_t& flag : m_Flags) {
        flag = 0;
    }
    // Zero would mean the earth shard, so "none" needs a value outside the table.
    m_ShardIndex = -1;
}

// Empties the lists and children but leaves texts, numbers and flags alone, so the lists can be
// filled again without the old entries beneath the new.
void CResourceType::ClearChildLists()
{
    CMapObjectPlacementDef::ClearPlacementLists();
    ReleaseChildren();
    m_TileDesigns.clear();
    m_OnSelectSFX.clear();
    m_CityStorage.clear();
}

// Keeps the text and its hash in step; code that writes m_Type directly has to call this
// afterwards, as Load does. The type flags are not touched until OnEndLoadData.
void CResourceType::SetType(const char* type)
{
    if (type == nullptr) {
        m_Type.clear();
        m_TypeHash = -1;
        return;
    }
    m_Type = type;
    m_TypeHash = HashDefName(type);
}

void CResourceType::SetDisplayName(const char* text)
{
    SetResourceText(m_DisplayName, text);
}

void CResourceType::SetDescription(const char* text)
{
    SetResourceText(m_Description, text);
}

void CResourceType::SetLongDescription(const char* text)
{
    SetResourceText(m_LongDescription, text);
}

void CResourceType::SetAcquiredDescription(const char* text)
{
    SetResourceText(m_AcquiredDescription, text);
}

void CResourceType::SetIcon(const char* text)
{
    SetResourceText(m_Icon, text);
}

void CResourceType::SetTileYieldIcon(const char* text)
{
    SetResourceText(m_TileYieldIcon, text);
}

void CResourceType::SetEnvironmentType(const char* text)
{
    SetResourceText(m_EnvironmentType, text);
}

void CResourceType::SetHarvestType(const char* text)
{
    SetResourceText(m_HarvestType, text);
    // An empty text leaves the mark as it was; Reset is what sets it back to 0.
    if (!m_HarvestType.empty()) {
        m_HasHarvestType = 1;
    }
}

void CResourceType::AddTileDesign(const char* design)
{
    // A null adds an empty entry rather than nothing, so the list grows by one on every call.
    m_TileDesigns.emplace_back(design != nullptr ? design : "");
}

void CResourceType::AddOnSelectSFX(const char* sound)
{
    m_OnSelectSFX.emplace_back(sound != nullptr ? sound : "");
}

// Expects label and value in turn and reads the values by position, without checking the labels:
// "Level 2 Amount 50" gives level 2 and amount 50. A text with too few tokens still adds an entry,
// which keeps the structure's own defaults for what is missing.
void CResourceType::AddCityStorage(const char* text)
{
    std::vector<std::string> tokens;
    SplitDefTokens(text, " \t\r\n,", tokens);
    CityStorageData storage;
    if (tokens.size() >= 2) {
        storage.Level = ParseDefInt(tokens[1].c_str());
    }
    if (tokens.size() >= 4) {
        storage.Amount = ParseDefFloat(tokens[3].c_str());
    }
    m_CityStorage.push_back(storage);
}

// Letter case counts here, so a type written "gold" has the gold flag after OnEndLoadData yet
// fails IsType("Gold").
bool CResourceType::IsType(const char* type) const
{
    return type != nullptr && m_Type == type;
}

// Packs the colour as opaque alpha, red, green and blue from the top byte down: 255, 128, 0 gives
// 0xFFFF8000. Only the low byte of a channel is kept, so 256 counts as 0.
uint32_t CResourceType::GetIconColor() const
{
    return 0xFF000000u | (uint32_t(uint8_t(m_IconColor[0])) << 16) | (uint32_t(uint8_t(m_IconColor[1])) << 8) |
           uint32_t(uint8_t(m_IconColor[2]));
}

// An index of -1 asks for a random design. The result is borrowed from the list and holds only
// until the list or that entry changes.
const char* CResourceType::GetTileDesign(int32_t index) const
{
    // Also keeps the remainder below from dividing by zero.
    if (m_TileDesigns.empty()) {
        return nullptr;
    }
    if (index == -1) {
        // The remainder keeps the pick inside the list: with 3 designs, a draw of 7 gives index 1.
        index = int32_t(uint32_t(platform::CrtRand()) % uint32_t(m_TileDesigns.size()));
    }
    // An index from data or a caller's count may be stale: out of range is
    // answered with null rather than read past the list.
    if (index < 0 || size_t(index) >= m_TileDesigns.size()) {
        return nullptr;
    }
    return m_TileDesigns[size_t(index)].c_str();
}

// Without a medallion list the answer is an empty text, not null; the border image follows the
// same rule.
const char* CResourceType::GetMedallionImage(int32_t environment) const
{
    return m_Medallions != nullptr ? m_Medallions->GetMedallionForEnvironment(environment) : "";
}

const char* CResourceType::GetMedallionBorderImage(int32_t environment) const
{
    return m_Medallions != nullptr ? m_Medallions->GetBorderForEnvironment(environment) : "";
}

// Appends to the caller's vector without clearing it and adds a reference to each modifier, which
// the caller has to release. The modifier type is matched without regard to letter case.
void CResourceType::CollectResourceModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        if (platform::EqualsNoCase(modifier->ModType, "Resource")) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

// Answers 0 for a flag number out of range, and for any flag before OnEndLoadData has run, since
// Reset clears them all.
int32_t CResourceType::HasFlag(int32_t flag) const
{
    if (flag < 0 || flag >= NUM_FLAGS) {
        return 0;
    }
    return m_Flags[flag];
}

// Pointers leave the members before they are released, so nothing that runs during a release can
// reach a dying child through this object. The AI data is held by value and is therefore cleared
// instead of released.
void CResourceType::ReleaseChildren()
{
    CMedallionList* medallions = m_Medallions;
    m_Medallions = nullptr;
    ReleaseOwnedDataDef(medallions);
    m_AIData.Clear();
    std::vector<COrvaneGameModifier*> modifiers;
    modifiers.swap(m_Modifiers);
    for (COrvaneGameModifier* modifier : modifiers) {
        ReleaseOwnedDataDef(modifier);
    }
}

// Works out what one unit is worth in a trade, from the resource type, the receiver and the
// military balance. With no world at all, both players are missing and the receiver counts as a
// computer with no power, so the plain computer rates apply.
int32_t CResourceType::GetDiplomaticValue(int32_t giver, int32_t receiver, CWorld* world) const
{
    if (world == nullptr) {
        world = GetWorld();
    }
    CPlayer* from = world != nullptr ? world->GetPlayer(giver) : nullptr;
    CPlayer* to = world != nullptr ? world->GetPlayer(receiver) : nullptr;
    const bool localReceiver = world != nullptr && receiver == world->LocalPlayerIndex;
    // A computer receiver that is short of gold wants it twice as much.
    if (m_Type == "Gold") {
        if (localReceiver) {
            return 1;
        }
        return to != nullptr && to->GetGold() < 250.0f ? 2 : 1;
    }
    // What the giver already holds plenty of is worth nothing to a local
    // receiver's screen; a computer receiver pays the full rate.
    const auto giverHolds = [&](const char* name, float plenty) {
        // Exactly the limit is not yet plenty, and a missing giver holds nothing.
        return from != nullptr && from->GetResourceAmount(name) > plenty;
    };
    // A type that no branch below names keeps this value and goes straight to the military ratio.
    int32_t value = m_DiplomaticPerceivedValuePerUnit;
    if (m_Type == "RefinedCrystal") {
        value = localReceiver ? (giverHolds("RefinedCrystal", 50.0f) ? 0 : value) : value * 3;
    } else if (m_Type == "DiplomaticCapital") {
        // The giver's stock is not asked about here: a perceived value of 1 becomes 2 for a local
        // receiver and 100 for a computer.
        value *= localReceiver ? 2 : 100;
    } else if (m_Type == "Metal") {
        value = localReceiver ? (giverHolds("Metal", 50.0f) ? 0 : value) : value * 2;
    } else if (m_Type == "Horses" || m_Type == "Wargs") {
        // The factor 5 applies after the stock test. With a perceived value of 2, a local receiver
        // sees 10, or 0 if the giver has more than 50, and a computer sees 20.
        value = localReceiver ? (giverHolds(m_Type.c_str(), 50.0f) ? 0 : value) * 5 : value * 10;
    } else if (m_Type == "Materials") {
        value = localReceiver ? (giverHolds("Materials", 100.0f) ? 0 : value) : value * 5;
    }
    // A receiver stronger than the giver asks a little more.
    const float theirs = float(to != nullptr ? to->GetMilitaryPower(0) : 0u) + 1.0f;
    // The added 1 on both sides keeps the division valid when a player is missing or has no power.
    const float ours = float(from != nullptr ? from->GetMilitaryPower(0) : 0u) + 1.0f;
    // A weaker receiver does not lower the price, and a stronger one raises it by at most a
    // quarter: powers of 199 against 99 give 200 / 100 = 2, cut to 1.25.
    const float ratio = std::clamp(theirs / ours, 1.0f, 1.25f);
    // The fraction is cut off, so small values gain nothing: 3 * 1.25 stays 3, while 4 becomes 5
    // and 10 becomes 12.
    return int32_t(float(value) * ratio);
}
