/*
 * Keeps two parallel sets of pictures, medallions and borders, with one slot for each tag, and
 * picks one by slot or by environment code. Each slot carries a flag telling whether it is set,
 * and look-ups fall back to the default slot when the wanted one is not. Reset gives the starting
 * state that both loading from an archive and filling by SetField build on: no medallion set,
 * every border set to the default one. Save and ReadSlots must agree on the record layout,
 * medallions first and then borders.
 */
#include "game/Defs/MedallionList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "platform/os/AsciiText.h"

#include <cstring>

namespace
{
// The position is the slot number. PickForEnvironment uses 2, 3 and 4 directly and the saved
// records store slots by position, so reordering the tags would change the meaning of both.
constexpr const char* MEDALLION_SLOT_TAGS[CMedallionList::SLOT_COUNT] = {
    "All", "Default", "Grassland", "Evil", "Barren", "Desert", "Swamp", "Arctic",
};
constexpr const char* MEDALLION_BORDER_PREFIX = "Border_";

// The slot of a medallion tag (without the border prefix), -1 when none.
int32_t FindMedallionSlot(std::string_view tag)
{
    for (int32_t slot = 0; slot < CMedallionList::SLOT_COUNT; ++slot) {
        if (platform::EqualsNoCase(tag, MEDALLION_SLOT_TAGS[slot])) {
            return slot;
        }
    }
    return -1;
}
} // namespace

CMedallionList::CMedallionList()
{
    Reset();
}

CMedallionList::~CMedallionList() = default;

// Reads one counted list of slots. A record with fewer than SLOT_COUNT slots leaves the rest as
// Reset made them; one with more is still read to its end, so that the list after it starts at the
// right place. Returns 0 once the archive reports an error.
int CMedallionList::ReadSlots(CSaveArchive* archive, SSlot* slots, const char* what, const char* name)
{
    // A slot takes at least its flag word.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    if (count > uint32_t(SLOT_COUNT)) {
        EchoDebugMessage("WARNING: CMedallionList %s: %u %s slots in the record, those beyond %d skipped", name,
                         count, what, int(SLOT_COUNT));
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t set = archive->ReadInt32();
        if (i >= uint32_t(SLOT_COUNT)) {
            // The text has to be consumed even though it is dropped, or the next flag word would
            // be read from the middle of it.
            std::string_view skipped;
            if (set != 0) {
                archive->ReadStringView(skipped);
            }
            continue;
        }
        // An unset slot keeps its reset picture, which it no longer shows.
        // A set one reads into the reset picture's storage: a copy of its
        // own cost an allocation per slot of every unit type. A short read
        // fails the whole record, so a half-read picture is never used.
        slots[i].set = set;
        if (set != 0) {
            slots[i].fixed = nullptr;
            archive->ReadString(slots[i].picture);
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CMedallionList::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Comes after the null check, so a null archive leaves the list as it was. A later failure
    // does not restore the old contents: the slots may then be partly filled.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    if (ReadSlots(archive, m_Medallions, "medallion", GetInternalName()) == 0 ||
        ReadSlots(archive, m_Borders, "border", GetInternalName()) == 0) {
        return 0;
    }
    return 1;
}

int CMedallionList::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The order and layout ReadSlots expects: a count, then for each slot its flag and, only when
    // that is not 0, the picture. A border still at its default is set, so its text is written as
    // well.
    for (const SSlot* slots : {m_Medallions, m_Borders}) {
        archive->WriteInt32(SLOT_COUNT);
        for (int32_t i = 0; i < SLOT_COUNT; ++i) {
            archive->WriteInt32(slots[i].set);
            if (slots[i].set != 0) {
                archive->WriteString(slots[i].GetPicture());
            }
        }
    }
    return 1;
}

CDataDefObject* CMedallionList::FindChild(const char*, const char*)
{
    return nullptr;
}

int CMedallionList::AddChild(CDataDefObject*)
{
    return 0;
}

int CMedallionList::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
        return 1;
    }
    const std::string_view tag(name);
    const std::string_view prefix(MEDALLION_BORDER_PREFIX);
    // The prefix is tested first and must be followed by something: "Border_Evil" loses 7
    // characters and sets border 3, while a bare "Border_" falls through to the medallion tags,
    // matches none and returns 0.
    if (tag.size() > prefix.size() && platform::EqualsNoCase(tag.substr(0, prefix.size()), prefix)) {
        const int32_t slot = FindMedallionSlot(tag.substr(prefix.size()));
        if (slot < 0) {
            return 0;
        }
        SetBorder(slot, value);
        return 1;
    }
    const int32_t slot = FindMedallionSlot(tag);
    if (slot < 0) {
        return 0;
    }
    // A null or empty value still counts as handled and returns 1; it clears the slot.
    SetMedallion(slot, value);
    return 1;
}

