/*
 * Shows one family-tree node's member and spouse as two clickable crests and passes a click on to
 * the dynasty page. An adapter class owns the window and forwards the tree's calls to it, so the
 * tree needs to know only the crest interface. Clicks come in either as button messages or as a
 * point picked in the tree view, and both end in the same handler, which changes the look first
 * and then tells the page. The page is one pointer shared by all crest windows, and it must be set
 * before clicks can reach it.
 */
#include "game/Screens/DynastyCrestNodeWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/Player/Player.h"
#include "game/Screens/DynastyPortrait.h"
#include "game/Screens/FamilyTreeSubWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The position in this array becomes the control's index, so the order must match EControl.
constexpr const char* CREST_CONTROL_NAMES[CDynastyCrestNodeWnd::CONTROL_COUNT] = {
    "Dynasty_Crest_Label_Title", "Dynasty_Crest_Label_Back", "Dynasty_Crest_Large_Back",
    "Dynasty_Crest_Large_Image", "Dynasty_Crest_Small_Back", "Dynasty_Crest_Small_Image",
};
// Also the upper end of the message range that HandleMessage keeps from the base class.
constexpr uint32_t MSG_BUTTON_COMMAND = 0x8020;
constexpr uint32_t UNTINTED = 0xFFFFFFFFu;

// Held without a reference. While it is null, a click still changes the crest's look but selects
// nobody.
CFamilyTreeSubWnd* g_CrestPage = nullptr;

void AddReference(CDynastyMember* member)
{
    if (member != nullptr) {
        member->AddRef();
    }
}

// Takes the pointer by reference and nulls it, so a second call on the same field does nothing.
void ReleaseReference(CDynastyMember*& member)
{
    if (member != nullptr) {
        member->Release();
        member = nullptr;
    }
}

// Without a world, a member or a player for that member, the crest falls back to the untinted
// colour.
uint32_t PlayerColourOf(const CDynastyMember* member)
{
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr && member != nullptr ? world->GetPlayer(member->GetPlayer()) : nullptr;
    return player != nullptr ? player->GetDisplayColor(1) : UNTINTED;
}

// A control's rectangle in the window's own layout pixels.
bool ControlHolds(const MWin* window, const MWin* control, float x, float y)
{
    if (control == nullptr || control->IsHidden(false)) {
        return false;
    }
    float left = 0.0f;
    float top = 0.0f;
    // Positions are relative to the parent, so they are added up to the window itself. A control
    // at (10, 5) in a parent at (20, 30) starts at (30, 35).
    for (const MWin* up = control; up != nullptr && up != window; up = up->GetParent()) {
        left += float(up->GetX());
        top += float(up->GetY());
    }
    // The left and top edges count as inside, the right and bottom ones do not: a control 40 wide
    // starting at 30 holds x from 30 up to, but not including, 70.
    return x >= left && y >= top && x < left + float(control->GetWidth()) && y < top + float(control->GetHeight());
}

// The crest window of a family-tree node, made for the node by the list.
class CDynastyCrest final : public IFamilyTreeCrest
{
public:
    // The allocation may fail and leave the window null, which is why the methods below test it.
    CDynastyCrest() : m_Window(new (std::nothrow) CDynastyCrestNodeWnd(nullptr)) {}
    // A window's destructor leaves its children alone: the crest's controls
    // go first, as the deletion pass would take them.
    ~CDynastyCrest() override
    {
        if (m_Window != nullptr) {
            m_Window->DeleteAllChildren();
            delete m_Window;
        }
    }
    CDynastyCrest(const CDynastyCrest&) = delete;
    CDynastyCrest& operator=(const CDynastyCrest&) = delete;

    MWin* GetCrestWindow() override { return m_Window; }
    void SetCrestMember(CDynastyMember* member) override
    {
        if (m_Window != nullptr) {
            m_Window->SetMember(member);
        }
    }
    void SetCrestSpouse(CDynastyMember* spouse) override
    {
        if (m_Window != nullptr) {
            m_Window->SetSpouse(spouse);
        }
    }
    void RefreshCrestPortraits() override
    {
        if (m_Window != nullptr) {
            m_Window->RefreshPortraits();
        }
    }
    // Takes the same values as GetSelectionLook gives: 1 for the member, 2 for the spouse.
    // Anything else clears the look.
    void ShowCrestSelection(int32_t side) override
    {
        if (m_Window == nullptr) {
            return;
        }
        if (side == 1) {
            m_Window->SelectMemberLook();
        } else if (side == 2) {
            m_Window->SelectSpouseLook();
        } else {
            m_Window->ClearSelectionLook();
        }
    }

private:
    CDynastyCrestNodeWnd* m_Window;
};
} // namespace

