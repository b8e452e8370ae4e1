/*
 * Builds a bonus and its options either from an archive through Load or piece by piece through
 * SetField and AddChild, after which OnEndLoadData puts the options in cost order. The option list
 * owns one reference to each entry, and the look-ups add another for their caller. Each path that
 * changes the list or its order calls NoteAbilityBonusOptionsChanged, and new code that touches
 * the list has to do the same.
 */
#include "game/Defs/AbilityBonus.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefChildList.h"

#include <strings.h>

#include <algorithm>
#include <new>

namespace
{
// The position of a name is its kind code, so the order must follow EKind: "City_Level" stands at
// 4, as KIND_CITY_LEVEL does. A new kind needs its name here, or the table ends in a null that
// ParseAbilityBonusType would compare. Archives store the bare codes, so inserting a kind in the
// middle changes what saved data means.
constexpr const char* ABILITY_BONUS_KIND_NAMES[CAbilityBonus::NUM_KINDS] = {
    "Player", "Champion_History", "Champion_Talent", "Champion_Spellbook", "City_Level",
    "Unit_Special_Ability", "Unit_Level", "Unit_Design", "City_Trophy", "Unit_Spell_Rank", "Unit_Injury",
};

CAbilityBonusOption* MakeAbilityBonusOption()
{
    CAbilityBonusOption* option = new (std::nothrow) CAbilityBonusOption();
    if (option != nullptr) {
        option->AddRef();
    }
    return option;
}

// Strictly less, so options of equal cost count as equivalent and the stable sort can keep their
// order.
bool CompareAbilityBonusOptionsByCost(const CAbilityBonusOption* a, const CAbilityBonusOption* b)
{
    return a->GetCost() < b->GetCost();
}
} // namespace

CAbilityBonus::~CAbilityBonus()
{
    Clear();
}

int CAbilityBonus::Load(CSaveArchive* archive)
{
    // A failed base read returns before Clear, so the codes and options held until then stay.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    Clear();
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_SpellbookType);
    const uint32_t kindCount = archive->ReadCount(sizeof(int32_t));
    // The error test on each turn ends the loop when the stream runs short, instead of going on to
    // the full count.
    for (uint32_t i = 0; i < kindCount && !archive->HasError(); ++i) {
        m_AbilityBonusTypes.push_back(archive->ReadInt32());
    }
    const bool whole = AppendDefChildren(archive, CAbilityBonusOption::TYPE_ID, m_Options, &MakeAbilityBonusOption);
    // Noted even when the read failed, since some options may already have joined the list.
    NoteAbilityBonusOptionsChanged();
    return whole && !archive->HasError() ? 1 : 0;
}

int CAbilityBonus::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The order of the writes must stay that of the reads in Load, as the fields carry no tags.
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_SpellbookType);
    archive->WriteInt32(int32_t(m_AbilityBonusTypes.size()));
    for (int32_t kind : m_AbilityBonusTypes) {
        archive->WriteInt32(kind);
    }
    return WriteDefChildren(archive, m_Options);
}

CDataDefObject* CAbilityBonus::FindChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (name == nullptr || name[0] == '\0' || row == nullptr || row->typeID != CAbilityBonusOption::TYPE_ID) {
        return nullptr;
    }
    return FindOption(name);
}

int CAbilityBonus::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CAbilityBonusOption::TYPE_ID) {
        return 0;
    }
    // The type id alone does not prove the class, so the cast is tested as well before the option
    // is used.
    auto* option = dynamic_cast<CAbilityBonusOption*>(child);
    if (option == nullptr) {
        return 0;
    }
    auto same = std::find_if(m_Options.begin(), m_Options.end(), [option](const CAbilityBonusOption* held) {
        return strcasecmp(held->GetInternalName(), option->GetInternalName()) == 0;
    });
    // A second element of an option's name is read into the option found
    // for it, which is offered back here.
    if (same != m_Options.end() && *same == option) {
        option->SetAbilityBonusName(GetInternalName());
        return 1;
    }
    option->AddRef();
    if (same != m_Options.end()) {
        // The new option already has its reference and takes the slot before the old one is
        // released, so the list never points at a released option.
        CAbilityBonusOption* replaced = *same;
        *same = option;
        NoteAbilityBonusOptionsChanged();
        ReleaseOwnedDataDef(replaced);
    } else {
        m_Options.push_back(option);
        NoteAbilityBonusOptionsChanged();
    }
    option->SetAbilityBonusName(GetInternalName());
    return 1;
}