HRESULT CMedallionList::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CMedallionList::ClearData()
{
    Reset();
}

// Touches only the slots, so the internal name survives ClearData.
void CMedallionList::Reset()
{
    for (int32_t i = 0; i < SLOT_COUNT; ++i) {
        m_Medallions[i].SetText({});
        m_Medallions[i].set = 0;
        m_Borders[i].picture.clear();
        // Points at the shared constant instead of filling picture, so a reset copies no text for
        // the borders.
        m_Borders[i].fixed = DEFAULT_BORDER;
        m_Borders[i].set = 1;
    }
}

// A null or empty picture unsets the slot, after which GetMedallion answers with the default slot.
// A slot out of range is ignored.
void CMedallionList::SetMedallion(int32_t slot, const char* picture)
{
    if (slot < 0 || slot >= SLOT_COUNT) {
        return;
    }
    m_Medallions[slot].SetText(picture != nullptr ? picture : "");
    m_Medallions[slot].set = m_Medallions[slot].picture.empty() ? 0 : 1;
}

// Works as SetMedallion does. An empty picture therefore also takes away the default border that
// Reset gave this slot.
void CMedallionList::SetBorder(int32_t slot, const char* picture)
{
    if (slot < 0 || slot >= SLOT_COUNT) {
        return;
    }
    m_Borders[slot].SetText(picture != nullptr ? picture : "");
    m_Borders[slot].set = m_Borders[slot].picture.empty() ? 0 : 1;
}

const char* CMedallionList::GetMedallion(int32_t slot) const
{
    if (slot >= 0 && slot < SLOT_COUNT && m_Medallions[slot].set != 0) {
        return m_Medallions[slot].GetPicture();
    }
    // Reached for an unset slot and for one out of range. The default slot's own flag is not
    // checked, so its picture is returned even when it is unset.
    return m_Medallions[SLOT_DEFAULT].GetPicture();
}

const char* CMedallionList::GetBorder(int32_t slot) const
{
    if (slot >= 0 && slot < SLOT_COUNT && m_Borders[slot].set != 0) {
        return m_Borders[slot].GetPicture();
    }
    return m_Borders[SLOT_DEFAULT].GetPicture();
}

// A set "All" slot wins over every environment. Otherwise the environment's own slot is used if
// set, else the default one: environment 1 looks at slot 3 and, when that is unset, returns the
// default picture. Other codes go straight to the default, so the desert, swamp and arctic slots
// are never chosen here.
const char* CMedallionList::PickForEnvironment(const SSlot* slots, int32_t environment)
{
    if (slots[SLOT_ALL].set != 0) {
        return slots[SLOT_ALL].GetPicture();
    }
    // Environment code to slot: 2 grassland, 1 dead ("Evil"), 0 barren.
    int32_t slot = SLOT_DEFAULT;
    switch (environment) {
    case 2:
        slot = 2;
        break;
    case 1:
        slot = 3;
        break;
    case 0:
        slot = 4;
        break;
    default:
        return slots[SLOT_DEFAULT].GetPicture();
    }
    return slots[slot].set != 0 ? slots[slot].GetPicture() : slots[SLOT_DEFAULT].GetPicture();
}

const char* CMedallionList::GetMedallionForEnvironment(int32_t environment) const
{
    return PickForEnvironment(m_Medallions, environment);
}

const char* CMedallionList::GetBorderForEnvironment(int32_t environment) const
{
    return PickForEnvironment(m_Borders, environment);
}

// Writes the tags that SetField reads. Unset medallions are left out, which matches the state
// Reset gives them before the element is read again.
void CMedallionList::WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node element = creator.AddElement(parent, TAG);
    creator.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        if (m_Medallions[slot].set != 0) {
            creator.AddTextElement(element, MEDALLION_SLOT_TAGS[slot], m_Medallions[slot].GetPicture());
        }
    }
    // Borders other than the default one, which a reset gives every slot.
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        // Compared by text and not by pointer, because a default border that came through
        // ReadSlots has its text in picture and a null fixed.
        if (m_Borders[slot].set != 0 && std::strcmp(m_Borders[slot].GetPicture(), DEFAULT_BORDER) != 0) {
            // The joined tag is a temporary that lives until the call returns, so the pointer from
            // c_str() stays valid for the call.
            creator.AddTextElement(element, (std::string(MEDALLION_BORDER_PREFIX) + MEDALLION_SLOT_TAGS[slot]).c_str(),
                                   m_Borders[slot].GetPicture());
        }
    }
}
