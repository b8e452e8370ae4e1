/*
 * Shows the units of an army payload as rows in a list and, when the payload carries a spell,
 * casts it on the rows the player picks. OpenCastSpellOnArmy queues such a payload, SetMessageData
 * takes it over, and Refresh rebuilds the rows from it. OnAccept reads the picked rows back as
 * unit ids and hands them to the spell repository. The window keeps one counted reference to its
 * payload, which DropPayload gives back when the window is hidden, refilled, stripped of its
 * resources or destroyed. The row layout is a second resource that has to be ready before polling
 * can go on.
 */
#include "game/Screens/ArmyUnitListWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/CastSpellOnArmyMsgData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainWndUnitListEntryWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <new>

namespace
{
CArmyUnitListWnd* g_ArmyUnitListWnd = nullptr;

constexpr const char* ARMY_LIST_SIZE_CONTROL = "Army_Units_Back";

// The army a unit stands for in the preselection: its leader's id, or its
// own when it leads or stands alone.
int32_t ArmyNumberOf(const CUnit& unit)
{
    // With leader 10 and members 11 and 12, all three give 10, while a lone unit 20 gives 20;
    // equal numbers therefore mean the same army.
    return unit.IsInArmy() ? unit.GetArmyId() : unit.GetObjectID();
}
} // namespace

CArmyUnitListWnd::CArmyUnitListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    g_ArmyUnitListWnd = this;
}

CArmyUnitListWnd::~CArmyUnitListWnd()
{
    DropPayload();
    UnregisterPopupWindow(CLASS_NAME, this);
    // The global is cleared only while it still points here, so destroying an older window does
    // not unregister a newer one.
    if (g_ArmyUnitListWnd == this) {
        g_ArmyUnitListWnd = nullptr;
    }
}

void CArmyUnitListWnd::Initialize()
{
    // Both SetMessageData and PollResources call this, so a second call must leave the controls as
    // they are.
    if (IsInitialized()) {
        return;
    }
    SetControlName("Army_Units_Closed_Button", CONTROL_CLOSE);
    SetControlName("Army_Units_List_Eject_Button", CONTROL_ACCEPT);
    SetControlName("Army_Units_List_Done_Button", CONTROL_CANCEL);
    SetControlName("Army_Units_Title", CONTROL_TITLE);
    SetControlName("Army_Units_List_Scrolllist", CONTROL_LIST);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The window takes the size of its background control, and this has to come before the
    // centring below, which uses that size.
    if (MWin* back = FindDescendantByName(ARMY_LIST_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    const MWin* parent = GetParent();
    // The display size comes from the shell, else from the parent, else it is 0.
    const int32_t screenWidth = shell != nullptr ? shell->GetDisplayWidth() : parent != nullptr ? parent->GetWidth() : 0;
    const int32_t screenHeight =
        shell != nullptr ? shell->GetDisplayHeight() : parent != nullptr ? parent->GetHeight() : 0;
    // Centres the window: on a display 1024 wide, a window 300 wide starts at 512 - 150 = 362.
    SetPosition(screenWidth / 2 - GetWidth() / 2, screenHeight / 2 - GetHeight() / 2);
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_TITLE, GetString("TargetTitle", 0, 0));
    SetButtonText(CONTROL_ACCEPT, GetString("SelectBtn", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetString("CancelBtn", 0, 0));
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List == nullptr) {
        EchoDebugMessage("WARNING: CArmyUnitListWnd: layout '%s' has no list 'Army_Units_List_Scrolllist'",
                         LAYOUT_FILE);
    } else {
        m_List->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE);
    }
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CArmyUnitListWnd::LoadResources()
{
    // The flag lets the row layout be queued once, however often loading is requested.
    if (!m_RowsLayoutQueued) {
        m_RowsLayoutQueued = true;
        QueueExtraLayout(CMainWndUnitListEntryWnd::LAYOUT_FILE);
    }
    classEditFieldWin::LoadResources();
}

int CArmyUnitListWnd::PollResources()
{
    // Returning 0 holds back both initialisation and the base's polling until the row layout has
    // arrived.
    if (!AreExtraResourcesReady()) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

bool CArmyUnitListWnd::AreExtraResourcesReady() const
{
    return m_RowsLayoutQueued && IsExtraLayoutReady(CMainWndUnitListEntryWnd::LAYOUT_FILE);
}

void CArmyUnitListWnd::SetMessageData(CMessageData* data)
{
    // The controls must exist before Refresh can fill the list, so the window is set up first if
    // it is not yet.
    Initialize();
    DropPayload();
    // Null or a payload of another class leaves the window without a payload, and Refresh then
    // just empties the list.
    auto* payload = dynamic_cast<CArmyMessageData*>(data);
    if (payload != nullptr) {
        payload->AddRef();
        m_Payload = payload;
    }
    Refresh();
}

int CArmyUnitListWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // The ids are read before Hide, because hiding removes the rows they come from.
    const std::vector<int32_t> picked = GetPickedUnitIds();
    const auto* casting = dynamic_cast<const CCastSpellOnArmyMsgData*>(m_Payload);
    CSpellRepository* repository = GetSpellRepository();
    if (!picked.empty() && casting != nullptr && casting->PeekSpell() != nullptr && repository != nullptr) {
        // The hide lets the payload go: it stays while the cast is asked for.
        SmartPtr<CArmyMessageData> hold(m_Payload);
        repository->CastSpellOnUnits(casting->PeekCaster(), casting->PeekSpell()->GetInternalName(),
                                     casting->GetTileX(), casting->GetTileY(), picked, casting->GetCastValue(), 1, 0);
    }
    // The window closes even when nothing was cast, for instance with no row picked or with a
    // payload that has no spell.
    Hide(false);
    return 1;
}

int CArmyUnitListWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(false);
    return 1;
}

