// The save-stamp dialog: the captured stamp's name, frequency, styles and
// usage rules, and its file in the stamp folder.

#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/MapEditor/MapEditorSaveStampListEntryWnd.h"
#include "game/Editors/MapEditor/MapEditorSaveStampMessageData.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampNames.h"
#include "game/Map/MapStampList.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"

#include <filesystem>
#include <string>
#include <system_error>

CMapEditorSaveStampWnd* g_pMapEditorSaveStampWnd = nullptr;

namespace
{
constexpr const char* SAVE_STAMP_WND_CLASS = "CMapEditorSaveStampWnd";
constexpr const char* SAVE_STAMP_WND_TABLE = "MapEditorSaveStampWnd";
constexpr const char* SAVE_STAMP_ENTRY_LAYOUT = "screens\\SaveStampEntryWnd.zudedo";
constexpr int32_t SAVE_STAMP_POPUP_KIND = 24;
constexpr int32_t SAVE_STAMP_NAME_LENGTH = 64;

// The order is the stamp's frequency value, since the spinner's index goes straight to
// SetFrequency: "Rare" is 2. Each word is also the key of its shown text.
constexpr const char* SAVE_STAMP_FREQUENCY_NAMES[CMapEditorSaveStampWnd::FREQUENCY_COUNT] = {
    "NoInclusion", "Unique", "Rare", "Uncommon", "Common",
};
// The style and rule names are the stamp files' (MapStampNames.h).
static_assert(CMapEditorSaveStampWnd::RULE_COUNT == CMapStamp::USAGE_BIT_COUNT);

const char* SaveStampWndText(const char* key)
{
    return classEditFieldWin::GetTableString(SAVE_STAMP_WND_TABLE, key, 0, 0);
}

std::string SaveStampWndTextOr(const char* key, const char* fallback)
{
    // Passes 1 where SaveStampWndText passes 0, and treats a null result as a missing text that
    // the fallback replaces.
    const char* text = classEditFieldWin::GetTableString(SAVE_STAMP_WND_TABLE, key, 1, 0);
    return text != nullptr ? text : fallback;
}

// The bit's number; -1 for a word that is not one bit.
int32_t SaveStampBitNumber(uint32_t bit)
{
    // 8 gives 3, while 0 and 6 match no single shift and give -1. The unsigned 1u keeps the shift
    // by 31 well defined.
    for (int32_t number = 0; number < 32; ++number) {
        if (bit == (1u << number)) {
            return number;
        }
    }
    return -1;
}

void ReportSaveStampFailure(const char* key, const char* fallback, const std::string& value)
{
    const std::string title = SaveStampWndTextOr("SaveFailedTitle", "Not Saved");
    const std::string format = SaveStampWndTextOr(key, fallback);
    // The pattern may come from the text table, so it goes through the checked formatter together
    // with the built-in wording, and the name or path is passed only as an argument.
    const std::string text =
        FormatCheckedText("save stamp failure", format.c_str(), fallback, {SFormatArg::Text(value.c_str())});
    GetGamePresentation().ShowMessageBox(title.c_str(), text.c_str(), nullptr, 1);
}
} // namespace

CMapEditorSaveStampWnd::CMapEditorSaveStampWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorSaveStampWnd");
    SetLayoutFile("screens/SaveStampDiologueWnd.zudedo");
    // Inside this constructor the call reaches the class's own LoadResources, so the row layout is
    // queued as well.
    LoadResources();
    RegisterPopupWindow(SAVE_STAMP_WND_CLASS, this);
}

CMapEditorSaveStampWnd::~CMapEditorSaveStampWnd()
{
    UnregisterPopupWindow(SAVE_STAMP_WND_CLASS, this);
    // The list was told not to own its rows, so they are deleted here, while the base class still
    // stands.
    DeleteRuleEntries();
    m_Stamp.Reset();
    if (g_pMapEditorSaveStampWnd == this) {
        g_pMapEditorSaveStampWnd = nullptr;
    }
}

void CMapEditorSaveStampWnd::LoadResources()
{
    // The row layout is requested along with the dialog's own because Initialize builds the rule
    // rows right away.
    QueueExtraLayouts(m_EntryLayoutQueued, {SAVE_STAMP_ENTRY_LAYOUT});
    classEditFieldWin::LoadResources();
}

