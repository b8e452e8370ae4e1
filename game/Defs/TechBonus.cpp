/*
 * Describes what learning a technology gives and applies its game modifiers to a player. The
 * fields come from XML through SetField, CreateChild and AddChild, or from a save stream through
 * Load. The bonus owns one reference on each modifier in m_Modifiers, and Reset gives them back.
 * Load and Save let a derived kind add one more text to the record through GetUnlockedNameField,
 * so a record must be read by the same kind that wrote it.
 */
#include "game/Defs/TechBonus.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FloatCompare.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"

#include <strings.h>

namespace
{
constexpr const char* TECH_BONUS_TEXT_TABLE = "TechBonus";

// Hands the caller the one reference that came with the new object. An object of another class is
// released here, since the null result leaves the caller nothing to release.
COrvaneGameModifier* MakeTechBonusModifier(const char* name)
{
    CDataDefObject* made = CreateUnlistedDataDef(COrvaneGameModifier::TAG, name);
    auto* modifier = dynamic_cast<COrvaneGameModifier*>(made);
    if (modifier == nullptr && made != nullptr) {
        made->Release();
    }
    return modifier;
}
} // namespace

CTechBonus::CTechBonus()
{
    // Bonuses made by the link step never pass the registry's stamping.
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CTechBonus::~CTechBonus()
{
    // In a destructor this runs the version of this class, even for a derived kind, whose own
    // members are already gone. It is needed because m_Modifiers holds plain pointers that release
    // nothing themselves.
    Reset();
}

int CTechBonus::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Comes before any read, so modifiers from an earlier load are released and not mixed with
    // those AppendDefChildren adds.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The order of this list is the stream layout and must stay the same as in Save. A text added
    // to one list alone would shift every field after it.
    for (std::string* text : {&m_Text, &m_DisplayName, &m_Tech, &m_Description, &m_Icon}) {
        archive->ReadString(*text);
    }
    m_TechLevel = archive->ReadFloat();
    m_TechLevelIncrement = archive->ReadFloat();
    m_Infinite = archive->ReadInt32();
    if (archive->HasError() ||
        !AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers,
                           [] { return MakeTechBonusModifier(nullptr); })) {
        Reset();
        return 0;
    }
    // Null for the base kind, whose record ends with the modifiers. Other kinds read their name
    // here, last, just as Save writes it.
    if (std::string* unlocked = GetUnlockedNameField()) {
        archive->ReadString(*unlocked);
    }
    if (archive->HasError()) {
        Reset();
        return 0;
    }
    return 1;
}

int CTechBonus::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_Text, &m_DisplayName, &m_Tech, &m_Description, &m_Icon}) {
        archive->WriteString(*text);
    }
    archive->WriteFloat(m_TechLevel);
    archive->WriteFloat(m_TechLevelIncrement);
    archive->WriteInt32(m_Infinite);
    if (WriteDefChildren(archive, m_Modifiers) == 0) {
        return 0;
    }
    if (std::string* unlocked = GetUnlockedNameField()) {
        archive->WriteString(*unlocked);
    }
    return archive->HasError() ? 0 : 1;
}

int CTechBonus::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != COrvaneGameModifier::TYPE_ID) {
        return 0;
    }
    // The type id is checked first and the cast then confirms the class, so the list never holds a
    // pointer of another type.
    auto* modifier = dynamic_cast<COrvaneGameModifier*>(child);
    if (modifier == nullptr) {
        return 0;
    }
    // The list takes a reference of its own and the caller keeps its own. A child from CreateChild
    // therefore has two after this, and its maker must still release one. Adding the same modifier
    // twice stores it twice, and ApplyTechBonus then applies it twice.
    modifier->AddRef();
    m_Modifiers.push_back(modifier);
    return 1;
}

CDataDefObject* CTechBonus::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || strcasecmp(tag, COrvaneGameModifier::TAG) != 0) {
        return nullptr;
    }
    return MakeTechBonusModifier(name);
}

int CTechBonus::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text, so it clears a text field instead of being refused.
    const char* text = value != nullptr ? value : "";
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
    } else if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
        // The XML has no tag for m_Text, so it follows the display name until SetText changes it.
        m_Text = text;
    } else if (strcasecmp(name, "Tech") == 0) {
        m_Tech = text;
    } else if (strcasecmp(name, "TechLevel") == 0) {
        m_TechLevel = ParseDefFloat(text);
    } else if (strcasecmp(name, "TechLevelIncrement") == 0) {
        m_TechLevelIncrement = ParseDefFloat(text);
    } else if (strcasecmp(name, "Description") == 0) {
        m_Description = text;
    } else if (strcasecmp(name, "Icon") == 0) {
        m_Icon = text;
    } else if (strcasecmp(name, "Infinite") == 0) {
        m_Infinite = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

void CTechBonus::Reset()
{
    m_Text.clear();
    m_DisplayName.clear();
    m_Tech.clear();
    m_Description.clear();
    m_Icon.clear();
    m_TechLevel = 0.0f;
    m_TechLevelIncrement = 0.0f;
    ReleaseDefChildren(m_Modifiers);
}

const char* CTechBonus::GetTypeName() const
{
    return "GenericTechBonus";
}

const char* CTechBonus::GetIcon()
{
    return m_Icon.c_str();
}

void CTechBonus::ApplyTechBonus(CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        // Attach takes over the reference the call returns, so the instance is let go at the end
        // of each pass, also on the early continue.
        instance.Attach(CreateGameModifierInstance(modifier));
        if (!instance) {
            EchoDebugMessage("WARNING: CTechBonus::ApplyTechBonus failed to create a modifier instance for "
                             "modifier %s from tech bonus %s",
                             modifier->GetInternalName(), GetInternalName());
            // One failed instance costs only its own modifier; the rest are still applied.
            continue;
        }
        instance->SetSourceName(GetInternalName());
        instance->SetSourceType(GetTypeID());
        // Formulas of the modifier may read the sovereign's values.
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player->GetSovereign());
        instance->BindUnitValueOwner(sovereign.Get(), "PlayerSovereign");
        // Comes last so that the player receives an instance whose source and sovereign are
        // already set.
        player->AddTemporaryModifier(instance.Get());
    }
}

int CTechBonus::AdvanceTechLevel()
{
    if (FloatsNearlyEqual(m_TechLevelIncrement, 0.0f) != 0) {
        return 0;
    }
    // A level of 2 with a step of 1 becomes 3 and gives 1. With a step of 0 the level stays 2 and
    // the answer is 0, which tells the caller that this bonus does not climb.
    m_TechLevel += m_TechLevelIncrement;
    return 1;
}

COrvaneGameModifier* CTechBonus::PeekModifier(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Modifiers.size()) {
        return nullptr;
    }
    // No reference is added, so the pointer holds only until Reset or Load releases the modifiers.
    return m_Modifiers[size_t(index)];
}

void CTechBonus::TakePrereqLevel(const CPrereqType* prereq)
{
    // Without a prerequisite the technology and level already set are kept.
    if (prereq == nullptr) {
        return;
    }
    m_Tech = prereq->GetAttribute();
    m_TechLevel = prereq->GetValue();
}

// With a table text of "Opens %s" and the name "Granary" the result is "Opens Granary".
std::string CTechBonus::FormatUnlockText(const char* key, const char* name)
{
    // A string-table text is data: it reaches the formatter only checked,
    // and a text that does not take one name falls back to the name alone.
    return FormatCheckedText("tech unlock bonus", GetGameText(TECH_BONUS_TEXT_TABLE, key), "%s",
                             {SFormatArg::Text(name)});
}
