/*
 * Fills, stores and hands out the reward record. Construction, Load and ClearData all start from
 * the defaults set by Reset, after which values come from SetField and AddChild or from the
 * stream. Modifiers are counted references that Reset and the destructor give up, while trophies
 * are plain names. Load and Save must keep the same field order, since the stream carries no field
 * names here.
 */
#include "game/Defs/TreasureDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

namespace
{
constexpr const char* TREASURE_MODIFIER_TAG = "GameModifier";
constexpr int32_t TREASURE_MODIFIER_TYPE_ID = 3;

// The count about to be read stays within the cap; over it the record is
// refused before anything of it is made.
bool IsTreasureCountAllowed(CSaveArchive* archive)
{
    int32_t count = 0;
    // Peek leaves the count in the stream for the list reader that follows. A count of 256 passes
    // and 257 sets the error; a failed peek is not judged here.
    if (archive->Peek(&count, sizeof(count)) != 0 && count > 0 &&
        uint32_t(count) > CTreasureDef::MAX_STORED_ENTRIES) {
        archive->SetError("Treasure: more modifiers or trophies than a treasure can hold");
        return false;
    }
    return true;
}
} // namespace

CTreasureDef::CTreasureDef()
{
    Reset();
}

CTreasureDef::~CTreasureDef()
{
    ReleaseDefChildren(m_Modifiers);
}

int CTreasureDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Both lists are appended to below, so without this a second Load would add to the old
    // entries.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_Title, &m_Description, &m_Image, &m_SFX}) {
        archive->ReadString(*text);
    }
    m_Likelihood = archive->ReadInt32();
    // Evaluated left to right, and the order matters: the first check peeks at the modifier count,
    // and only once the modifiers are consumed does the second see the trophy count.
    if (archive->HasError() || !IsTreasureCountAllowed(archive) ||
        !AppendTaggedDefChildren(archive, TREASURE_MODIFIER_TAG, m_Modifiers) || !IsTreasureCountAllowed(archive)) {
        return 0;
    }
    AppendDefStrings(archive, m_CityTrophies);
    // A version 147 stream has no flag to read, so the 0 from Reset stands.
    if (archive->GetVersion() >= VERSION_DISABLED) {
        m_Disabled = archive->ReadInt32();
    }
    return archive->HasError() ? 0 : 1;
}

int CTreasureDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_Title, &m_Description, &m_Image, &m_SFX}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_Likelihood);
    if (WriteDefChildren(archive, m_Modifiers) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_CityTrophies);
    archive->WriteInt32(m_Disabled);
    return archive->HasError() ? 0 : 1;
}

int CTreasureDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != TREASURE_MODIFIER_TYPE_ID) {
        return 0;
    }
    // The list's own reference; the caller still holds the one it came with.
    child->AddRef();
    m_Modifiers.push_back(child);
    return 1;
}

CDataDefObject* CTreasureDef::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, TREASURE_MODIFIER_TAG)) {
        return nullptr;
    }
    // Only makes the modifier; it joins this treasure when passed to AddChild. The constant
    // replaces the caller's spelling, so "gamemodifier" works too.
    return CreateUnlistedDataDef(TREASURE_MODIFIER_TAG, name);
}

int CTreasureDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string text = DefText(value);
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Title")) {
        m_Title = text;
    } else if (platform::EqualsNoCase(name, "Desc")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "Image")) {
        m_Image = text;
    } else if (platform::EqualsNoCase(name, "SFX")) {
        m_SFX = text;
    } else if (platform::EqualsNoCase(name, "Liklihood")) {
        // Not clamped: a weight of 0 or below is kept and means the weighted choice never picks
        // this treasure.
        m_Likelihood = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "City_Trophy")) {
        // Repeated elements add up, whereas the other tags overwrite their field.
        m_CityTrophies.push_back(text);
    } else {
        return 0;
    }
    return 1;
}

void CTreasureDef::Reset()
{
    m_Disabled = 0;
    m_Title.clear();
    m_Description.clear();
    m_Image = "GoldPouch.png";
    m_SFX = "GoldCoins_3";
    m_Likelihood = 100;
    ReleaseDefChildren(m_Modifiers);
    m_CityTrophies.clear();
}

CDataDefObject* CTreasureDef::GetModifier(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Modifiers.size()) {
        return nullptr;
    }
    m_Modifiers[size_t(index)]->AddRef();
    return m_Modifiers[size_t(index)];
}

const char* CTreasureDef::GetCityTrophy(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_CityTrophies.size()) {
        return "";
    }
    // Borrowed from the stored string, so it must not be kept across a Reset, a Load or another
    // "City_Trophy".
    return m_CityTrophies[size_t(index)].c_str();
}
