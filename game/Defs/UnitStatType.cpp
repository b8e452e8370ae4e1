/*
 * Describes one unit stat: its texts, flags, default value, the stats that defend against or
 * resist it, and the groupings it is shown under. XML reaches it through SetField, which turns a
 * tag into a table index and switches on it. Load accepts three record layouts, chosen by the
 * archive's version, while Save writes just the newest. Load gathers the record in a temporary
 * object and copies it over at the end, so a failed read leaves this class's own fields untouched.
 * Grouping codes are indexes into the category name table.
 */
#include "game/Defs/UnitStatType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace
{
// Each value is the index of its name in UNIT_STAT_TAG_NAMES: "Hidden" is found at 8, which is
// UNIT_STAT_TAG_HIDDEN. A new tag must go to the same place in both lists, or the names after it
// would set the wrong fields.
enum EUnitStatTypeTag
{
    UNIT_STAT_TAG_INTERNAL_NAME,
    UNIT_STAT_TAG_DISPLAY_NAME,
    UNIT_STAT_TAG_DISPLAY_NAME_SHORT,
    UNIT_STAT_TAG_DESCRIPTION,
    UNIT_STAT_TAG_ICON,
    UNIT_STAT_TAG_IS_PHYSICAL,
    UNIT_STAT_TAG_IS_ATTACK,
    UNIT_STAT_TAG_IS_DEFENSE,
    UNIT_STAT_TAG_HIDDEN,
    UNIT_STAT_TAG_BASE_SOVEREIGN_ATTRIBUTE,
    UNIT_STAT_TAG_DEFAULT_VALUE,
    UNIT_STAT_TAG_DEFENSE_STAT,
    UNIT_STAT_TAG_RESIST_STAT,
    UNIT_STAT_TAG_GROUPING,
};

// In the order of EUnitStatTypeTag. Views, so that a look-up compares
// lengths before letters and measures no name of the table.
constexpr std::string_view UNIT_STAT_TAG_NAMES[] = {
    "InternalName",
    "DisplayName",
    "DisplayNameShort",
    "Description",
    "Icon",
    "IsPhysicalStat",
    "IsAttackStat",
    "IsDefenseStat",
    "Hidden",
    "BaseSovereignAttribute",
    "DefaultValue",
    "CorrespondingDefenseStat",
    "CorrespondingResistStat",
    "UnitStatGrouping",
};

// In the order of EUnitStatCategory.
constexpr std::string_view UNIT_STAT_CATEGORY_NAMES[] = {
    "AbilityStat",     "CombatStat",           "CalculatedStat",
    "UnitTypeTooltip", "UnitDetailsAttribute", "UnitDetailsCombatStat",
};

// Index into the table, any letter case; -1 when none matches.
template <size_t N>
int FindUnitStatName(const std::string_view (&names)[N], const char* text)
{
    // Building a string_view from null is undefined, so null is answered first. SetField relies on
    // this and does not check its name argument.
    if (text == nullptr) {
        return -1;
    }
    const std::string_view wanted(text);
    for (size_t index = 0; index < N; ++index) {
        const std::string_view name = names[index];
        // The data spells nearly every name as the table does: an exact
        // compare settles those at memcmp speed, letter by letter only when
        // it fails.
        if (name.size() == wanted.size() && (name == wanted || platform::EqualsNoCase(name, wanted))) {
            return int(index);
        }
    }
    return -1;
}

// The archive versions that changed the record.
constexpr int32_t UNIT_STAT_RESIST_VERSION = 15;
// A version 14 record has no resist text and a single grouping before the default value. Versions
// 15 to 37 add the resist text. From 38 on, the single grouping is gone and a counted list follows
// the default value.
constexpr int32_t UNIT_STAT_CATEGORY_LIST_VERSION = 38;
} // namespace

CUnitStatType::CUnitStatType()
{
    Reset();
}

CUnitStatType::~CUnitStatType() = default;

