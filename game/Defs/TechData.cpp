/*
 * Fills, stores and answers questions about one technology. Data comes in either as a binary
 * record through Load or tag by tag through SetField, CreateChild and AddChild, after which
 * OnEndLoadData puts the object in order. Load and Save walk the same fields in the same order, so
 * a change to one needs the matching change in the other. The child lists hold counted references,
 * which both Load and the destructor give back by way of Reset. Bonuses stay out of the record
 * because the link step rebuilds them from the prerequisites.
 */
#include "game/Defs/TechData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIData.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"

#include <strings.h>

#include <algorithm>
#include <new>

namespace
{
// Makes the object by tag and checks its real class with dynamic_cast. An object of another class
// is released here, since the caller gets only the null and could not release it. On success the
// reference that came with the object passes to the caller.
template <class T>
T* MakeTechDataChild(const char* tag)
{
    CDataDefObject* made = CreateUnlistedDataDef(tag, nullptr);
    T* child = dynamic_cast<T*>(made);
    if (child == nullptr && made != nullptr) {
        made->Release();
    }
    return child;
}

// Lower levels first; a null entry never sorts before another.
bool CompareTechBonusLevels(const CTechBonus* a, const CTechBonus* b)
{
    // Without this test the level comparison below would dereference null.
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a->GetTechLevel() < b->GetTechLevel();
}
} // namespace

CTechData::~CTechData()
{
    // The lists are vectors of plain pointers, whose own destructors would leave the references
    // held.
    Reset();
}

int CTechData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_DisplayName, &m_Description, &m_LongDescription, &m_Image, &m_Category}) {
        archive->ReadString(*text);
    }
    // A version 203 record goes straight from Category to Color. Reading the advice there would
    // consume the bytes of the colour and shift the rest of the record.
    if (archive->GetVersion() >= VERSION_ADVICE_TEXT) {
        archive->ReadString(m_AdviceText);
    }
    m_Color = archive->ReadUInt32();
    m_HotColor = archive->ReadUInt32();
    // This is the order of the stream, which differs from the order of the members in the class.
    // Save repeats it.
    for (int32_t* number : {&m_AppearanceChance, &m_Rarity, &m_Cost, &m_Infinite, &m_IsUnique}) {
        *number = archive->ReadInt32();
    }
    // The chain stops at the first failure, so no child count is taken from a stream that already
    // reports an error. The operands also stand in the order of the blocks in the record:
    // prerequisites, modifiers, AI hints.
    const bool whole =
        !archive->HasError() &&
        AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs,
                          [] { return MakeTechDataChild<CPrereqType>(CPrereqType::TAG); }) &&
        AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers,
                          [] { return MakeTechDataChild<COrvaneGameModifier>(COrvaneGameModifier::TAG); }) &&
        m_AIData.Load(archive) != 0 && !archive->HasError();
    // Children appended before the failure are released by Reset. Numbers already read stay,
    // because Reset does not touch them.
    if (!whole) {
        EchoDebugMessage("ERROR: CTechData::Load: the record of '%s' could not be read", GetInternalName());
        Reset();
        return 0;
    }
    return 1;
}

int CTechData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_LongDescription, &m_Image, &m_Category}) {
        archive->WriteString(*text);
    }
    // An older stream's reader does not look for the advice.
    if (archive->GetVersion() >= VERSION_ADVICE_TEXT) {
        archive->WriteString(m_AdviceText);
    }
    archive->WriteUInt32(m_Color);
    archive->WriteUInt32(m_HotColor);
    for (int32_t number : {m_AppearanceChance, m_Rarity, m_Cost, m_Infinite, m_IsUnique}) {
        archive->WriteInt32(number);
    }
    // A 0 from here or from the last line can leave part of a record in the archive, so the caller
    // has to discard the output.
    if (WriteDefChildren(archive, m_Prereqs) == 0 || WriteDefChildren(archive, m_Modifiers) == 0 ||
        m_AIData.Save(archive) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CTechData::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // The type id picks the list. Bonuses and AI hints do not go through AdoptDefChild like the
    // other two: a bonus is cast here, and the hint list takes its own children.
    switch (child->GetTypeID()) {
    case COrvaneGameModifier::TYPE_ID:
        return AdoptDefChild(child, m_Modifiers);
    case CPrereqType::TYPE_ID:
        return AdoptDefChild(child, m_Prereqs);
    case CTechBonus::TYPE_ID: {
        auto* bonus = dynamic_cast<CTechBonus*>(child);
        if (bonus == nullptr) {
            return 0;
        }
        // AddTechBonus takes its own reference, so the one the caller holds is still the caller's
        // to release.
        AddTechBonus(bonus);
        return 1;
    }
    case CAIData::TYPE_ID:
        return m_AIData.AddChild(child);
    default:
        return 0;
    }
}

