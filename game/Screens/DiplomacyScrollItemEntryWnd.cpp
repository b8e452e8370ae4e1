/*
 * Fills one picture, title and value row of a list and keeps the object it stands for, so that the
 * offer can be read back from the row. The setters mostly take the same path: store the object or
 * its id, stop on null, then push picture and texts through small helpers that skip a control the
 * layout lacks. SetValue and SetDisabled share the stored number, the disabled flag and the
 * colours read from the layout, so either may come first and the value still ends in the right
 * colour.
 */
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TreatyType.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <cmath>
#include <new>

namespace
{
// Passed along with a picture name when it is resolved; treaty rows pass the type's own name
// instead.
constexpr const char* DIPLOMACY_ITEM_WHAT = "CDiplomacyScrollItemEntryWnd";
} // namespace

CDiplomacyScrollItemEntryWnd::CDiplomacyScrollItemEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    // The loading name tells a half-made row apart in the log; once made it
    // reads its texts from the screen's table.
    SetName("DiplomacyScrollItemEntryWnd");
    SetControlName("Diplomacy_Scroll_Item_Entry_Title", CONTROL_TITLE);
    SetControlName("Diplomacy_Scroll_Item_Entry_Value", CONTROL_VALUE);
    SetControlName("Diplomacy_Scroll_Item_Image", CONTROL_IMAGE);
    SetControlName("Diplomacy_Scroll_Item_Entry", CONTROL_BACK);
    SetControlName("Diplomacy_Scroll_Item_Well", CONTROL_WELL);
    const bool loaded = SUCCEEDED(LoadRowLayout(LAYOUT_FILE));
    SetName("DiplomacyWnd");
    // A row without its layout stays usable: the colours keep their white defaults, and the
    // helpers below skip each control that is not there.
    if (!loaded) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The layout's colours must be read here, before SetValue or SetDisabled paints over them;
    // they are what an enabled row goes back to.
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        m_ValueColour = value->GetTextColor();
    }
    if (const MWin* title = GetControl(CONTROL_TITLE)) {
        m_TitleColour = title->GetTextColor();
    }
}

CDiplomacyScrollItemEntryWnd::~CDiplomacyScrollItemEntryWnd() = default;

intptr_t CDiplomacyScrollItemEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                     uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CDiplomacyScrollItemEntryWnd::SetDisabled(bool disabled, bool grey)
{
    // The base goes first, because SetImageState at the end asks IsDisabled and must see the new
    // state.
    CCustomListBoxEntry::SetDisabled(disabled, grey);
    // The texts and the picture are the back's children, out of the row's
    // own disabling.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetControlTextColor(CONTROL_TITLE, disabled ? DISABLED_TEXT_COLOUR : m_TitleColour);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        // Enabling goes back to the colour the number calls for: a row holding -3 turns red again,
        // one holding 3 takes the layout's colour.
        SetControlTextColor(CONTROL_VALUE, disabled ? DISABLED_TEXT_COLOUR : GetEnabledValueColour());
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetControlTintColor(CONTROL_IMAGE, disabled ? GREYED_TINT : 0xFFFFFFFFu, false);
    }
    SetImageState(IsSelected() ? IMAGE_PRESSED : IMAGE_NORMAL);
}

void CDiplomacyScrollItemEntryWnd::SetImageState(int32_t state)
{
    // The override sits on the path of hover and selection changes too, so a disabled row cannot
    // be switched to another picture by them.
    CCustomListBoxEntry::SetImageState(IsDisabled() ? IMAGE_DISABLED : state);
}

float CDiplomacyScrollItemEntryWnd::ShownValue() const
{
    // Only a value that rounds to 0 is replaced; others pass unrounded. With the default rounding
    // mode -0.4 and -0.5 give 0, while -0.6 rounds to -1 and is returned as -0.6.
    return std::nearbyint(m_Value) == 0.0f ? 0.0f : m_Value;
}