void CArmyUnitListWnd::Refresh()
{
    if (m_List == nullptr) {
        return;
    }
    m_List->RemoveAllEntries();
    if (m_Payload == nullptr) {
        m_List->LayoutRows();
        return;
    }
    const auto* casting = dynamic_cast<const CCastSpellOnArmyMsgData*>(m_Payload);
    const CSpellDef* spell = casting != nullptr ? casting->PeekSpell() : nullptr;
    const CUnit* caster = casting != nullptr ? casting->PeekCaster() : nullptr;
    const CWorld* world = GetWorld();
    bool multiple = true;
    if (casting != nullptr) {
        // A spell that takes its first target alone is cast on one pick.
        multiple = spell == nullptr || spell->GetUnitAppSpecifier() != CSpellDef::UNIT_APP_APPLY_TO_FIRST;
        const uint32_t flags = CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE;
        // Only the two selection bits are set or cleared; the list's other flags stay as they
        // were.
        m_List->SetSelectionFlags(multiple ? (m_List->GetSelectionFlags() | flags)
                                           : (m_List->GetSelectionFlags() & ~flags));
    }
    for (const SmartPtr<CUnit>& unit : m_Payload->GetUnits()) {
        if (!unit || unit->IsDestroyed()) {
            continue;
        }
        // While casting, only units the spell's rules accept for this caster get a row. If the
        // spell, the caster or the world is missing, nothing can be checked and the list stays
        // empty.
        if (casting != nullptr) {
            if (spell == nullptr || caster == nullptr || world == nullptr ||
                CSpellWorldTargetRules(*spell, *world).ValidateTarget(*caster, unit.Get(), nullptr) == 0) {
                continue;
            }
        }
        // The row is made without throwing, so a failed allocation costs one row and the others
        // still appear.
        auto* row = new (std::nothrow) CMainWndUnitListEntryWnd(m_List, unit.Get());
        if (row != nullptr) {
            m_List->AddEntry(row, 0, false);
        }
    }
    // Preselects the whole army of the first listed unit. Rows with army numbers 10, 10, 20, 10
    // end up with the first, second and fourth selected. A spell that takes a single pick skips
    // this, as several rows would be selected at once.
    if (multiple && m_List->GetEntryCount() != 0) {
        int32_t army = -1;
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            CMainWndUnitListEntryWnd* row = GetRow(index);
            const CUnit* unit = row != nullptr ? row->PeekUnit() : nullptr;
            if (unit == nullptr) {
                continue;
            }
            // The value -1 means no army has been chosen yet; the first row with a unit sets it,
            // and later rows are only compared with it.
            if (army == -1) {
                army = ArmyNumberOf(*unit);
            }
            if (ArmyNumberOf(*unit) == army) {
                m_List->SetSelectedEntry(row, false, true);
            }
        }
    }
    // The rows are laid out once, after the last one is added.
    m_List->LayoutRows();
}