void SetDynastyCrestPage(CFamilyTreeSubWnd* page)
{
    g_CrestPage = page;
}

CFamilyTreeSubWnd* GetDynastyCrestPage()
{
    return g_CrestPage;
}

// The node itself is not used. A crest whose window could not be made is deleted again, so the
// caller has one null result to check for both failures.
IFamilyTreeCrest* MakeDynastyCrest(CFamilyTreeNode& /*node*/)
{
    auto* crest = new (std::nothrow) CDynastyCrest();
    if (crest != nullptr && crest->GetCrestWindow() == nullptr) {
        delete crest;
        return nullptr;
    }
    return crest;
}

// The names get their indices first, because the later steps address the controls by index. The
// window is usable without a member; SetMember and SetSpouse fill it afterwards.
CDynastyCrestNodeWnd::CDynastyCrestNodeWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CREST_CONTROL_NAMES[index], index);
    }
    LoadCachedLayout(GetLayoutPath().c_str(), this);
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CDynastyCrestNodeWnd", CREST_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* back = FindDescendantByName(SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    for (uint32_t crest : {uint32_t(CONTROL_MEMBER_BACK), uint32_t(CONTROL_SPOUSE_BACK)}) {
        if (MWin* frame = GetControl(crest)) {
            frame->EnableTint(true);
        }
    }
    for (uint32_t image : {uint32_t(CONTROL_MEMBER_IMAGE), uint32_t(CONTROL_SPOUSE_IMAGE)}) {
        if (MWin* medallion = GetControl(image)) {
            medallion->Initialize();
            // The pictures let the mouse through to the crest back behind them. OnCrestButton
            // knows only the two backs, so a click caught by a picture would be ignored.
            SetControlMouseTransparent(image, true, false);
        }
    }
    SetControlTintColor(CONTROL_SPOUSE_BACK, UNTINTED, true);
    SetControlSelected(CONTROL_SPOUSE_BACK, false);
    // Stays hidden until SetSpouse shows it.
    HideControl(CONTROL_SPOUSE_BACK, true, false);
    HideControl(CONTROL_LABEL_BACK, true, false);
    classEditFieldWin::Initialize();
}

CDynastyCrestNodeWnd::~CDynastyCrestNodeWnd()
{
    ReleaseReference(m_Member);
    ReleaseReference(m_Spouse);
}

void CDynastyCrestNodeWnd::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    classEditFieldWin::UpdateNodeTree(parentNode, force);
}

void CDynastyCrestNodeWnd::Show()
{
    classEditFieldWin::Show();
}

intptr_t CDynastyCrestNodeWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // Codes outside the range from mouse move to the button command go to the base class; those
    // inside it are answered here alone.
    if (code < MWIN_MOUSE_MOVE || code > MSG_BUTTON_COMMAND) {
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
    if (code == MSG_BUTTON_COMMAND) {
        int32_t index = -1;
        if (window != nullptr) {
            FindControlById(window->GetId(), index);
        }
        // Without a sending window the index is still -1, which as an unsigned number matches no
        // crest, so OnCrestButton returns at once.
        OnCrestButton(uint32_t(index));
        return 1;
    }
    // These three codes are reported as handled. The others in the range give 0, and the base
    // class does not see them either.
    return code == 0x8004 || code == 0x8006 || code == 0x800A ? 1 : 0;
}

// The spouse is tested first, so where the two crests overlap the click goes to the spouse.
// Without a spouse that crest is not tested at all.
void CDynastyCrestNodeWnd::ClickAt(float x, float y)
{
    if (m_Spouse != nullptr && ControlHolds(this, GetControl(CONTROL_SPOUSE_BACK), x, y)) {
        OnCrestButton(CONTROL_SPOUSE_BACK);
        return;
    }
    if (ControlHolds(this, GetControl(CONTROL_MEMBER_BACK), x, y)) {
        OnCrestButton(CONTROL_MEMBER_BACK);
    }
}

