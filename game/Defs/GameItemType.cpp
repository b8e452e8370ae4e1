/*
 * Holds one item type as data: fields set by tag, child definitions and a binary record. SetField
 * looks a tag up in a table that says how its text is read and where it goes; CreateChild makes a
 * child and AddChild attaches it by type. OnEndLoadData then resolves the art definition by name.
 * Save and Load share one field order, with version tests for the later fields. These methods
 * touch the modifier list only under its own lock and use the other members without one.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIData.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeArtDefList.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "platform/os/AsciiText.h"

#include <string_view>

// How a tag's text is read.
struct CGameItemType::STag
{
    enum EKind
    {
        TEXT,
        INT,
        CAN_BE_EQUIPPED,
        WEAPON_TYPE,
        SLOT_TYPE,
        IS_ACCESSORY,
        RANDOM_UNIT,
        // The row carries no target: SetField writes m_AdditionalTrainingTurns directly, so a
        // second float tag needs a target of its own.
        FLOAT,
        BOOL,
    };
    std::string_view tag;   // a view, so that a look-up compares lengths before letters
    EKind kind;
    // Set in TEXT rows only, null in the others.
    std::string CGameItemType::*text;
    // Set in INT and BOOL rows. Kinds with both pointers null are stored by their own case in
    // SetField.
    int32_t CGameItemType::*number;
    // Key into m_RandomUnitLikelihoods, read for RANDOM_UNIT rows only; 0 elsewhere.
    int32_t randomUnitKind;
};

const CGameItemType::STag* CGameItemType::FindTag(const char* tag)
{
    using T = CGameItemType;
    // Tags match these spellings, letter case aside, so changing one makes SetField refuse data
    // that uses it. A further text or integer field needs a row here, a default in Reset and a
    // place in both Save and Load.
    static const STag TAGS[] = {
        {"DisplayName", STag::TEXT, &T::m_DisplayName, nullptr, 0},
        {"Description", STag::TEXT, &T::m_Description, nullptr, 0},
        {"ArtDef", STag::TEXT, &T::m_ArtDefName, nullptr, 0},
        {"ReqUnit", STag::TEXT, &T::m_ReqUnit, nullptr, 0},
        {"ReqLvl", STag::INT, nullptr, &T::m_ReqLvl, 0},
        {"ReqMoral", STag::INT, nullptr, &T::m_ReqMoral, 0},
        {"Worth", STag::INT, nullptr, &T::m_Worth, 0},
        {"CanBeEquipped", STag::CAN_BE_EQUIPPED, nullptr, nullptr, 0},
        {"WeaponType", STag::WEAPON_TYPE, nullptr, nullptr, 0},
        {"IsQuestItem", STag::INT, nullptr, &T::m_IsQuestItem, 0},
        {"LimitInWorld", STag::INT, nullptr, &T::m_LimitInWorld, 0},
        {"StoreAvab", STag::TEXT, &T::m_StoreAvab, nullptr, 0},
        {"Weight", STag::INT, nullptr, &T::m_Weight, 0},
        {"Type", STag::SLOT_TYPE, nullptr, nullptr, 0},
        {"IsAccessory", STag::IS_ACCESSORY, nullptr, nullptr, 0},
        {"HeroOnly", STag::INT, nullptr, &T::m_HeroOnly, 0},
        {"RandomPeasantUnitLiklihood", STag::RANDOM_UNIT, nullptr, nullptr, RANDOM_UNIT_PEASANT},
        {"RandomMerchantUnitLiklihood", STag::RANDOM_UNIT, nullptr, nullptr, RANDOM_UNIT_MERCHANT},
        {"RandomHeroUnitLiklihood", STag::RANDOM_UNIT, nullptr, nullptr, RANDOM_UNIT_HERO},
        {"Subtype", STag::TEXT, &T::m_Subtype, nullptr, 0},
        {"CustomizationPointCost", STag::INT, nullptr, &T::m_CustomizationPointCost, 0},
        {"IsAvailableForSovereignCustomization", STag::INT, nullptr, &T::m_IsAvailableForSovereignCustomization, 0},
        {"IsAvailableForUnitDesign", STag::INT, nullptr, &T::m_IsAvailableForUnitDesign, 0},
        {"ShopValue", STag::INT, nullptr, &T::m_ShopValue, 0},
        {"ShopAdventureLvlReq", STag::INT, nullptr, &T::m_ShopAdventureLvlReq, 0},
        {"TacticalRange", STag::INT, nullptr, &T::m_TacticalRange, 0},
        {"AdditionalTrainingTurns", STag::FLOAT, nullptr, nullptr, 0},
        {"IsUsable", STag::INT, nullptr, &T::m_IsUsable, 0},
        {"UsableInBattle", STag::INT, nullptr, &T::m_UsableInBattle, 0},
        {"AffectsGlobalResources", STag::INT, nullptr, &T::m_AffectsGlobalResources, 0},
        {"Likelihood", STag::INT, nullptr, &T::m_Likelihood, 0},
        {"HideInZarididorur", STag::BOOL, nullptr, &T::m_HideInZarididorur, 0},
        {"RarityDisplay", STag::TEXT, &T::m_RarityDisplay, nullptr, 0},
        {"CutSceneDataPack", STag::TEXT, &T::m_CutSceneDataPack, nullptr, 0},
    };
    // A string_view must not be built from a null pointer.
    if (tag == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(tag);
    for (const STag& row : TAGS) {
        // The data spells nearly every tag as the table does: an exact
        // compare settles those at memcmp speed, letter by letter only when
        // it fails.
        if (row.tag.size() == wanted.size() && (row.tag == wanted || platform::EqualsNoCase(row.tag, wanted))) {
            return &row;
        }
    }
    return nullptr;
}

CGameItemType::CGameItemType()
{
    // Reset compares and releases m_ArtDef, so that pointer must be initialised before this body
    // runs.
    Reset();
}

CGameItemType::~CGameItemType()
{
    // Drops the references held on the children and the art definition.
    Reset();
}

void CGameItemType::Reset()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_StoreAvab.clear();
    m_ReqUnit.clear();
    m_Subtype.clear();
    m_RarityDisplay.clear();
    m_ArtDefName.clear();
    m_Worth = 0;
    m_Reserved = 0;
    m_Likelihood = 0;
    m_LimitInWorld = 0;
    m_CountInWorld = 0;
    m_ReqLvl = 0;
    m_ReqMoral = 0;
    m_CanBeEquipped = 0;
    m_Weight = 0;
    m_IsAccessory = 0;
    m_HeroOnly = 0;
    m_IsQuestItem = 0;
    m_AdditionalTrainingTurns = 0.0f;
    m_CustomizationPointCost = 0;
    m_ShopValue = 0;
    m_ShopAdventureLvlReq = 0;
    m_UsableInBattle = 0;
    m_AffectsGlobalResources = 0;
    m_HideInZarididorur = 0;
    m_WeaponType = WEAPON_TYPE_NONE;
    // These defaults are not zero: an item whose data omits the tags has range 1, is usable and is
    // available for both sovereign customisation and unit design.
    m_TacticalRange = 1;
    m_IsAvailableForSovereignCustomization = 1;
    m_IsAvailableForUnitDesign = 1;
    m_IsUsable = 1;
    m_SlotTypes.clear();
    m_RandomUnitLikelihoods.clear();
    ReleaseChildren();
    SetArtDef(nullptr);
}

void CGameItemType::ReleaseChildren()
{
    {
        // The lock covers the modifier list alone and is left before the other lists are released.
        CRecursiveLockGuard hold(m_ModifierLock);
        ReleaseDefChildren(m_GameModifiers);
    }
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_ProductionRequirements);
    // The AI data is a member object, so it is emptied in place and not released.
    m_AIData.Clear();
}

void CGameItemType::SetArtDef(CGameItemTypeArtDef* artDef)
{
    if (artDef == m_ArtDef) {
        return;
    }
    // The new reference is taken before the old one is dropped, so the new definition stays alive
    // even if the old one was what kept it.
    if (artDef != nullptr) {
        artDef->AddRef();
    }
    if (m_ArtDef != nullptr) {
        m_ArtDef->Release();
    }
    m_ArtDef = artDef;
}

void CGameItemType::SetCanBeEquipped(int32_t value)
{
    // An accessory cannot be equipped, whichever tag comes first: with the flag set, a value of 1
    // is stored as 0 here, and SetIsAccessory clears a 1 stored earlier.
    m_CanBeEquipped = m_IsAccessory != 0 ? 0 : value;
}

void CGameItemType::SetIsAccessory(int32_t value)
{
    m_IsAccessory = value;
    // Clearing the flag later does not bring the old value back: CanBeEquipped 1, IsAccessory 1,
    // IsAccessory 0 ends with 0.
    if (value != 0) {
        m_CanBeEquipped = 0;
    }
}

void CGameItemType::SetStoreAvab(const char* text)
{
    m_StoreAvab = DefText(text);
}

void CGameItemType::SetReqUnit(const char* text)
{
    m_ReqUnit = DefText(text);
}

CDataDefObject* CGameItemType::FindChild(const char*, const char*)
{
    return nullptr;
}

// Turns the tag into a type ID through the type table and makes the matching object. Modifiers,
// prerequisites and production requirements join no list here; AddChild does that. Null means an
// unknown tag, a type this method does not make, or a child that could not be made.
CDataDefObject* CGameItemType::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    switch (row->typeID) {
    case COrvaneGameModifier::TYPE_ID:
        return NewOwnedDefChild<COrvaneGameModifier>();
    case CPrereqType::TYPE_ID: {
        CPrereqType* prereq = NewOwnedDefChild<CPrereqType>();
        if (prereq != nullptr) {
            prereq->SetInternalName(name, 0);
        }
        return prereq;
    }
    case CProductionRequirementType::TYPE_ID: {
        CProductionRequirementType* requirement = NewOwnedDefChild<CProductionRequirementType>();
        if (requirement != nullptr) {
            requirement->SetInternalName(name, 0);
        }
        return requirement;
    }
    // AI data children belong to the nested object, so it both makes them here and takes them in
    // AddChild.
    case CAIData::TYPE_ID:
        return m_AIData.CreateChild(tag, name);
    default:
        return nullptr;
    }
}

// Sorts the child by its type ID into the matching list. The result is 0 for null or for a type
// the item does not hold.
int CGameItemType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case COrvaneGameModifier::TYPE_ID: {
        CRecursiveLockGuard hold(m_ModifierLock);
        return AdoptDefChild(child, m_GameModifiers);
    }
    case CPrereqType::TYPE_ID:
        return AdoptDefChild(child, m_Prereqs);
    case CProductionRequirementType::TYPE_ID:
        return AdoptDefChild(child, m_ProductionRequirements);
    case CAIData::TYPE_ID:
        return m_AIData.AddChild(child);
    case CGameItemTypeArtDef::TYPE_ID: {
        // The cast confirms the class behind the type ID. SetArtDef adds a reference of its own,
        // so the caller's stays with the caller.
        auto* artDef = dynamic_cast<CGameItemTypeArtDef*>(child);
        if (artDef == nullptr) {
            return 0;
        }
        SetArtDef(artDef);
        return 1;
    }
    default:
        return 0;
    }
}

// Returns 1 once the tag is known, even when its value is then ignored, such as an unknown slot
// name or a negative likelihood; 0 means only that the table has no such tag.
int CGameItemType::SetField(const char* name, const char* value)
{
    const STag* row = FindTag(name);
    if (row == nullptr) {
        return 0;
    }
    // A null value is read like an empty text, so the parsers below get a real string.
    const char* text = value != nullptr ? value : "";
    switch (row->kind) {
    case STag::TEXT:
        this->*(row->text) = text;
        break;
    case STag::INT:
        this->*(row->number) = ParseDefInt(text);
        break;
    case STag::BOOL:
        this->*(row->number) = ParseDefFlag(text);
        break;
    case STag::FLOAT:
        m_AdditionalTrainingTurns = ParseDefFloat(text);
        break;
    case STag::CAN_BE_EQUIPPED:
        SetCanBeEquipped(ParseDefInt(text));
        break;
    case STag::IS_ACCESSORY:
        SetIsAccessory(ParseDefInt(text));
        break;
    case STag::WEAPON_TYPE: {
        const int32_t weaponType = ParseWeaponType(text);
        // A text that names no weapon type still makes the item a one-handed weapon, whereas a
        // missing tag leaves WEAPON_TYPE_NONE from Reset.
        if (weaponType < 0) {
            EchoDebugMessage("WARNING: Reading in a weapon with invalid weapon type %s", text);
            m_WeaponType = WEAPON_TYPE_ONE_HANDED;
        } else {
            m_WeaponType = weaponType;
        }
        break;
    }
    case STag::SLOT_TYPE: {
        const int32_t slot = ParseItemSlotType(text);
        // "Accessory" is accepted where a slot is expected: when it parses as no slot, it sets the
        // flag and so also clears CanBeEquipped. Other unknown names are dropped without a
        // message.
        if (slot >= 0) {
            AddSlotType(slot);
        } else if (platform::EqualsNoCase(text, "Accessory")) {
            SetIsAccessory(1);
        }
        break;
    }
    case STag::RANDOM_UNIT: {
        const int32_t likelihood = ParseDefInt(text);
        // A negative number leaves any earlier value in place, while 0 is stored. A repeated tag
        // overwrites: 5 and then 8 for heroes leaves 8 under RANDOM_UNIT_HERO.
        if (likelihood >= 0) {
            m_RandomUnitLikelihoods[row->randomUnitKind] = likelihood;
        }
        break;
    }
    }
    return 1;
}

int CGameItemType::OnEndLoadData()
{
    // Looked up only while no definition is attached: the plain assignment below would otherwise
    // lose the reference already held. A name that is not found leaves null, and a later call
    // tries again.
    if (!m_ArtDefName.empty() && m_ArtDef == nullptr) {
        // The look-up's reference becomes the item's.
        m_ArtDef = FindGameItemTypeArtDef(m_ArtDefName.c_str());
    }
    m_AIData.OnEndLoadData();
    return 1;
}

int32_t CGameItemType::GetModifierCount() const
{
    // The count is exact only while the lock is held; another thread may change the list right
    // after.
    CRecursiveLockGuard hold(m_ModifierLock);
    return int32_t(m_GameModifiers.size());
}

// The pointer is borrowed, with no reference added, and ends when the item releases its children.
// An index below 0 or past the end gives null.
CProductionRequirementType* CGameItemType::PeekProductionRequirement(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_ProductionRequirements.size()) {
        return nullptr;
    }
    return m_ProductionRequirements[size_t(index)];
}

// Writes the full current layout without version tests, so the order here is the format: a field
// moved, added or removed must change in Load in the same way.
int CGameItemType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The order matches Load, which reads the last two strings only from records new enough to
    // have them. The art definition goes out by name and is found again in OnEndLoadData.
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_StoreAvab, &m_Subtype, &m_ReqUnit,
                                    &m_ArtDefName, &m_RarityDisplay, &m_CutSceneDataPack}) {
        archive->WriteString(*text);
    }
    for (const int32_t* number :
         {&m_Worth, &m_Reserved, &m_ReqLvl, &m_ReqMoral, &m_CustomizationPointCost, &m_Likelihood, &m_CountInWorld,
          &m_LimitInWorld, &m_Weight, &m_ShopValue, &m_ShopAdventureLvlReq, &m_WeaponType, &m_TacticalRange,
          &m_CanBeEquipped, &m_IsAccessory, &m_HeroOnly, &m_IsQuestItem, &m_IsAvailableForSovereignCustomization,
          &m_IsAvailableForUnitDesign, &m_IsUsable, &m_UsableInBattle, &m_HideInZarididorur,
          &m_AffectsGlobalResources}) {
        archive->WriteInt32(*number);
    }
    archive->WriteFloat(m_AdditionalTrainingTurns);
    archive->WriteInt32(int32_t(m_SlotTypes.size()));
    for (int32_t slot : m_SlotTypes) {
        archive->WriteInt32(slot);
    }
    // Each entry is a pair, kind before likelihood; LoadChildren counts on that size and order.
    archive->WriteInt32(int32_t(m_RandomUnitLikelihoods.size()));
    for (const auto& [kind, likelihood] : m_RandomUnitLikelihoods) {
        archive->WriteInt32(kind);
        archive->WriteInt32(likelihood);
    }
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        if (WriteDefChildren(archive, m_GameModifiers) == 0) {
            return 0;
        }
    }
    if (WriteDefChildren(archive, m_Prereqs) == 0 || WriteDefChildren(archive, m_ProductionRequirements) == 0) {
        return 0;
    }
    m_AIData.Save(archive);
    return archive->HasError() ? 0 : 1;
}

// Clears nothing first: slots and children are appended to what is there, so a filled item needs
// Reset before it is loaded again.
int CGameItemType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // A failed base record does not end the method here. The plain fields are still read, but
    // LoadChildren is skipped and the failure is reported below.
    bool whole = CDataDefObject::Load(archive) != 0;
    for (std::string* text : {&m_DisplayName, &m_Description, &m_StoreAvab, &m_Subtype, &m_ReqUnit, &m_ArtDefName}) {
        archive->ReadString(*text);
    }
    // Fields that came later are read only from records that contain them. Reading one from an
    // older record would take the bytes of the next field and shift everything after it. A skipped
    // field keeps its current value, which is the default in a fresh item.
    if (version >= VERSION_RARITY_DISPLAY) {
        archive->ReadString(m_RarityDisplay);
    }
    if (version >= VERSION_CUT_SCENE_DATA_PACK) {
        archive->ReadString(m_CutSceneDataPack);
    }
    for (int32_t* number :
         {&m_Worth, &m_Reserved, &m_ReqLvl, &m_ReqMoral, &m_CustomizationPointCost, &m_Likelihood, &m_CountInWorld,
          &m_LimitInWorld, &m_Weight, &m_ShopValue, &m_ShopAdventureLvlReq, &m_WeaponType, &m_TacticalRange,
          &m_CanBeEquipped, &m_IsAccessory, &m_HeroOnly, &m_IsQuestItem, &m_IsAvailableForSovereignCustomization,
          &m_IsAvailableForUnitDesign, &m_IsUsable, &m_UsableInBattle}) {
        *number = archive->ReadInt32();
    }
    if (version >= VERSION_HIDE_IN_ZARIDIDORUR) {
        m_HideInZarididorur = archive->ReadInt32();
    }
    if (version >= VERSION_AFFECTS_GLOBAL_RESOURCES) {
        m_AffectsGlobalResources = archive->ReadInt32();
    }
    m_AdditionalTrainingTurns = archive->ReadFloat();
    whole = whole && LoadChildren(archive) != 0 && !archive->HasError();
    if (!whole) {
        // Marks the archive as well as returning 0, so that outer loops testing HasError stop too.
        archive->SetError("a game item type record could not be read");
        EchoDebugMessage("ERROR: CGameItemType::Load: the record of '%s' could not be read", GetInternalName());
        return 0;
    }
    return 1;
}

// Reads the lists in the order Save wrote them: slots, likelihoods, modifiers, prerequisites,
// production requirements, AI data. After a failure the children already attached stay with the
// item until ReleaseChildren.
int CGameItemType::LoadChildren(CSaveArchive* archive)
{
    const uint32_t slotCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < slotCount && !archive->HasError(); ++i) {
        m_SlotTypes.push_back(archive->ReadInt32());
    }
    const uint32_t likelihoodCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < likelihoodCount && !archive->HasError(); ++i) {
        // Read in a statement of its own because the kind comes first in the record. Within one
        // assignment the right side is evaluated before the index, which would exchange the two
        // numbers.
        const int32_t kind = archive->ReadInt32();
        m_RandomUnitLikelihoods[kind] = archive->ReadInt32();
    }
    // Stops before any child is made when the counts or numbers above could not be read.
    if (archive->HasError()) {
        return 0;
    }
    bool whole = false;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        whole = AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_GameModifiers,
                                  [] { return NewOwnedDefChild<COrvaneGameModifier>(); });
    }
    // The chain stops at the first list that fails, since the position of the following ones is
    // then unknown.
    whole = whole &&
            AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs, [] { return NewOwnedDefChild<CPrereqType>(); }) &&
            AppendDefChildren(archive, CProductionRequirementType::TYPE_ID, m_ProductionRequirements,
                              [] { return NewOwnedDefChild<CProductionRequirementType>(); });
    // Older records end after the production requirements, so the AI data stays as it is and the
    // load still succeeds.
    if (whole && archive->GetVersion() >= VERSION_AI_DATA) {
        whole = m_AIData.Load(archive) != 0;
    }
    return whole ? 1 : 0;
}
