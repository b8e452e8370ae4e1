/*
 * Fills one row of an offer list with a picture and a single text, and keeps what the row stands
 * for so that it can be found and read again. The setters store the object or its id first, stop
 * on null, and then go through SetPicture and SetTitle, which skip a control the layout lacks.
 * Rows set by SetPictureAndText hold no object, so the lookups and getters tell nothing about
 * them.
 */
#include "game/Screens/DiplomacyTradeListEntry.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechCategory.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

namespace
{
constexpr const char* DIPLOMACY_TRADE_WHAT = "CDiplomacyTradeListEntry";
} // namespace

CDiplomacyTradeListEntry::CDiplomacyTradeListEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("DiplomacyTradeListEntry");
    SetControlName("Diplomacy_Treaty_Entry_Image", CONTROL_IMAGE);
    SetControlName("Diplomacy_Treaty_Entry_Title", CONTROL_TITLE);
    SetControlName("Diplomacy_Treaty_Entry_Back", CONTROL_BACK);
    // On failure the row keeps the size it had; the helpers then find no controls and do nothing.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CDiplomacyTradeListEntry::~CDiplomacyTradeListEntry() = default;

intptr_t CDiplomacyTradeListEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                 uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CDiplomacyTradeListEntry::SetPicture(const char* what, const std::string& picture)
{
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        // An empty resolved name is set as well, which replaces the picture of an earlier object.
        SetPictureFrame(CONTROL_IMAGE, ResolveScreenPicture(what, picture).c_str(), true);
    }
}

void CDiplomacyTradeListEntry::SetTitle(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

void CDiplomacyTradeListEntry::SetResource(CResourceType* type, float amount)
{
    // Held before the null check, so a null type lets go of the old one while picture and text
    // stay.
    m_Resource.Reset(type);
    m_ResourceAmount = amount;
    if (type == nullptr) {
        return;
    }
    SetPicture(DIPLOMACY_TRADE_WHAT, type->GetIcon());
    // The row has no value control, so the amount takes the title's place: 7.8 of a resource reads
    // "7", and its name is not shown.
    SetTitle(std::to_string(long(amount)).c_str());
}

void CDiplomacyTradeListEntry::SetKnowledge(CTechCategory* category, int32_t amount)
{
    m_Knowledge.Reset(category);
    m_KnowledgeAmount = amount;
    if (category == nullptr) {
        return;
    }
    SetPicture(DIPLOMACY_TRADE_WHAT, category->GetThumbnailImage());
    SetTitle(std::to_string(long(amount)).c_str());
}

void CDiplomacyTradeListEntry::SetUnit(CUnit* unit)
{
    // A null unit resets the id to -1, which GetUnit answers with null.
    m_UnitId = unit != nullptr ? unit->GetObjectID() : -1;
    if (unit == nullptr) {
        return;
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        ShowUnitPortrait(*this, CONTROL_IMAGE, unit, true, DIPLOMACY_TRADE_WHAT);
    }
    SetTitle(unit->GetDisplayName());
}

void CDiplomacyTradeListEntry::SetWarTarget(const CPlayer* player)
{
    if (player == nullptr) {
        // A null player leaves the earlier war target in place.
        return;
    }
    m_WarTarget = player->GetPlayerIndex();
    const char* logo = player->GetLogoName();
    SetPicture(DIPLOMACY_TRADE_WHAT, logo != nullptr ? logo : "");
    // The format is our own, not a table's: the name is the only argument.
    const std::string text = "Declare war on " + player->GetFactionShortName();
    SetTitle(text.c_str());
}

void CDiplomacyTradeListEntry::SetPictureAndText(const char* picture, const char* text)
{
    SetPicture(DIPLOMACY_TRADE_WHAT, picture != nullptr ? picture : "");
    SetTitle(text);
}

bool CDiplomacyTradeListEntry::IsResource(const CResourceType* type) const
{
    // Matches the very same object by address; a null type never matches, not even on an empty
    // row.
    return type != nullptr && m_Resource.Get() == type;
}

bool CDiplomacyTradeListEntry::IsKnowledge(const CTechCategory* category) const
{
    return category != nullptr && m_Knowledge.Get() == category;
}

CUnit* CDiplomacyTradeListEntry::GetUnit() const
{
    CWorld* world = GetWorld();
    // Looked up on each call, so no unit pointer is kept between calls.
    return world != nullptr && m_UnitId != -1 ? world->GetUnitByID(m_UnitId) : nullptr;
}

CResourceType* CDiplomacyTradeListEntry::GetResource() const
{
    CResourceType* type = m_Resource.Get();
    if (type != nullptr) {
        // One reference more for the caller, who has to release it.
        type->AddRef();
    }
    return type;
}

CTechCategory* CDiplomacyTradeListEntry::GetKnowledge() const
{
    CTechCategory* category = m_Knowledge.Get();
    if (category != nullptr) {
        category->AddRef();
    }
    return category;
}
