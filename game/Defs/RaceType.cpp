/*
 * Fills, copies and stores one race type. Values arrive in two ways: tag by tag from definition
 * text, through SetField and the child calls, or as a binary record through Load, whose field
 * order must match Save. Unit types are kept as plain names and nothing here resolves them, while
 * game modifiers are shared objects with one counted reference for each entry of m_Modifiers. The
 * copy constructor, AddChild, the reset and the destructor keep that count in balance.
 */
#include "game/Defs/RaceType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
constexpr int32_t VERSION_GENERIC_OTHER = 145;
constexpr int32_t VERSION_SAGE = 209;
constexpr uint32_t MAX_STARTING_UNITS = 4096;

// The object is made from its tag, so its class is checked before use. One of another class is
// released here, or its reference would be lost, and the caller gets null. Otherwise the caller
// owns the reference.
COrvaneGameModifier* MakeRaceModifier(const char* name)
{
    CDataDefObject* made = CreateUnlistedDataDef(COrvaneGameModifier::TAG, name);
    auto* modifier = dynamic_cast<COrvaneGameModifier*>(made);
    if (modifier == nullptr && made != nullptr) {
        made->Release();
    }
    return modifier;
}
} // namespace

CRaceType::CRaceType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CRaceType::CRaceType(const CRaceType& source)
    : CDataDefObject(),
      m_DisplayName(source.m_DisplayName),
      m_MaleUnitType(source.m_MaleUnitType),
      m_FemaleUnitType(source.m_FemaleUnitType),
      m_GenericMaleUnitType(source.m_GenericMaleUnitType),
      m_GenericFemaleUnitType(source.m_GenericFemaleUnitType),
      m_GenericOtherUnitType(source.m_GenericOtherUnitType),
      m_TraderUnitType(source.m_TraderUnitType),
      m_SageUnitType(source.m_SageUnitType),
      m_ShopkeeperUnitType(source.m_ShopkeeperUnitType),
      m_RaceClassification(source.m_RaceClassification),
      m_UnitSkinColor(source.m_UnitSkinColor),
      m_UnitHairColor(source.m_UnitHairColor),
      m_UnitScale(source.m_UnitScale),
      m_Modifiers(source.m_Modifiers),
      m_StartingUnitTypes(source.m_StartingUnitTypes)
{
    // The base part is default-constructed, not copied, so the tag, type id and name are set again
    // here.
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
    SetInternalName(source.GetInternalName(), 1);
    // Copying the vector copied only the pointers. Without a reference for each, both race types
    // would release the same one.
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        modifier->AddRef();
    }
}

CRaceType::~CRaceType()
{
    ReleaseDefChildren(m_Modifiers);
}

// The internal name is left alone, so a listed race type can still be found by name after a reset.
void CRaceType::ResetToDefaults()
{
    for (std::string* text : {&m_DisplayName, &m_MaleUnitType, &m_FemaleUnitType, &m_GenericMaleUnitType,
                              &m_GenericFemaleUnitType, &m_GenericOtherUnitType, &m_TraderUnitType, &m_SageUnitType,
                              &m_ShopkeeperUnitType, &m_RaceClassification}) {
        text->clear();
    }
    m_UnitSkinColor = UNSET_COLOR;
    m_UnitHairColor = UNSET_COLOR;
    m_UnitScale = 100.0f;
    ReleaseDefChildren(m_Modifiers);
    m_StartingUnitTypes.clear();
}

void CRaceType::ClearData()
{
    ResetToDefaults();
}

int CRaceType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // An image of version 150, for example, holds the "other" unit type (150 is at least 145) but
    // no sage (150 is below 209), so m_SageUnitType keeps the value it had. Reading a text the
    // record lacks would shift each later field.
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_DisplayName, &m_MaleUnitType, &m_FemaleUnitType, &m_GenericMaleUnitType,
                              &m_GenericFemaleUnitType}) {
        archive->ReadString(*text);
    }
    if (version >= VERSION_GENERIC_OTHER) {
        archive->ReadString(m_GenericOtherUnitType);
    }
    archive->ReadString(m_TraderUnitType);
    if (version >= VERSION_SAGE) {
        archive->ReadString(m_SageUnitType);
    }
    archive->ReadString(m_ShopkeeperUnitType);
    archive->ReadString(m_RaceClassification);
    m_UnitSkinColor = archive->ReadUInt32();
    m_UnitHairColor = archive->ReadUInt32();
    m_UnitScale = archive->ReadFloat();
    if (archive->HasError() ||
        !AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers,
                           [] { return MakeRaceModifier(nullptr); })) {
        return 0;
    }
    m_StartingUnitTypes.clear();
    // An empty text takes four bytes, the smallest entry there can be. A count of 4096 is still
    // accepted; 4097 marks the archive as failed before a single name is read.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    if (count > MAX_STARTING_UNITS) {
        archive->SetError("race type starting units");
        return 0;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        // Names go in as saved, without the duplicate check of AddStartingUnitType.
        m_StartingUnitTypes.push_back(std::move(name));
    }
    return archive->HasError() ? 0 : 1;
}