void CMapEditorSaveStampWnd::Initialize()
{
    // A second run would add every frequency and style to the spinners again, and their indexes
    // would no longer be the stamp's values.
    if (IsInitialized()) {
        return;
    }
    // An entry's index becomes its control number and must agree with the CONTROL_ constants that
    // the code below and HandleMessage use.
    static const char* const names[] = {
        "Save_Stamp_Title",
        "Save_Stamp_Name_Title",
        "Save_Stamp_Name_Value",
        "Save_Stamp_Frequency_Title",
        "Save_Stamp_Frequency_Spinner",
        "Save_Stamp_Type_Title",
        "Save_Stamp_Type_Spinner",
        "Save_Stamp_Rules_Title",
        "Save_Stamp_Rules_List",
        "Save_Stamp_Cancel_Button",
        "Save_Stamp_Save_Button",
    };
    constexpr uint32_t count = sizeof(names) / sizeof(names[0]);
    for (uint32_t index = 0; index < count; ++index) {
        SetControlName(names[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMapEditorSaveStampWnd", names, count);
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_TITLE, SaveStampWndText("Title"));
    SetStaticText(CONTROL_NAME_TITLE, SaveStampWndText("Name"));
    SetStaticText(CONTROL_FREQUENCY_TITLE, SaveStampWndText("Frequency"));
    SetStaticText(CONTROL_STYLE_TITLE, SaveStampWndText("Style"));
    SetStaticText(CONTROL_RULES_TITLE, SaveStampWndText("Rules"));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    SetButtonText(CONTROL_SAVE, GetTableString("General", "Save", 0, 0));
    SetEntryField(CONTROL_NAME, "", SAVE_STAMP_NAME_LENGTH);

    // Either cast yields null when the layout lacks the spinner or has another control in its
    // place, so each later use tests the pointer.
    m_FrequencySpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_FREQUENCY));
    m_StyleSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_STYLE));
    if (m_FrequencySpinner != nullptr) {
        // As owner, the dialog gets the spinner's change notices in HandleMessage.
        m_FrequencySpinner->SetOwner(this);
        for (const char* name : SAVE_STAMP_FREQUENCY_NAMES) {
            m_FrequencySpinner->AddValue(SaveStampWndText(name), false, name);
        }
    }
    if (m_StyleSpinner != nullptr) {
        m_StyleSpinner->SetOwner(this);
        // Styles are added in number order, so the selected index is the style number that
        // HandleMessage gives to AddStyle.
        for (int32_t style = 0; style < GetNumStampStyles(); ++style) {
            const char* name = GetStampStyleName(style);
            m_StyleSpinner->AddValue(SaveStampWndText(name), false, name);
        }
    }

    auto* list = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RULES));
    if (list != nullptr) {
        // The dialog keeps its entries for its whole life: the list only
        // shows them.
        list->SetOwnsEntries(false);
    }
    DeleteRuleEntries();
    for (int32_t number = 0; number < RULE_COUNT; ++number) {
        // Rule 3 gets the bit 1 << 3 = 8; SetRuleBit turns 8 back into 3 when the row reports a
        // tick.
        auto* entry = new CMapEditorSaveStampListEntryWnd(list, this, 1u << number);
        if (FAILED(entry->CreateFromLayout())) {
            // A row without a layout is still kept, so that a row's index in m_RuleEntries stays
            // equal to its rule number.
            EchoDebugMessage("WARNING: CMapEditorSaveStampWnd: the rule '%s' has no row layout",
                             GetStampUsageName(int32_t(number)));
        }
        entry->SetTitle(SaveStampWndText(GetStampUsageName(int32_t(number))));
        entry->SetChecked(false);
        m_RuleEntries.push_back(entry);
        if (list != nullptr) {
            list->AddEntry(entry, 0, false);
        }
    }
    if (list != nullptr) {
        // The list is laid out once, after the last row is in.
        list->RefreshLayout(true);
    }
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CMapEditorSaveStampWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // Answers 0, not ready, for as long as the queued row layout is outstanding, even when the
    // dialog's own layout has arrived.
    if (m_EntryLayoutQueued && !AreExtraLayoutsReady({SAVE_STAMP_ENTRY_LAYOUT})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorSaveStampWnd::SetMessageData(CMessageData* data)
{
    auto* request = dynamic_cast<CMapEditorSaveStampMessageData*>(data);
    if (request == nullptr) {
        if (data != nullptr) {
            EchoDebugMessage("WARNING: CMapEditorSaveStampWnd: a record that is no save-stamp request is ignored");
        }
        return;
    }
    // The spinners and rule rows must exist before ShowStamp can set them.
    Initialize();
    ShowStamp(request->GetStamp());
}

void CMapEditorSaveStampWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    // Drops the dialog's reference whichever way it closes. Spinner notices and rule ticks that
    // come afterwards find no stamp and change nothing.
    m_Stamp.Reset();
}