int CAbilityBonus::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
        return 1;
    }
    if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
        return 1;
    }
    if (strcasecmp(name, "SpellbookType") == 0) {
        m_SpellbookType = text;
        return 1;
    }
    // Each tag adds one code, so a bonus can serve several kinds; a repeated kind is stored twice,
    // which HasAbilityBonusType does not notice.
    if (strcasecmp(name, "AbilityBonusType") == 0) {
        const int32_t kind = ParseAbilityBonusType(text);
        if (kind >= 0) {
            m_AbilityBonusTypes.push_back(kind);
        }
    }
    return 0;
}

int CAbilityBonus::OnEndLoadData()
{
    for (CAbilityBonusOption* option : m_Options) {
        option->OnEndLoadData();
    }
    // Stable: a reload from the image gives the order the XML gave.
    if (!std::is_sorted(m_Options.begin(), m_Options.end(), &CompareAbilityBonusOptionsByCost)) {
        std::stable_sort(m_Options.begin(), m_Options.end(), &CompareAbilityBonusOptionsByCost);
        NoteAbilityBonusOptionsChanged();
    }
    return 1;
}

void CAbilityBonus::ClearData()
{
    Clear();
}

void CAbilityBonus::Clear()
{
    m_DisplayName.clear();
    m_SpellbookType.clear();
    m_AbilityBonusTypes.clear();
    // The change is noted while the options are still held, and not at all for an empty list. The
    // internal name is not touched.
    if (!m_Options.empty()) {
        NoteAbilityBonusOptionsChanged();
        ReleaseDefChildren(m_Options);
    }
}

CAbilityBonusOption* CAbilityBonus::GetOption(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Options.size() || m_Options[size_t(index)] == nullptr) {
        return nullptr;
    }
    m_Options[size_t(index)]->AddRef();
    return m_Options[size_t(index)];
}

CAbilityBonusOption* CAbilityBonus::FindOption(const char* name) const
{
    if (m_Options.empty() || name == nullptr) {
        return nullptr;
    }
    // The timer covers only the hashing of the name, not the search through the options.
    StartNameHashTimer();
    CountNameHashLookup();
    const int32_t hash = HashDefName(name);
    StopNameHashTimer();
    return FindOptionByHash(hash);
}

CAbilityBonusOption* CAbilityBonus::FindOptionByHash(int32_t nameHash) const
{
    // Only hashes are compared, not the texts, and the first match in list order wins.
    for (CAbilityBonusOption* option : m_Options) {
        if (option->GetNameHash() == nameHash) {
            option->AddRef();
            return option;
        }
    }
    return nullptr;
}

int32_t CAbilityBonus::HasAbilityBonusType(int32_t kind) const
{
    return std::find(m_AbilityBonusTypes.begin(), m_AbilityBonusTypes.end(), kind) != m_AbilityBonusTypes.end()
               ? 1
               : 0;
}

int32_t ParseAbilityBonusType(const char* text)
{
    if (text == nullptr) {
        return -1;
    }
    // The whole text has to match: "city_level" gives 4, while "City" gives -1.
    for (int32_t kind = 0; kind < CAbilityBonus::NUM_KINDS; ++kind) {
        if (strcasecmp(ABILITY_BONUS_KIND_NAMES[kind], text) == 0) {
            return kind;
        }
    }
    return -1;
}