uint32_t CDiplomacyScrollItemEntryWnd::GetEnabledValueColour() const
{
    // Tests the shown value and not m_Value, so that -0.4, which reads 0, is not painted red.
    return ShownValue() < 0.0f ? NEGATIVE_VALUE_COLOUR : m_ValueColour;
}

void CDiplomacyScrollItemEntryWnd::SetPicture(const char* what, const std::string& picture)
{
    if (GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    const std::string shown = ResolveScreenPicture(what, picture);
    // An unresolved picture is still set, as an empty name, so a reused row does not keep the
    // picture of its previous object.
    SetPictureFrame(CONTROL_IMAGE, shown.c_str(), true);
    // No picture, no empty dark square in its place.
    if (GetControl(CONTROL_WELL) != nullptr) {
        HideControl(CONTROL_WELL, shown.empty(), false);
    }
}

void CDiplomacyScrollItemEntryWnd::SetTitle(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

void CDiplomacyScrollItemEntryWnd::SetValueText(const char* text)
{
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, text != nullptr ? text : "");
    }
}

void CDiplomacyScrollItemEntryWnd::SetTreatyType(const CTreatyType* type)
{
    // Dropped before the null check: a null type empties the holder but leaves the old texts on
    // screen.
    m_Treaty.Reset();
    if (type == nullptr) {
        return;
    }
    // If the allocation fails, the row is still filled from the original type, but GetTreatyType
    // then returns null.
    auto* copy = new (std::nothrow) CTreatyType(*type);
    if (copy != nullptr) {
        // The copy takes the definition's keep-alive word; it is no list's,
        // so the row's reference is its last and frees it.
        copy->SetKeepAlive(0);
    }
    m_Treaty.Reset(copy);
    std::string what = "treaty type '";
    // Appending a null pointer to a std::string is undefined, hence the check on the internal
    // name.
    what += type->GetInternalName() != nullptr ? type->GetInternalName() : "";
    what += "'";
    SetPicture(what.c_str(), type->GetImage());
    SetTitle(type->GetDisplayName().c_str());
    SetValueText("");
    if (GetControl(CONTROL_VALUE) != nullptr) {
        HideControl(CONTROL_VALUE, type->GetAllowsAdditionalTrading() == 0, false);
    }
}

void CDiplomacyScrollItemEntryWnd::SetPlayer(const CPlayer* player)
{
    // A null player keeps the earlier war target, unlike SetUnit, which sets its id back to -1.
    if (player == nullptr) {
        return;
    }
    const char* logo = player->GetLogoName();
    SetPicture(DIPLOMACY_ITEM_WHAT, logo != nullptr ? logo : "");
    SetTitle(player->GetFactionShortName().c_str());
    m_WarTarget = player->GetPlayerIndex();
}

void CDiplomacyScrollItemEntryWnd::SetResource(CResourceType* type, float amount)
{
    m_Resource.Reset(type);
    // Type and amount are stored even for a null type, so the amount read back belongs to the last
    // call.
    m_ResourceAmount = amount;
    if (type == nullptr) {
        return;
    }
    SetPicture(DIPLOMACY_ITEM_WHAT, type->GetIcon());
    SetTitle(type->GetDisplayName().c_str());
    // The cast cuts towards zero: 12.9 shows "12". Only the text is set here; m_Value and a value
    // hidden by a treaty type stay as they were.
    SetValueText(std::to_string(long(amount)).c_str());
}

void CDiplomacyScrollItemEntryWnd::SetKnowledge(CTechCategory* category, int32_t amount)
{
    m_Knowledge.Reset(category);
    m_KnowledgeAmount = amount;
    if (category == nullptr) {
        return;
    }
    SetPicture(DIPLOMACY_ITEM_WHAT, category->GetThumbnailImage());
    SetTitle(category->GetDisplayName().c_str());
    SetValueText(std::to_string(long(amount)).c_str());
}