// Making a prerequisite, modifier or bonus does not attach it to this technology; that takes a
// later AddChild. The tag is first turned into a type id, so the cases match those of AddChild.
CDataDefObject* CTechData::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    switch (row->typeID) {
    case COrvaneGameModifier::TYPE_ID: {
        COrvaneGameModifier* modifier = MakeTechDataChild<COrvaneGameModifier>(COrvaneGameModifier::TAG);
        if (modifier != nullptr) {
            // MakeTechDataChild creates its object with a null name, so the name is given
            // afterwards.
            modifier->SetInternalName(name, 0);
        }
        return modifier;
    }
    case CPrereqType::TYPE_ID:
        return MakeTechDataChild<CPrereqType>(CPrereqType::TAG);
    case CTechBonus::TYPE_ID: {
        CTechBonus* bonus = new (std::nothrow) CTechBonus();
        if (bonus == nullptr) {
            return nullptr;
        }
        // This is the caller's reference; the bonus is made with plain new and not through
        // MakeTechDataChild.
        bonus->AddRef();
        bonus->SetInternalName(name, 0);
        // The name is taken as it stands now, so this technology has to be named before its bonus
        // children are created.
        bonus->SetTech(GetInternalName());
        return bonus;
    }
    case CAIData::TYPE_ID:
        return m_AIData.CreateChild(tag, name);
    default:
        return nullptr;
    }
}

// Looks the tag up in two tables of member pointers, then tries the colours. A new text or integer
// field needs just a row here, but also its place in Load, Save and, for a text, Reset.
int CTechData::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value is treated as an empty text, so the parsers and the string assignments below
    // get a real pointer.
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        std::string CTechData::*field;
    };
    static constexpr STextField TEXT_FIELDS[] = {
        {"DisplayName", &CTechData::m_DisplayName},         {"Description", &CTechData::m_Description},
        {"LongDescription", &CTechData::m_LongDescription}, {"Image", &CTechData::m_Image},
        {"AdviceText", &CTechData::m_AdviceText},           {"Category", &CTechData::m_Category},
    };
    struct SIntField
    {
        const char* tag;
        int32_t CTechData::*field;
    };
    static constexpr SIntField INT_FIELDS[] = {
        {"Rarity", &CTechData::m_Rarity},
        {"Infinite", &CTechData::m_Infinite},
        {"IsUnique", &CTechData::m_IsUnique},
        {"AppearanceChance", &CTechData::m_AppearanceChance},
        {"Cost", &CTechData::m_Cost},
    };
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
        return 1;
    }
    for (const STextField& entry : TEXT_FIELDS) {
        if (strcasecmp(name, entry.tag) == 0) {
            this->*entry.field = text;
            return 1;
        }
    }
    for (const SIntField& entry : INT_FIELDS) {
        if (strcasecmp(name, entry.tag) == 0) {
            this->*entry.field = ParseDefInt(text);
            return 1;
        }
    }
    if (strcasecmp(name, "Color") == 0) {
        m_Color = ParseTechColor(text);
        return 1;
    }
    if (strcasecmp(name, "HotColor") == 0) {
        m_HotColor = ParseTechColor(text);
        return 1;
    }
    return 0;
}

int CTechData::OnEndLoadData()
{
    // Levels 3, 1, 2 become 1, 2, 3. std::sort does not keep the order of bonuses with equal
    // levels. Bonuses added later by the link step are appended without another sort.
    std::sort(m_Bonuses.begin(), m_Bonuses.end(), &CompareTechBonusLevels);
    m_AIData.OnEndLoadData();
    return 1;
}

// The internal name stays, as do the numbers, so a second reading that omits Cost keeps the Cost
// of the first. Load overwrites the five stored numbers anyway.
void CTechData::Reset()
{
    for (std::string* text : {&m_DisplayName, &m_Description, &m_LongDescription, &m_Image, &m_AdviceText,
                              &m_Category}) {
        text->clear();
    }
    m_Color = DEFAULT_COLOR;
    m_HotColor = DEFAULT_COLOR;
    ReleaseChildLists();
}

