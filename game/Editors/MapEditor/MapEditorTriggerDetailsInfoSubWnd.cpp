// The trigger details' info page: the trigger's name and player id.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsInfoSubWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Triggers/GameTrigger.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace
{
// Lets a trigger's name and player id be edited in two entry fields. The page holds one counted
// reference to the trigger, and ShowTrigger copies its values into the fields. Every key typed
// comes back through HandleMessage, whose edit handlers write the field's text to the trigger at
// once; CommitEdits runs the same two handlers again. Filling the fields needs both a trigger and
// an initialised page, so SetTrigger and Initialize may come in either order and the later one
// does the filling.
constexpr const char* INFO_PAGE_CLASS = "CMapEditorTriggerDetailsInfoSubWnd";
constexpr const char* INFO_PAGE_TABLE = "MapEditorTriggerDetailsWnd";
// Notices the page takes without acting on them.
constexpr uint32_t INFO_PAGE_IGNORED_MESSAGES[] = {0x8004, 0x8006, 0x800A, 0x8017, 0x8020, 0x8023,
                                                   0x8050, 0x8056, 0x8057, 0x8301, 0x8400, 0x8405};

// A name's place here is its control index, so the order must match CONTROL_NAME_TITLE (0) to
// CONTROL_PLAYER (3).
constexpr const char* INFO_PAGE_CONTROL_NAMES[] = {
    "Trigger_Info_Trigger_Name_Title",
    "Trigger_Info_Player_ID_Title",
    "Trigger_Info_Trigger_Name_Entry",
    "Trigger_Info_Player_ID_Entry",
};

// The leading number of the text as atoi reads it, held to 32 bits: a
// field full of digits must not overflow.
int32_t ReadInfoPageNumber(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    // strtoll stops at the first character that is no digit, gives 0 when there is no number, and
    // stops at the long long limits on overflow. The clamp then narrows the rest: "12abc" gives
    // 12, "99999999999" gives 2147483647.
    const long long number = std::strtoll(text, nullptr, 10);
    return int32_t(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
}
} // namespace

CMapEditorTriggerDetailsInfoSubWnd::CMapEditorTriggerDetailsInfoSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditTriggerDetailsInfoSubWnd");
    SetLayoutFile("screens\\MapEditTriggerDetailsInfoSubWnd.zudedo");
}

CMapEditorTriggerDetailsInfoSubWnd::~CMapEditorTriggerDetailsInfoSubWnd()
{
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
        m_Trigger = nullptr;
    }
}

void CMapEditorTriggerDetailsInfoSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    // Comes after the base class's Initialize because ShowTrigger returns early while
    // IsInitialized() is false. It shows a trigger that was set before the controls existed.
    ShowTrigger();
}

intptr_t CMapEditorTriggerDetailsInfoSubWnd::HandleMessage(MWin* /*window*/, uint32_t message,
                                                           uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    // A field is edited by each key typed and again by Enter.
    if (code == EntryField::MSG_TEXT_CHANGED || code == EntryField::MSG_ENTER) {
        if (index == CONTROL_NAME) {
            OnNameEdited();
        } else if (index == CONTROL_PLAYER) {
            OnPlayerEdited();
        }
        return 0;
    }
    for (uint32_t ignored : INFO_PAGE_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

void CMapEditorTriggerDetailsInfoSubWnd::SetTrigger(CGameTrigger* trigger)
{
    // The new reference is taken before the old one is dropped: with the same trigger passed
    // again, releasing first could destroy it.
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
    ShowTrigger();
}

void CMapEditorTriggerDetailsInfoSubWnd::CommitEdits()
{
    if (m_Trigger == nullptr || !IsInitialized()) {
        return;
    }
    OnNameEdited();
    OnPlayerEdited();
}

int32_t CMapEditorTriggerDetailsInfoSubWnd::ParsePlayerId(const char* text)
{
    const int32_t number = ReadInfoPageNumber(text);
    // "-5" gives -1 and "7" gives 7. Null or empty text reads as 0, so it means player 0 and not
    // "no player".
    return number < LOWEST_PLAYER_ID ? LOWEST_PLAYER_ID : number;
}

void CMapEditorTriggerDetailsInfoSubWnd::SetupControls()
{
    for (uint32_t index = 0; index < uint32_t(std::size(INFO_PAGE_CONTROL_NAMES)); ++index) {
        SetControlName(INFO_PAGE_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(INFO_PAGE_CLASS, INFO_PAGE_CONTROL_NAMES, uint32_t(std::size(INFO_PAGE_CONTROL_NAMES)));

    SetStaticText(CONTROL_NAME_TITLE, GetTableString(INFO_PAGE_TABLE, "TriggerNameEntry", 0, 0));
    SetStaticText(CONTROL_PLAYER_TITLE, GetTableString(INFO_PAGE_TABLE, "PlayerIDEntry", 0, 0));
    // Digits and a leading minus only.
    if (auto* player = dynamic_cast<EntryField*>(GetControl(CONTROL_PLAYER))) {
        player->SetIntegerOnly(true);
    }
}

void CMapEditorTriggerDetailsInfoSubWnd::ShowTrigger()
{
    if (m_Trigger == nullptr || !IsInitialized()) {
        return;
    }
    // Each field is tested on its own, so a layout that lacks one still shows the other.
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, m_Trigger->GetName(), 0);
    }
    if (GetControl(CONTROL_PLAYER) != nullptr) {
        // The longest value, "-2147483648", takes 11 characters and the terminator.
        char number[16];
        std::snprintf(number, sizeof(number), "%d", int(m_Trigger->GetPlayerID()));
        SetEntryField(CONTROL_PLAYER, number, 0);
    }
}

void CMapEditorTriggerDetailsInfoSubWnd::OnNameEdited()
{
    if (m_Trigger == nullptr || GetControl(CONTROL_NAME) == nullptr) {
        return;
    }
    if (const char* name = GetEntryFieldText(CONTROL_NAME)) {
        m_Trigger->SetName(name);
    }
}

void CMapEditorTriggerDetailsInfoSubWnd::OnPlayerEdited()
{
    if (GetControl(CONTROL_PLAYER) == nullptr) {
        return;
    }
    const char* text = GetEntryFieldText(CONTROL_PLAYER);
    const int32_t player = ParsePlayerId(text);
    // The field shows what the trigger keeps.
    if (player != ReadInfoPageNumber(text)) {
        SetEntryField(CONTROL_PLAYER, "-1", 0);
        // Typing goes on after the text, not before it.
        if (auto* field = dynamic_cast<EntryField*>(GetControl(CONTROL_PLAYER))) {
            field->SetCursor(field->GetCharacterCount());
        }
    }
    // The field is corrected even with no trigger held; only the storing needs one.
    if (m_Trigger != nullptr) {
        m_Trigger->SetPlayerID(player);
    }
}