void CArmyUnitListWnd::OnHide()
{
    // The rows go together with the payload, so a hidden window keeps neither.
    DropPayload();
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::OnHide();
}

void CArmyUnitListWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
}

void CArmyUnitListWnd::ReleaseResources()
{
    DropPayload();
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CArmyUnitListWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // Codes outside the range from mouse move to button click are reported as not handled.
    if (code < MWIN_MOUSE_MOVE || code > MWIN_BUTTON_CLICKED) {
        return 0;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of a click message hold the control's number. A click from a control not
        // named below is still reported as handled.
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_CLOSE || control == CONTROL_CANCEL) {
            OnCancel(this, 0, 0);
        } else if (control == CONTROL_ACCEPT) {
            OnAccept(this, 0, 0);
        }
        return 1;
    }
    // Mouse moves and clicks are reported as handled without doing anything.
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    (void)window;
    (void)param;
    (void)data;
    return 0;
}

CMainWndUnitListEntryWnd* CArmyUnitListWnd::GetRow(uint32_t index) const
{
    // Gives null without a list, and also for an entry of another class, so callers have to test
    // the result.
    return m_List != nullptr ? dynamic_cast<CMainWndUnitListEntryWnd*>(m_List->GetEntry(index)) : nullptr;
}

std::vector<int32_t> CArmyUnitListWnd::GetPickedUnitIds() const
{
    std::vector<int32_t> picked;
    if (m_List == nullptr) {
        return picked;
    }
    // The ids come out in row order, and only for rows that are selected and still have a unit.
    for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
        CMainWndUnitListEntryWnd* row = GetRow(index);
        if (row != nullptr && row->IsSelected() && row->PeekUnit() != nullptr) {
            picked.push_back(row->PeekUnit()->GetObjectID());
        }
    }
    return picked;
}

void CArmyUnitListWnd::DropPayload()
{
    if (m_Payload != nullptr) {
        m_Payload->Release();
        // Clearing the pointer makes a repeated call do nothing, which matters because hiding and
        // then destroying the window both come through here.
        m_Payload = nullptr;
    }
}

CArmyUnitListWnd* GetArmyUnitListWnd()
{
    return g_ArmyUnitListWnd;
}

void OpenCastSpellOnArmy(CUnit* caster, const char* spellName, int32_t tileX, int32_t tileY, int32_t castValue)
{
    CSpellRepository* repository = GetSpellRepository();
    // A missing caster, repository or name ends the request silently, as does a spell name the
    // repository does not find.
    if (caster == nullptr || repository == nullptr || spellName == nullptr) {
        return;
    }
    SmartPtr<CSpellDef> spell;
    // Attach takes over the reference FindSpell returns, so it is given back when this function
    // ends.
    spell.Attach(repository->FindSpell(spellName));
    if (!spell) {
        return;
    }
    SmartPtr<CCastSpellOnArmyMsgData> payload(
        new (std::nothrow) CCastSpellOnArmyMsgData(tileX, tileY, spell.Get(), caster, castValue));
    if (payload) {
        QueueGamePopup(CArmyUnitListWnd::POPUP_KIND, payload.Get(), false);
    }
}