int CUnitStatType::Load(CSaveArchive* archive)
{
    // The base form is read straight into this object, so its fields may have changed even when
    // the rest of the record fails.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // A fresh object holds the defaults, so whatever an older record lacks, such as the resist
    // text, ends up empty rather than keeping its earlier value.
    CUnitStatType read;
    archive->ReadString(read.m_DisplayName);
    archive->ReadString(read.m_DisplayNameShort);
    archive->ReadString(read.m_Description);
    archive->ReadString(read.m_Icon);
    archive->ReadString(read.m_CorrespondingDefenseStat);
    if (version >= UNIT_STAT_RESIST_VERSION) {
        archive->ReadString(read.m_CorrespondingResistStat);
    }
    read.m_IsPhysicalStat = archive->ReadInt32();
    read.m_IsAttackStat = archive->ReadInt32();
    read.m_IsDefenseStat = archive->ReadInt32();
    read.m_Hidden = archive->ReadInt32();
    read.m_BaseSovereignAttribute = archive->ReadInt32();
    if (version < UNIT_STAT_CATEGORY_LIST_VERSION) {
        // The single grouping of an older record becomes a list of one, so the rest of the class
        // handles only lists.
        read.m_Categories.push_back(archive->ReadInt32());
    }
    read.m_DefaultValue = archive->ReadFloat();
    if (version >= UNIT_STAT_CATEGORY_LIST_VERSION) {
        // Each grouping takes four bytes, the size passed to ReadCount. A count over the cap sets
        // the error, which keeps the loop from running at all.
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        if (count > MAX_STORED_CATEGORIES) {
            archive->SetError("CUnitStatType::Load: more stat groupings than a stat can hold");
        }
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            read.m_Categories.push_back(archive->ReadInt32());
        }
    }
    // One check serves all the reads above, and nothing has been copied yet when it fails.
    if (archive->HasError()) {
        return 0;
    }
    // A new field needs a line here as well as a read above; without it the value would be dropped
    // with the temporary object.
    m_DisplayName = std::move(read.m_DisplayName);
    m_DisplayNameShort = std::move(read.m_DisplayNameShort);
    m_Description = std::move(read.m_Description);
    m_Icon = std::move(read.m_Icon);
    m_CorrespondingDefenseStat = std::move(read.m_CorrespondingDefenseStat);
    m_CorrespondingResistStat = std::move(read.m_CorrespondingResistStat);
    m_IsPhysicalStat = read.m_IsPhysicalStat;
    m_IsAttackStat = read.m_IsAttackStat;
    m_IsDefenseStat = read.m_IsDefenseStat;
    m_Hidden = read.m_Hidden;
    m_BaseSovereignAttribute = read.m_BaseSovereignAttribute;
    m_Categories = std::move(read.m_Categories);
    m_DefaultValue = read.m_DefaultValue;
    return 1;
}