intptr_t CMapEditorSaveStampWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        if (control == CONTROL_CANCEL) {
            PlayButtonClickSound();
            Hide(true);
        } else if (control == CONTROL_SAVE) {
            PlayButtonClickSound();
            // A refused or failed save returns 0 and the dialog stays open with the typed name
            // still in its field.
            if (Save() != 0) {
                Hide(true);
            }
        }
        return 1;
    }
    if (code == CSpinner::MSG_CHANGED) {
        // The program's own selections (ShowStamp) are no choices: taking
        // them would add the shown style to every stamp opened.
        if (m_Stamp && data != 1) {
            if (control == CONTROL_FREQUENCY && m_FrequencySpinner != nullptr) {
                PlaySmallButtonSound();
                // Frequency, style and rules are written to the held stamp at once; the name alone
                // waits for Save.
                m_Stamp->SetFrequency(int32_t(m_FrequencySpinner->GetSelectedIndex()));
            } else if (control == CONTROL_STYLE && m_StyleSpinner != nullptr) {
                PlaySmallButtonSound();
                const int32_t style = int32_t(m_StyleSpinner->GetSelectedIndex());
                // Every stamp of a style is also a generic one.
                if (style != 0) {
                    m_Stamp->AddStyle(0);
                }
                m_Stamp->AddStyle(style);
            }
        }
        return 0;
    }
    // Enter in the name field, which keeps the key from the dialog's keys.
    if (code == EntryField::MSG_ENTER) {
        // Takes the same path as the accept key; OnAccept uses none of its arguments.
        OnAccept(this, 0, 0);
        return 1;
    }
    if (code == MWIN_VALUE_CHANGED || code == 0x8056u || code == 0x8057u || code == MWIN_SLIDER_PASSED_ON) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

int CMapEditorSaveStampWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Unlike the map dialog's, this Save does not hide the window, so its callers do so when it
    // returns nonzero.
    if (Save() != 0) {
        Hide(true);
    }
    return 1;
}

int CMapEditorSaveStampWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(true);
    return 1;
}

int CMapEditorSaveStampWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMapEditorSaveStampWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CMapEditorSaveStampWnd::ShowStamp(CMapStamp* stamp)
{
    // The member takes its own reference, so the stamp outlives the record that brought it.
    m_Stamp = stamp;
    // Without a stamp the controls go back to defaults: the default name, the first entry of both
    // spinners and no rule ticked.
    if (!m_Stamp) {
        SetEntryField(CONTROL_NAME, SaveStampWndText("DefaultStampName"), 0);
        if (m_FrequencySpinner != nullptr) {
            m_FrequencySpinner->SetSelectedIndex(0);
        }
        if (m_StyleSpinner != nullptr) {
            m_StyleSpinner->SetSelectedIndex(0);
        }
        for (CMapEditorSaveStampListEntryWnd* entry : m_RuleEntries) {
            entry->SetChecked(false);
        }
        return;
    }
    SetEntryField(CONTROL_NAME, m_Stamp->GetDisplayName(), 0);
    if (m_FrequencySpinner != nullptr) {
        // The frequency value is used directly as the index, which relies on the order of
        // SAVE_STAMP_FREQUENCY_NAMES.
        m_FrequencySpinner->SetSelectedIndex(uint32_t(m_Stamp->GetFrequency()));
    }
    if (m_StyleSpinner != nullptr) {
        // The spinner shows one style, so the lowest-numbered one wins: a stamp with styles 2 and
        // 4 shows 2.
        for (int32_t style = 0; style < STYLE_COUNT; ++style) {
            if (m_Stamp->HasStyle(style)) {
                m_StyleSpinner->SetSelectedIndex(uint32_t(style));
                break;
            }
        }
    }
    RefreshRuleEntries();
}

void CMapEditorSaveStampWnd::SetRuleBit(uint32_t bit, bool checked)
{
    const int32_t number = SaveStampBitNumber(bit);
    // Ignores a tick while no stamp is held, and a word that is not exactly one bit.
    if (!m_Stamp || number < 0) {
        return;
    }
    // Has to be read before the change, since the test below compares the result with it.
    const uint32_t before = m_Stamp->GetRules();
    if (checked) {
        m_Stamp->SetUsageFlag(number);
    } else {
        m_Stamp->ClearUsageFlag(number);
    }
    // The rules keep themselves consistent (one terrain unless several are
    // allowed, one size, ...): when they moved more than this bit, or
    // refused it, the entries follow the stamp.
    const uint32_t expected = checked ? (before | bit) : (before & ~bit);
    if (m_Stamp->GetRules() != expected) {
        RefreshRuleEntries();
    }
}