void CDiplomacyScrollItemEntryWnd::SetUnit(CUnit* unit)
{
    // Only the id is kept; GetUnit asks the world for the unit each time.
    m_UnitId = unit != nullptr ? unit->GetObjectID() : -1;
    if (unit == nullptr) {
        return;
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        // The portrait does not go through SetPicture, so this method does not itself show or hide
        // the well.
        ShowUnitPortrait(*this, CONTROL_IMAGE, unit, true, DIPLOMACY_ITEM_WHAT);
    }
    SetTitle(unit->GetDisplayName());
    SetValueText("");
}

void CDiplomacyScrollItemEntryWnd::SetFamilyMember(CDynastyMember* member)
{
    m_FamilyMember.Reset(member);
    if (member == nullptr) {
        return;
    }
    SetPicture(DIPLOMACY_ITEM_WHAT, member->IsFemale() != 0 ? "Female_Icon.png" : "Male_Icon.png");
    SetTitle(member->GetName().c_str());
    SetValueText("");
}

void CDiplomacyScrollItemEntryWnd::SetValue(float value)
{
    // Stored before the control check, so GetValue answers even where the layout has no value
    // control.
    m_Value = value;
    if (GetControl(CONTROL_VALUE) == nullptr) {
        return;
    }
    std::string text;
    // Shown without decimals: a value that rounds to nothing reads 0,
    // neither "-0" nor red.
    FormatNumber(text, ShownValue(), 0, false);
    SetStaticText(CONTROL_VALUE, text.c_str());
    HideControl(CONTROL_VALUE, false, false);
    // A disabled row stays grey whatever the number; SetDisabled works out the colour from m_Value
    // when the row is enabled.
    SetControlTextColor(CONTROL_VALUE, IsDisabled() ? DISABLED_TEXT_COLOUR : GetEnabledValueColour());
}

void CDiplomacyScrollItemEntryWnd::SetStat(const char* picture, const char* title, const char* value)
{
    // Null becomes "" here because SetPicture takes a std::string; title and value may be null, as
    // their helpers check for it.
    SetPicture(DIPLOMACY_ITEM_WHAT, picture != nullptr ? picture : "");
    SetTitle(title);
    SetValueText(value);
}

bool CDiplomacyScrollItemEntryWnd::IsResource(const CResourceType* type) const
{
    // Compares addresses, not contents. Null is ruled out first, otherwise a row that holds no
    // resource would match it.
    return type != nullptr && m_Resource.Get() == type;
}

bool CDiplomacyScrollItemEntryWnd::IsKnowledge(const CTechCategory* category) const
{
    return category != nullptr && m_Knowledge.Get() == category;
}

CUnit* CDiplomacyScrollItemEntryWnd::GetUnit() const
{
    CWorld* world = GetWorld();
    // The condition covers both tests: no world, or an id of -1, gives null without a lookup.
    return world != nullptr && m_UnitId != -1 ? world->GetUnitByID(m_UnitId) : nullptr;
}

CResourceType* CDiplomacyScrollItemEntryWnd::GetResource() const
{
    CResourceType* type = m_Resource.Get();
    if (type != nullptr) {
        // The added reference belongs to the caller, who must release it; the row keeps its own.
        type->AddRef();
    }
    return type;
}

CTechCategory* CDiplomacyScrollItemEntryWnd::GetKnowledge() const
{
    CTechCategory* category = m_Knowledge.Get();
    if (category != nullptr) {
        category->AddRef();
    }
    return category;
}

CTreatyType* CDiplomacyScrollItemEntryWnd::GetTreatyType() const
{
    CTreatyType* type = m_Treaty.Get();
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

CDynastyMember* CDiplomacyScrollItemEntryWnd::GetFamilyMember() const
{
    CDynastyMember* member = m_FamilyMember.Get();
    if (member != nullptr) {
        member->AddRef();
    }
    return member;
}

int32_t CDiplomacyScrollItemEntryWnd::GetFamilyMemberId() const
{
    return m_FamilyMember ? m_FamilyMember->GetDynastyID() : -1;
}