int CUnitStatType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The resist text and the grouping list are written whatever the archive's version, so the
    // output matches what Load reads from version 38 on. The default value must stay ahead of the
    // grouping count.
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_DisplayNameShort);
    archive->WriteString(m_Description);
    archive->WriteString(m_Icon);
    archive->WriteString(m_CorrespondingDefenseStat);
    archive->WriteString(m_CorrespondingResistStat);
    archive->WriteInt32(m_IsPhysicalStat);
    archive->WriteInt32(m_IsAttackStat);
    archive->WriteInt32(m_IsDefenseStat);
    archive->WriteInt32(m_Hidden);
    archive->WriteInt32(m_BaseSovereignAttribute);
    archive->WriteFloat(m_DefaultValue);
    archive->WriteInt32(int32_t(m_Categories.size()));
    for (int32_t category : m_Categories) {
        archive->WriteInt32(category);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CUnitStatType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CUnitStatType::AddChild(CDataDefObject*)
{
    // A stat takes no child elements, so any object is refused and no reference is taken.
    return 0;
}

int CUnitStatType::SetField(const char* name, const char* value)
{
    // A null value is treated as empty text, so a text tag without a value clears its field.
    const char* text = value != nullptr ? value : "";
    switch (FindUnitStatName(UNIT_STAT_TAG_NAMES, name)) {
    case UNIT_STAT_TAG_INTERNAL_NAME:
        SetInternalName(text, 0);
        return 1;
    case UNIT_STAT_TAG_DISPLAY_NAME:
        m_DisplayName = text;
        return 1;
    case UNIT_STAT_TAG_DISPLAY_NAME_SHORT:
        m_DisplayNameShort = text;
        return 1;
    case UNIT_STAT_TAG_DESCRIPTION:
        m_Description = text;
        return 1;
    case UNIT_STAT_TAG_ICON:
        m_Icon = text;
        return 1;
    case UNIT_STAT_TAG_IS_PHYSICAL:
        // The flags keep the parsed number as it is and are not reduced to 0 or 1.
        m_IsPhysicalStat = ParseDefInt(text);
        return 1;
    case UNIT_STAT_TAG_IS_ATTACK:
        m_IsAttackStat = ParseDefInt(text);
        return 1;
    case UNIT_STAT_TAG_IS_DEFENSE:
        m_IsDefenseStat = ParseDefInt(text);
        return 1;
    case UNIT_STAT_TAG_HIDDEN:
        m_Hidden = ParseDefInt(text);
        return 1;
    case UNIT_STAT_TAG_BASE_SOVEREIGN_ATTRIBUTE:
        m_BaseSovereignAttribute = ParseDefInt(text);
        return 1;
    case UNIT_STAT_TAG_DEFAULT_VALUE:
        m_DefaultValue = ParseDefFloat(text);
        return 1;
    case UNIT_STAT_TAG_DEFENSE_STAT:
        m_CorrespondingDefenseStat = text;
        return 1;
    case UNIT_STAT_TAG_RESIST_STAT:
        m_CorrespondingResistStat = text;
        return 1;
    case UNIT_STAT_TAG_GROUPING:
        // Unlike the other tags, which overwrite their field, a repeated grouping tag adds to the
        // list. An unknown grouping name adds nothing but still returns 1, because the tag itself
        // was recognised.
        AddCategoryByName(text);
        return 1;
    default:
        return 0;
    }
}

int CUnitStatType::OnEndLoadData()
{
    return 1;
}

HRESULT CUnitStatType::WriteXML(const char*, int)
{
    // Stats are not written back as XML, so the call reports failure whatever the path.
    return E_FAIL;
}

void CUnitStatType::ClearData()
{
    Reset();
}

void CUnitStatType::Reset()
{
    // The constructor calls this too, so these values are also the defaults of a new stat. The
    // internal name belongs to the base class and is not changed here. A field added to the class
    // needs its default set here, or it would keep its old value through ClearData.
    m_DisplayName.clear();
    m_DisplayNameShort.clear();
    m_Description.clear();
    m_CorrespondingDefenseStat.clear();
    m_CorrespondingResistStat.clear();
    m_Icon.clear();
    m_IsPhysicalStat = 0;
    m_IsAttackStat = 0;
    m_IsDefenseStat = 0;
    m_Hidden = 0;
    m_BaseSovereignAttribute = 0;
    m_Categories.clear();
    m_DefaultValue = 0.0f;
}

bool CUnitStatType::HasCategory(int32_t category) const
{
    return std::find(m_Categories.begin(), m_Categories.end(), category) != m_Categories.end();
}

void CUnitStatType::AddCategory(int32_t category)
{
    // Keeps a grouping named twice in the data from being listed twice; the order of first
    // appearance is kept.
    if (!HasCategory(category)) {
        m_Categories.push_back(category);
    }
}

void CUnitStatType::AddCategoryByName(const char* text)
{
    // The index found is the code stored: "CombatStat" gives 1 and "UnitDetailsCombatStat" gives
    // 5. Reordering the table would change the meaning of codes already saved. Null, empty or
    // unknown text gives -1 and leaves the list as it was.
    const int category = FindUnitStatName(UNIT_STAT_CATEGORY_NAMES, text);
    if (category >= 0) {
        AddCategory(category);
    }
}