void CMapEditorSaveStampWnd::RefreshRuleEntries()
{
    // No stamp counts as no rules, which unticks every row.
    const uint32_t rules = m_Stamp ? m_Stamp->GetRules() : 0u;
    for (CMapEditorSaveStampListEntryWnd* entry : m_RuleEntries) {
        entry->SetChecked((rules & entry->GetBit()) != 0);
    }
}

int32_t CMapEditorSaveStampWnd::Save()
{
    if (!m_Stamp) {
        // With nothing to save the answer is still 1, so the callers close the dialog.
        return 1;
    }
    const char* typed = GetEntryFieldText(CONTROL_NAME);
    const std::string name = typed != nullptr ? typed : "";
    // Covers the empty name and one made only of spaces in a single test, as both yield npos.
    if (name.find_first_not_of(' ') == std::string::npos) {
        EchoDebugMessage("WARNING: CMapEditorSaveStampWnd: a stamp needs a name; the dialog stays open");
        return 0;
    }
    // An unchanged name skips the checks for a taken name below. The comparison is exact, so a
    // change of case alone counts as a rename.
    const bool renamed = name != m_Stamp->GetInternalName();
    if (renamed) {
        // Another stamp's name would make this stamp write over that
        // stamp's file (and two stamps answer to one name).
        SmartPtr<CMapStamp> other;
        // Attach takes over the reference that the lookup returns; it is released when other goes
        // out of scope.
        other.Attach(FindMapStampByName(name.c_str()));
        std::string fileName;
        MakeSafeFileName(name.c_str(), fileName, true, nullptr, "xml");
        // The path is built in the folder matching the stamp's kind, core or user, so a file of
        // the same name in the other folder is no clash.
        const std::string path =
            JoinPath(m_Stamp->IsCore() != 0 ? GetCoreStampFolder() : GetUserStampFolder(), fileName);
        std::error_code error;
        // Different names can turn into one safe file name. When that file is the stamp's own
        // source file it does not count as taken. With the error_code, a failed look-up gives
        // false instead of throwing.
        const bool fileTaken = std::filesystem::exists(path, error) && path != m_Stamp->GetSourceFile();
        // Two separate clashes are caught: a listed stamp that answers to the name, and a file on
        // disk that no listed stamp of that name accounts for.
        if ((other && other.Get() != m_Stamp.Get()) || fileTaken) {
            EchoDebugMessage("WARNING: CMapEditorSaveStampWnd: the stamp name '%s' is taken (%s); the dialog stays "
                             "open",
                             name.c_str(), path.c_str());
            ReportSaveStampFailure("StampNameTaken", "There is already a stamp named %s.", name);
            return 0;
        }
    }
    // The names are set before the writer runs, since it gets only the stamp and takes the name
    // from there.
    m_Stamp->SetDisplayName(name.c_str());
    if (renamed) {
        // The stamp list finds stamps by their name's hash, wherever they
        // stand: the new name needs no re-sorting.
        m_Stamp->SetInternalName(name.c_str(), 1);
    }
    // The name is this stamp's own: writing over its file is the point of
    // saving it again.
    if (!SaveMapStampToFile(m_Stamp.Get(), 1, false)) {
        // The writer logged what failed; the designer hears of it.
        const std::string path = m_Stamp->GetSourceFile();
        ReportSaveStampFailure("SaveStampFailed", "The stamp could not be saved as %s.", path);
        return 0;
    }
    if (CMapEditorViewWindow* view = CurrentMapEditorView) {
        // Reached only after a successful write, so a failed one leaves the view its working
        // stamp. The dialog's own reference keeps the stamp alive until Hide.
        view->ReleaseWorkingStamp();
    }
    return 1;
}

CMapEditorSaveStampListEntryWnd* CMapEditorSaveStampWnd::GetRuleEntry(size_t index) const
{
    // The index is the rule number; one past the end, or any index before Initialize has made the
    // rows, gives null.
    return index < m_RuleEntries.size() ? m_RuleEntries[index] : nullptr;
}

void CMapEditorSaveStampWnd::DeleteRuleEntries()
{
    // Each entry leaves its list (when that still stands) as it goes.
    for (CMapEditorSaveStampListEntryWnd* entry : m_RuleEntries) {
        delete entry;
    }
    // Clearing the pointers lets Initialize and the destructor both call this without deleting a
    // row twice.
    m_RuleEntries.clear();
}

int OpenSaveStampDialog(CMapStamp* stamp)
{
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The record takes a reference on the stamp, so the caller may drop its own while the popup
    // waits in the queue. A null stamp is allowed and opens the dialog with defaults.
    SmartPtr<CMapEditorSaveStampMessageData> request(new CMapEditorSaveStampMessageData(stamp));
    QueueGamePopup(SAVE_STAMP_POPUP_KIND, request.Get(), false);
    return 1;
}