void CTechData::ReleaseChildLists()
{
    ReleaseDefChildren(m_Bonuses);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_Modifiers);
    m_AIData.Clear();
}

CPrereqType* CTechData::GetPrereq(int32_t index) const
{
    // With three prerequisites, indexes 0 to 2 give an entry, while 3 and -1 give null.
    if (index < 0 || size_t(index) >= m_Prereqs.size()) {
        return nullptr;
    }
    return m_Prereqs[size_t(index)];
}

// Entries are added behind whatever the vector already holds. No reference is taken, unlike in
// GetModifiers, so the caller must not release them, and they are good only until this technology
// is reset.
void CTechData::GetTechPrereqs(std::vector<CPrereqType*>& out) const
{
    for (CPrereqType* prereq : m_Prereqs) {
        if (prereq != nullptr && prereq->GetKind() == CPrereqType::KIND_TECH) {
            out.push_back(prereq);
        }
    }
}

void CTechData::GetModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        modifier->AddRef();
        out.push_back(modifier);
    }
}

int CTechData::GetTechBonuses(std::vector<CTechBonus*>& out) const
{
    for (CTechBonus* bonus : m_Bonuses) {
        bonus->AddRef();
        out.push_back(bonus);
    }
    return 1;
}

// The pointer lasts only as long as the list keeps the bonus; ClearTechBonuses, which the link
// step calls, ends that.
CTechBonus* CTechData::PeekTechBonus(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Bonuses.size()) {
        return nullptr;
    }
    return m_Bonuses[size_t(index)];
}

// Duplicates are not filtered: the same bonus added twice is listed twice, with two references.
void CTechData::AddTechBonus(CTechBonus* bonus)
{
    if (bonus == nullptr) {
        return;
    }
    bonus->AddRef();
    m_Bonuses.push_back(bonus);
}

void CTechData::ClearTechBonuses()
{
    ReleaseDefChildren(m_Bonuses);
}

int CTechData::HasTechPrereq(const char* name) const
{
    if (name == nullptr) {
        return 0;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        // The kind is tested as well as the text, so a prerequisite of another kind with the same
        // attribute does not count.
        if (prereq != nullptr && prereq->GetKind() == CPrereqType::KIND_TECH &&
            strcasecmp(prereq->GetAttribute().c_str(), name) == 0) {
            return 1;
        }
    }
    return 0;
}

// The search stops at the first match; an empty list gives 0.
int CTechData::HasItemUnlockBonus() const
{
    return std::any_of(m_Bonuses.begin(), m_Bonuses.end(),
                       [](CTechBonus* bonus) { return bonus != nullptr && bonus->IsItemUnlock() != 0; })
               ? 1
               : 0;
}

float CTechData::GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const
{
    return m_AIData.GetHintValue(personality, atWar, earlyBuildUp);
}

int CTechData::HasAITrait(const char* personality, const char* trait) const
{
    if (personality == nullptr || trait == nullptr) {
        return 0;
    }
    // A personality without a hint gives 0, the same answer as a hint that lacks the trait.
    const CAIData* hint = m_AIData.FindHint(personality);
    return hint != nullptr && hint->HasTrait(trait) ? 1 : 0;
}

int32_t CTechData::GetAITradeToGetValue(const char* personality) const
{
    return m_AIData.GetTradeToGetValue(personality);
}

int32_t CTechData::GetAITradeOutValue(const char* personality) const
{
    return m_AIData.GetTradeOutValue(personality);
}

void CTechData::GetAIPrefTypes(const char* personality, std::vector<int32_t>& out) const
{
    m_AIData.GetPrefTypes(out, personality);
}

uint32_t ParseTechColor(const char* text)
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(text, red, green, blue);
    // Masking keeps each component within its own byte, so the sums cannot carry into a neighbour.
    // "255, 128, 0" gives 0xFFFF8000, and a red of 300 becomes 44. A text with no numbers gives
    // 0xFF000000, which is black and not the white default.
    return 0xFF000000u + (uint32_t(red) & 0xFFu) * 0x10000u + (uint32_t(green) & 0xFFu) * 0x100u +
           (uint32_t(blue) & 0xFFu);
}