// All ten texts are written with no version test, so the record has the newest layout. A new field
// must be written here and read at the same place in Load, behind a version test of its own.
int CRaceType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_MaleUnitType, &m_FemaleUnitType, &m_GenericMaleUnitType,
                                    &m_GenericFemaleUnitType, &m_GenericOtherUnitType, &m_TraderUnitType,
                                    &m_SageUnitType, &m_ShopkeeperUnitType, &m_RaceClassification}) {
        archive->WriteString(*text);
    }
    archive->WriteUInt32(m_UnitSkinColor);
    archive->WriteUInt32(m_UnitHairColor);
    archive->WriteFloat(m_UnitScale);
    if (WriteDefChildren(archive, m_Modifiers) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_StartingUnitTypes);
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CRaceType::FindChild(const char*, const char*)
{
    return nullptr;
}

// The race type takes its own reference, so the caller still has to release the one it holds. A
// child of another type id is ignored.
int CRaceType::AddChild(CDataDefObject* child)
{
    if (child != nullptr && child->GetTypeID() == COrvaneGameModifier::TYPE_ID) {
        if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(child)) {
            modifier->AddRef();
            m_Modifiers.push_back(modifier);
        }
    }
    return 0;
}

// Only makes the modifier; it enters m_Modifiers when it is passed to AddChild. The caller owns
// the returned reference.
CDataDefObject* CRaceType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, COrvaneGameModifier::TAG)) {
        return nullptr;
    }
    return MakeRaceModifier(name);
}

// Tags match in any case. Plain texts go through a table of member pointers:
// "genericunittype_male" matches the fourth entry and sets m_GenericMaleUnitType. A null value
// counts as an empty text and so clears such a field.
int CRaceType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    struct STextTag
    {
        const char* tag;
        std::string CRaceType::*field;
    };
    static const STextTag TEXT_TAGS[] = {
        {"DisplayName", &CRaceType::m_DisplayName},
        {"MaleUnitType", &CRaceType::m_MaleUnitType},
        {"FemaleUnitType", &CRaceType::m_FemaleUnitType},
        {"GenericUnitType_Male", &CRaceType::m_GenericMaleUnitType},
        {"GenericUnitType_Female", &CRaceType::m_GenericFemaleUnitType},
        {"GenericUnitType_Other", &CRaceType::m_GenericOtherUnitType},
        {"TraderUnitType", &CRaceType::m_TraderUnitType},
        {"SageUnitType", &CRaceType::m_SageUnitType},
        {"ShopkeeperUnitType", &CRaceType::m_ShopkeeperUnitType},
        {"RaceClassification", &CRaceType::m_RaceClassification},
    };
    for (const STextTag& entry : TEXT_TAGS) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            this->*entry.field = text;
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        // Only a race type without a name takes one.
        if (!HasInternalName()) {
            SetInternalName(text, 0);
        }
    } else if (platform::EqualsNoCase(name, "UnitSkinColor")) {
        m_UnitSkinColor = ParseFactionColorText(text);
    } else if (platform::EqualsNoCase(name, "UnitHairColor")) {
        m_UnitHairColor = ParseFactionColorText(text);
    } else if (platform::EqualsNoCase(name, "UnitScale")) {
        m_UnitScale = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "StartingUnitType") ||
               platform::EqualsNoCase(name, "UnlockableUnitType")) {
        // Both tags feed the same list, which grows with each new name instead of being replaced;
        // a name given under both is kept once.
        AddStartingUnitType(text);
    } else {
        return 0;
    }
    return 1;
}

int CRaceType::OnEndLoadData()
{
    return 1;
}

void CRaceType::AddStartingUnitType(const char* name)
{
    if (name != nullptr && !HasStartingUnitType(name)) {
        m_StartingUnitTypes.emplace_back(name);
    }
}

bool CRaceType::HasStartingUnitType(const char* name) const
{
    return name != nullptr &&
           std::find(m_StartingUnitTypes.begin(), m_StartingUnitTypes.end(), name) != m_StartingUnitTypes.end();
}

const char* CRaceType::GetStartingUnitType(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_StartingUnitTypes.size()) {
        return nullptr;
    }
    // The pointer belongs to the stored string and goes bad once the list changes or the race type
    // is destroyed.
    return m_StartingUnitTypes[size_t(index)].c_str();
}