// The look changes before the page is told, so GetSelectionLook already gives the new side when
// SelectMember runs. A crest with nobody on it takes the look but selects nothing.
void CDynastyCrestNodeWnd::OnCrestButton(uint32_t control)
{
    CDynastyMember* chosen = nullptr;
    if (control == CONTROL_MEMBER_BACK) {
        SelectMemberLook();
        chosen = m_Member;
    } else if (control == CONTROL_SPOUSE_BACK) {
        SelectSpouseLook();
        chosen = m_Spouse;
    } else {
        return;
    }
    if (chosen != nullptr && g_CrestPage != nullptr) {
        g_CrestPage->SelectMember(chosen, this);
    }
}

void CDynastyCrestNodeWnd::SetMember(CDynastyMember* member)
{
    if (member != m_Member) {
        // The new reference is taken before the old one is dropped, so nothing that only the old
        // member keeps alive can go in between.
        AddReference(member);
        ReleaseReference(m_Member);
        m_Member = member;
    }
    // Runs for an unchanged member too, so setting the same one again refreshes its name and
    // portrait.
    SetStaticText(CONTROL_NAME, m_Member != nullptr ? m_Member->GetName().c_str() : "");
    // The cast gives null when the control is missing or is no medallion, and ShowDynastyPortrait
    // then does nothing.
    ShowDynastyPortrait(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEMBER_IMAGE)), m_Member, "CDynastyCrestNodeWnd");
}

// Null does not let go of a spouse already held, unlike in SetMember; it only shows the crest and
// sets the portrait again.
void CDynastyCrestNodeWnd::SetSpouse(CDynastyMember* spouse)
{
    if (spouse != nullptr && spouse != m_Spouse) {
        AddReference(spouse);
        ReleaseReference(m_Spouse);
        m_Spouse = spouse;
    }
    HideControl(CONTROL_SPOUSE_BACK, false, false);
    ShowDynastyPortrait(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_SPOUSE_IMAGE)), m_Spouse, "CDynastyCrestNodeWnd");
}

MWin* CDynastyCrestNodeWnd::GetLabelWindow() const
{
    return GetControl(CONTROL_LABEL_BACK);
}

void CDynastyCrestNodeWnd::RefreshPortraits()
{
    ShowDynastyPortrait(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEMBER_IMAGE)), m_Member, "CDynastyCrestNodeWnd");
    if (m_Spouse != nullptr) {
        ShowDynastyPortrait(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_SPOUSE_IMAGE)), m_Spouse,
                            "CDynastyCrestNodeWnd");
    }
}

// Both sides are written each time, so the two crests cannot both look selected after it, whatever
// the state before. A null owner leaves the selected crest untinted.
void CDynastyCrestNodeWnd::SetCrestLook(uint32_t selected, uint32_t other, const CDynastyMember* owner)
{
    SetControlSelected(selected, true);
    if (MWin* crest = GetControl(selected)) {
        crest->BringToFront(true);
    }
    SetControlTintColor(selected, PlayerColourOf(owner), true);
    SetControlSelected(other, false);
    SetControlTintColor(other, UNTINTED, true);
}

void CDynastyCrestNodeWnd::SelectMemberLook()
{
    SetCrestLook(CONTROL_MEMBER_BACK, CONTROL_SPOUSE_BACK, m_Member);
    m_SelectionLook = 1;
}

void CDynastyCrestNodeWnd::SelectSpouseLook()
{
    SetCrestLook(CONTROL_SPOUSE_BACK, CONTROL_MEMBER_BACK, m_Spouse);
    m_SelectionLook = 2;
}

// Written out instead of using SetCrestLook, which would leave one crest selected.
void CDynastyCrestNodeWnd::ClearSelectionLook()
{
    SetControlSelected(CONTROL_MEMBER_BACK, false);
    SetControlSelected(CONTROL_SPOUSE_BACK, false);
    SetControlTintColor(CONTROL_MEMBER_BACK, UNTINTED, true);
    SetControlTintColor(CONTROL_SPOUSE_BACK, UNTINTED, true);
    if (MWin* crest = GetControl(CONTROL_MEMBER_BACK)) {
        crest->BringToFront(true);
    }
    m_SelectionLook = 0;
}
