/*
 * Builds a window's controls from layout records and turns their messages into ones a screen can
 * handle by control index. LoadResources fetches the layout and queues its texture pack, and
 * CreateControlsFromLayout makes the controls and fills m_Controls. EditFieldCallback looks up a
 * message's id in that table and hands HandleMessage the position found there. Show does nothing
 * until a layout is present and the controls are marked ready. Show takes the key map and Hide
 * gives it up, and both find it through m_KeyMapName, so the name may change only after the old
 * map has been left.
 */
#include "engine/GUI/EditFieldWin.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/MemManager.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldKeyMaps.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/LoadTexturePack.h"
#include "engine/Shell/BasicGameShell.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// Message codes (the high half of a message word).
constexpr uint32_t MSG_MOUSE_MOVE = 0x8004;
constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;
constexpr uint32_t MSG_WHEEL = 0x8016;
constexpr uint32_t MSG_BUTTON_CLICKED = 0x8020;
constexpr uint32_t MSG_CHARACTER = 0x8022;
constexpr uint32_t MSG_VALUE_CHANGED = 0x8023;
constexpr uint32_t MSG_LIST_NOTIFY_A = 0x802E;
constexpr uint32_t MSG_LIST_NOTIFY_B = 0x802F;
constexpr uint32_t MSG_KEY_DOWN = 0x8033;
constexpr uint32_t MSG_LIST_NOTIFY_C = 0x8041;
// EditFieldCallback puts this code in place of MSG_VALUE_CHANGED for sliders and for scroll bars
// linked to no window.
constexpr uint32_t MSG_SLIDER_CHANGED = 0x8301;
constexpr uint32_t MSG_HOVER = 0x8500;


constexpr uint32_t IMAGE_STATE_EXTRA_FRAMES = 0x10;
constexpr uint32_t RECORD_FLAG_HIDDEN = 0x80;

// Code 0x8301 with low 3 gives 0x83010003. The mask keeps a wide low value from spilling into the
// code.
uint32_t MakeMessage(uint32_t code, uint32_t low)
{
    return (code << 16) | (low & 0xFFFFu);
}

bool IsSliderType(uint32_t type)
{
    return type == LAYOUT_TYPE_SLIDER || type == LAYOUT_TYPE_ANIMATED_SLIDER;
}

bool IsListBoxType(uint32_t type)
{
    return type == LAYOUT_TYPE_LIST_BOX || type == LAYOUT_TYPE_FORMATTED_LIST_BOX;
}

// Only text is lowered, so part must be given in lower case to match. The lambda takes an unsigned
// char because tolower is undefined for negative values, which a plain char above 127 can be.
bool ContainsNoCase(const std::string& text, const char* part)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

} // namespace

classEditFieldWin::classEditFieldWin(MWin* parent) : MWin(parent)
{
    SetId(NextControlId());
    // Born hidden: a Hide here would send leave and move messages through
    // the tree while the window is still being built.
    SetFlags(FLAG_HIDDEN);
    // Used when the window is made before there is a shell to ask.
    int32_t width = 800;
    int32_t height = 600;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        width = shell->GetDisplayWidth();
        height = shell->GetDisplayHeight();
    }
    SetPosition(0, 0);
    // The clamp comes before the narrowing to 16 bits: a width of 0 becomes 1 and 40000 becomes
    // 32767, where a bare cast would turn -1 into 65535.
    SetSize(uint16_t(std::clamp(width, 1, 32767)), uint16_t(std::clamp(height, 1, 32767)));
    SetMessageCallback(&classEditFieldWin::EditFieldCallback);
    // CollectDescendantsOfType finds nested dialogs by this type, for SetFirstShowPending and
    // ReleaseResources.
    SetControlType(CONTROL_TYPE);
}

classEditFieldWin::~classEditFieldWin()
{
    // A deleted window must never be called back by a key map it left active.
    ForgetDialogKeyMaps(this);
    m_ControlNames.clear();
    m_OwnedLayout.reset();
    // Storing null drops the one reference held on the message data.
    StoreMessageData(nullptr);
}

void classEditFieldWin::BringToFront(bool on)
{
    // Set before the key map is chosen, since SelectBuiltInKeyMap reads it. Only the two built-in
    // maps are swapped below; a map the screen named itself stays.
    m_IsPopup = on;
    MWin::BringToFront(on);
    if (m_KeyMapEnabled &&
        (m_KeyMapName == DEFAULT_EDIT_FIELD_KEY_MAP || m_KeyMapName == POPUP_KEY_MAP)) {
        // A shown window changes maps at once: the old one would go on
        // answering its keys, the new one none.
        const bool shown = !IsHidden(false);
        if (shown) {
            // Must run while m_KeyMapName still holds the old name, because the map is left by
            // name.
            UnregisterKeyMap();
        }
        SelectBuiltInKeyMap();
        if (shown) {
            RegisterKeyMap();
        }
    }
}

void classEditFieldWin::Hide(bool notifyParent)
{
    UnregisterKeyMap();
    // The hook runs before MWin::Hide, so an override still finds the window in its earlier state.
    // It also runs when the window was hidden already, as nothing here tests for that.
    OnHide();
    MWin::Hide(notifyParent);
}

void classEditFieldWin::Show()
{
    // Calling Show on a visible window does nothing at all, so it does not refresh it either.
    if (!IsHidden(false) || !m_HasLayout || !m_ControlsReady) {
        return;
    }
    MWin::Show();
    RegisterKeyMap();
    // The flag is cleared by the base OnFirstShow. An override that does not call the base is run
    // again on the next show.
    if (m_FirstShowPending) {
        OnFirstShow();
    }
    Refresh();
}

void classEditFieldWin::LoadResources()
{
    if (!m_TexturePackQueued) {
        LoadCachedLayout(m_LayoutPath.c_str(), this);
        if (CDrawManager* drawManager = GetDrawManager()) {
            SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(m_LayoutPath.c_str(), this));
            // Only a task that answers 0 here, so is not complete yet, is handed to the draw
            // manager.
            if (task->CompleteIfReady() == 0) {
                drawManager->AddTask(task.Get());
            }
        }
        m_TexturePackQueued = true;
    }
    RequestResources();
}

int classEditFieldWin::PollResources()
{
    if (!m_ControlsReady || !m_HasLayout) {
        return 0;
    }
    if (AreResourcesReady() != 0) {
        return 1;
    }
    // Only the base RequestResources sets this flag. An override that does not call it is asked
    // again on each poll until AreResourcesReady answers non-zero.
    if (!m_ResourcesRequested) {
        RequestResources();
    }
    return 0;
}

int classEditFieldWin::AreResourcesReady()
{
    return 1;
}

void classEditFieldWin::RequestResources()
{
    m_ResourcesRequested = true;
}

void classEditFieldWin::SetMessageData(CMessageData* /*data*/)
{
}

// Only the size counts, not the position, and a window larger than the display passes too. Without
// a shell the answer is false.
bool classEditFieldWin::IsFullScreen()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return false;
    }
    return GetWidth() >= shell->GetDisplayWidth() && GetHeight() >= shell->GetDisplayHeight();
}

void classEditFieldWin::RegisterKeyMap()
{
    if (!m_KeyMapEnabled) {
        return;
    }
    // The dialog taking the keys is the one on top: a control left with the
    // keyboard focus in a window under it would take them first (Enter
    // clicking a button the player cannot see).
    MWin* inside = GetKeyboardFocus();
    // Climbs from the focused control to its ancestors and stops at this window or at null. Null
    // means the focus lies outside this window or that nothing has it; the second test below tells
    // these apart.
    while (inside != nullptr && inside != this) {
        inside = inside->GetParent();
    }
    if (inside == nullptr && GetKeyboardFocus() != nullptr) {
        ClearKeyboardFocus();
    }
    RegisterDialogKeyMap(this, m_KeyMapName.c_str(), m_KeyMapTable, m_KeyMapCallback);
}

void classEditFieldWin::UnregisterKeyMap()
{
    if (m_KeyMapEnabled) {
        UnregisterDialogKeyMap(this, m_KeyMapName.c_str());
    }
}

int classEditFieldWin::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(true);
    return 1;
}

int classEditFieldWin::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(true);
    return 1;
}

int classEditFieldWin::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(true);
    return 1;
}

int classEditFieldWin::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Hide(true);
    return 1;
}

void classEditFieldWin::RefreshIfInitialized()
{
    if (IsInitialized()) {
        Refresh();
    }
}

void classEditFieldWin::Refresh()
{
}

void classEditFieldWin::OnHide()
{
}

void classEditFieldWin::OnFirstShow()
{
    m_FirstShowPending = false;
}

void classEditFieldWin::SetFirstShowPending(int pending)
{
    m_FirstShowPending = pending != 0;
    // Clearing affects this window alone; only marking goes on to the nested ones.
    if (pending == 0) {
        return;
    }
    // Each nested window marks the ones nested in it.
    std::vector<MWin*> nested;
    CollectDescendantsOfType(CONTROL_TYPE, nested);
    for (MWin* window : nested) {
        // Leaving out this window keeps the call from recursing into itself without end, should
        // the collection contain it.
        if (auto* dialog = dynamic_cast<classEditFieldWin*>(window); dialog != nullptr && dialog != this) {
            dialog->SetFirstShowPending(1);
        }
    }
}

void classEditFieldWin::ReleaseResources()
{
    std::vector<MWin*> nested;
    CollectDescendantsOfType(CONTROL_TYPE, nested);
    for (MWin* window : nested) {
        if (auto* dialog = dynamic_cast<classEditFieldWin*>(window); dialog != nullptr && dialog != this) {
            dialog->ReleaseResources();
        }
    }
    std::vector<MWin*> frames;
    CollectDescendantsOfType(LAYOUT_TYPE_PICTURE_FRAME, frames);
    for (MWin* frame : frames) {
        // The type code picks the candidates, and the cast confirms the class before a member of
        // it is called.
        if (classEFFrame* picture = dynamic_cast<classEFFrame*>(frame)) {
            picture->SetPictureFile(nullptr);
        }
    }
}

void classEditFieldWin::SetControlToolTipText(uint32_t index, const char* text, int32_t windowKind)
{
    MWin* control = GetControl(index);
    if (control == nullptr) {
        return;
    }
    control->SetToolTipText(text, windowKind);
    // The mouse must reach the control for a hover to be reported, so transparency is switched off
    // and the subtree's state worked out again. This happens for a null text as well.
    if (control->IsMouseTransparent()) {
        control->SetMouseTransparent(false);
        UpdateSubtreeMouseTransparency();
    }
}

void classEditFieldWin::SetControlToolTip(uint32_t index, CToolTipData* toolTip)
{
    MWin* control = GetControl(index);
    if (control == nullptr) {
        return;
    }
    control->SetToolTipData(toolTip);
    if (control->IsMouseTransparent()) {
        control->SetMouseTransparent(false);
        UpdateSubtreeMouseTransparency();
    }
}

int classEditFieldWin::ShowToolTip(MWin* control, int32_t x, int32_t y)
{
    if (control == nullptr) {
        return 0;
    }
    int32_t screenX = x;
    int32_t screenY = y;
    // Converts the copies in place; x and y stay local to the control, and the manager is given
    // both pairs.
    control->LocalToScreen(screenX, screenY);
    const platform::RECT owner = control->GetLayoutRect();
    // With a manager its tooltip is the only one tried, and the result is 1 whatever comes of the
    // call. The generic text window below serves only when there is no manager.
    if (CToolTipManager* manager = GetToolTipManager()) {
        SmartPtr<CToolTipData> tip;
        tip.Attach(control->GetToolTipData());
        manager->ShowToolTip(x, y, screenX, screenY, &owner, tip.Get());
        return 1;
    }
    classToolTipWin* generic = GetGenericToolTipWindow();
    const char* text = control->GetToolTipText();
    if (generic == nullptr || text == nullptr) {
        return 0;
    }
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    // The last argument is a quarter of the screen width, 256 on a screen of 1024. The window is
    // placed only once it has accepted the text.
    if (generic->ShowText(text, screenX, screenY, screenWidth / 4) == 0) {
        return 0;
    }
    generic->PlaceOnScreen(&owner, screenWidth, screenHeight);
    return 1;
}

int classEditFieldWin::OnToolTipRequest(int32_t /*index*/, MWin* /*control*/, int32_t /*x*/, int32_t /*y*/)
{
    return 0;
}

void classEditFieldWin::SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y)
{
    // Here and in SetChildRect the size comes before the position; swapping the pairs still
    // compiles.
    SetPositionAndSize(width, height, x, y, false);
    // A first child at 0, 0 is taken as the frame that fills the window and gets the new size.
    // This comes before the layout rules are applied, so a record for that child can still change
    // it.
    if (MWin* first = GetChildAt(0)) {
        if (first->GetX() == 0 && first->GetY() == 0) {
            first->SetPositionAndSize(width, height, 0, 0, false);
        }
    }
    ApplyLayoutPositions(this);
    RecalculateRects();
}

intptr_t classEditFieldWin::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (message >> 16) {
    case MSG_MOUSE_MOVE:
    case MSG_LEFT_CLICK:
    case MSG_RIGHT_CLICK:
    case MSG_WHEEL:
    case MSG_BUTTON_CLICKED:
        return 1;
    case MSG_CHARACTER:
    case MSG_KEY_DOWN: {
        // The key is the low 16 bits of param.
        const uintptr_t key = param & 0xFFFFu;
        if (key == GUI_KEY_ESCAPE || key == GUI_KEY_ENTER) {
            // Answering 0 leaves both keys unhandled here, so a focused control does not get them
            // from this window.
            return 0;
        }
        MWin* target = GetKeyTarget();
        // The message goes on as it came. After EditFieldCallback has translated it, its low half
        // is a control index and not an id.
        return target != nullptr ? target->CallMessageCallback(message, param, data) : 0;
    }
    default:
        return 0;
    }
}

HRESULT classEditFieldWin::SetLayoutFile(const char* name)
{
    return ResolveFilePath(m_LayoutPath, name);
}

void classEditFieldWin::SetLayout(const std::vector<SLayoutRecord>* records)
{
    // The choice is made on each call, so SetOwnsLayout has to come before SetLayout to have an
    // effect on it.
    if (m_OwnsLayout && records != nullptr) {
        // The copy is complete before the old vector is freed, so passing in this window's own
        // current records works.
        m_OwnedLayout = std::make_unique<std::vector<SLayoutRecord>>(*records);
        m_Layout = m_OwnedLayout.get();
    } else {
        m_OwnedLayout.reset();
        m_Layout = records;
    }
    // An empty record list counts as no layout, which keeps Show from showing the window.
    m_HasLayout = m_Layout != nullptr && !m_Layout->empty();
}

void classEditFieldWin::SetControlName(const char* name, uint32_t index)
{
    if (name != nullptr) {
        // Naming a control twice keeps the later index. The comparison is by exact case, unlike
        // FindRecordNoCase.
        m_ControlNames[name] = index;
    }
}

uint32_t classEditFieldWin::WarnMissingControls(const char* owner, const char* const* names, uint32_t count,
                                                const char* note) const
{
    uint32_t missing = 0;
    for (uint32_t index = 0; index < count; ++index) {
        // The position in names is also the control index, so the array must be in index order.
        // Called before CreateControlsFromLayout, it would report every name as missing.
        if (GetControl(index) == nullptr) {
            ++missing;
            EchoDebugMessage("WARNING: %s: the layout has no control '%s'%s%s", owner, names[index],
                             note != nullptr ? "; " : "", note != nullptr ? note : "");
        }
    }
    return missing;
}

uint32_t classEditFieldWin::CreateControlsFromLayout()
{
    if (m_Layout == nullptr || m_Layout->empty() || !m_ControlsReady) {
        return 0;
    }
    const SPathParts parts = SplitPath(m_LayoutPath);
    const CStringTableManager* tips = GetToolTipTextStore();
    // Tooltip texts come from a table named after the name part of the layout path, not after the
    // window as in GetString.
    const bool hasToolTips = tips != nullptr && tips->HasTable(parts.name.c_str());
    const bool isPack = ContainsNoCase(m_LayoutPath, ".zudedo");
    const bool isScreenFile = ContainsNoCase(m_LayoutPath, ".dxscreen");

    size_t size = 0;
    for (const auto& [name, index] : m_ControlNames) {
        // Names with the indices 0, 1 and 5 give a size of 6; entries 2 to 4 stay null and
        // GetControl answers null for them.
        size = std::max<size_t>(size, size_t(index) + 1);
    }
    // Indices beyond the number of names would make the table grow without
    // bound from a screen's mistake; the names' largest index sizes it.
    m_Controls.assign(size, CMWinHandle());

    uint32_t processed = 0;
    for (const SLayoutRecord& record : *m_Layout) {
        // Counts records, not controls: one whose control could not be made is included.
        ++processed;
        // The search covers only what has been made so far, so a parent's record has to come
        // before those of its children. A child whose parent is not found is put directly on this
        // window.
        MWin* owner = FindOwnerByName(record.parentName);
        const bool nested = owner != nullptr;
        if (owner == nullptr) {
            owner = this;
        }
        MWin* control = CreateControlFromLayout(owner, &GetEditFieldsPool(), record, nested ? 1 : 0);
        if (control == nullptr) {
            continue;
        }
        const auto named = m_ControlNames.find(control->GetName());
        // A control without a registered name still exists as a child but has no index, and its
        // messages reach HandleMessage untranslated. If two records share a name, the later
        // control takes the entry.
        if (named != m_ControlNames.end() && named->second < m_Controls.size()) {
            m_Controls[named->second].Reset(control);
        }
        if (hasToolTips) {
            // The 1 asks for null when there is no entry, so a control without a text is not given
            // placeholder words as its tooltip.
            const char* tip = tips->GetString(parts.name.c_str(), control->GetName().c_str(), 1, 0);
            if (tip != nullptr) {
                control->SetToolTipText(tip, 0);
                control->SetMouseTransparent(false);
            }
        }
        if ((record.flags & LAYOUT_FLAG_TEXTURE_PAINTER) != 0) {
            MakePainter(control, record, isScreenFile, isPack);
        }
        // Hiding comes last, when the control already has its index, tooltip and painter.
        if ((record.flags & RECORD_FLAG_HIDDEN) != 0) {
            control->Hide(true);
        }
    }
    return processed;
}

MWin* classEditFieldWin::GetControl(uint32_t index) const
{
    return index < m_Controls.size() ? m_Controls[index].Get() : nullptr;
}

// The index returned is the position in m_Controls, which EditFieldCallback writes into the
// message. The scan is linear and takes the first match; entries whose control has been deleted
// read null and are passed over.
MWin* classEditFieldWin::FindControlById(uint16_t id, int32_t& index) const
{
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        MWin* control = m_Controls[i].Get();
        if (control != nullptr && control->GetId() == id) {
            index = int32_t(i);
            return control;
        }
    }
    index = -1;
    return nullptr;
}

void classEditFieldWin::RouteButtonMessagesToSelf()
{
    for (const CMWinHandle& handle : m_Controls) {
        MWin* control = handle.Get();
        if (control != nullptr && (control->GetControlType() == LAYOUT_TYPE_BUTTON ||
                                   control->GetControlType() == LAYOUT_TYPE_EMBOSSED_BUTTON)) {
            // Only controls in the index table are reached; a button without a registered name
            // keeps its owner.
            control->SetOwner(this);
        }
    }
}

void classEditFieldWin::SetChildRect(MWin* child, int32_t width, int32_t height, int32_t x, int32_t y)
{
    if (child == nullptr) {
        return;
    }
    child->SetPositionAndSize(width, height, x, y, true);
    // Starts with the grandchildren: applying the layout to the child itself could replace the
    // rectangle just given to it.
    for (uint32_t i = 0, count = child->GetChildCount(); i < count; ++i) {
        ApplyLayoutPositions(child->GetChildAt(i));
    }
    child->RecalculateRects();
}

void classEditFieldWin::ApplyLayoutPositions(MWin* window)
{
    // This test also protects FindRecordNoCase, which dereferences m_Layout without a check.
    if (window == nullptr || m_Layout == nullptr || m_Layout->empty()) {
        return;
    }
    if (const SLayoutRecord* record = FindRecordNoCase(window->GetName())) {
        // A copy: the cached record is shared by every window of the layout.
        const SLayoutRecord copy = *record;
        copy.ApplyScripts(window);
        SetNodeDirty();
    }
    // The parent is done before its children. A window without a record is left as it is, but its
    // children are still visited.
    for (uint32_t i = 0, count = window->GetChildCount(); i < count; ++i) {
        ApplyLayoutPositions(window->GetChildAt(i));
    }
}

void classEditFieldWin::UseDefaultKeyMap(int on)
{
    if (on == 0) {
        // Comes first because it needs the name that the next line clears.
        UnregisterDialogKeyMap(this, m_KeyMapName.c_str());
        m_KeyMapName.clear();
        m_KeyMapTable = nullptr;
        m_KeyMapCallback = nullptr;
        m_KeyMapEnabled = false;
        return;
    }
    // Set before the map is chosen: SetKeyMap may call RegisterKeyMap, which returns at once while
    // this is false.
    m_KeyMapEnabled = true;
    SelectBuiltInKeyMap();
}

void classEditFieldWin::SetKeyMap(const char* name, const SKeyBinding* table, KeyMapCallback callback)
{
    // A copy, because the next line overwrites the name under which the old map has to be left.
    const std::string previous = m_KeyMapName;
    m_KeyMapName = name != nullptr ? name : "";
    m_KeyMapTable = table;
    m_KeyMapCallback = callback;
    PrepareDialogKeyMap(this, m_KeyMapName.c_str(), table, callback);
    // A shown window takes its keys from the new map at once.
    if (previous != m_KeyMapName && UnregisterDialogKeyMap(this, previous.c_str())) {
        RegisterKeyMap();
    }
}

const char* classEditFieldWin::GetString(const char* name, int nullIfMissing, int flags) const
{
    return GetTableString(GetName().c_str(), name, nullIfMissing, flags);
}

const char* classEditFieldWin::GetStringFormatted(const char* format, int32_t value, int nullIfMissing,
                                                  int flags) const
{
    const SFormatArg arg = SFormatArg::Int(value);
    // The format is checked before any number is put into it. A refused one is logged and gives
    // null or "", as nullIfMissing asks.
    if (!IsCheckedFormatSafe(format, &arg, 1)) {
        DebugMessage("ERROR: %s: string key format '%s' does not take one number", GetName().c_str(),
                     format != nullptr ? format : "(null)");
        return nullIfMissing != 0 ? nullptr : "";
    }
    // The format "Rank%d" with the value 3 gives the key "Rank3", which is then looked up in the
    // window's own table.
    const std::string key = FormatCheckedText("string key", format, "", {arg});
    return GetString(key.c_str(), nullIfMissing, flags);
}

const char* classEditFieldWin::GetTableString(const char* table, const char* name, int nullIfMissing, int flags)
{
    const CStringTableManager& tables = GetStringTableManager();
    // With no tables loaded the lookup is skipped, and flags plays no part in the answer.
    if (tables.GetEntryCount() == 0) {
        return nullIfMissing != 0 ? nullptr : "";
    }
    return tables.GetString(table, name, nullIfMissing, flags);
}

void classEditFieldWin::SetFirstShowPendingForTree(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    if (auto* dialog = dynamic_cast<classEditFieldWin*>(window)) {
        dialog->SetFirstShowPending(1);
        // SetFirstShowPending already reaches the nested windows, so the search below is needed
        // only when the root is some other kind of window.
        return;
    }
    std::vector<MWin*> nested;
    window->CollectDescendantsOfType(CONTROL_TYPE, nested);
    for (MWin* found : nested) {
        if (auto* dialog = dynamic_cast<classEditFieldWin*>(found)) {
            dialog->SetFirstShowPending(1);
        }
    }
}

void classEditFieldWin::ReleaseResourcesForTree(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    if (auto* dialog = dynamic_cast<classEditFieldWin*>(window)) {
        dialog->ReleaseResources();
        // ReleaseResources covers the nested windows itself, as in SetFirstShowPendingForTree.
        return;
    }
    std::vector<MWin*> nested;
    window->CollectDescendantsOfType(CONTROL_TYPE, nested);
    for (MWin* found : nested) {
        if (auto* dialog = dynamic_cast<classEditFieldWin*>(found)) {
            dialog->ReleaseResources();
        }
    }
}

intptr_t classEditFieldWin::EditFieldCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The cast is unchecked, so this callback may be installed only on windows of this class, as
    // the constructor does.
    classEditFieldWin* self = static_cast<classEditFieldWin*>(window);
    if (self == nullptr) {
        return 0;
    }
    const uint32_t code = message >> 16;
    int32_t index = -1;
    // The low half of an incoming message is the sender's 16-bit id.
    MWin* control = self->FindControlById(uint16_t(message & 0xFFFFu), index);
    if (control == nullptr) {
        // The message is passed on unchanged, so its low half is still an id here and not an
        // index.
        return self->HandleMessage(window, message, param, data);
    }
    const uint32_t type = control->GetControlType();
    // A click 0x80200123 from the control with id 0x0123 at index 4 becomes 0x80200004.
    uint32_t out = MakeMessage(code, uint32_t(index));
    switch (code) {
    case MSG_WHEEL:
        if (IsSliderType(type) || type == LAYOUT_TYPE_SCROLL_BAR) {
            // The control gets the original message with its id, so it can move by itself;
            // HandleMessage is still told of the wheel afterwards.
            control->CallMessageCallback(message, param, data);
        }
        break;
    case MSG_VALUE_CHANGED: {
        // A scroll bar linked to a list or text scrolls it: that stays 0x8023.
        const ScrollBar* bar = type == LAYOUT_TYPE_SCROLL_BAR ? dynamic_cast<const ScrollBar*>(control) : nullptr;
        const bool unlinkedBar = bar != nullptr && bar->GetLinkedWindow() == nullptr;
        if (IsSliderType(type) || unlinkedBar) {
            // A screen can thus handle sliders and free scroll bars under one code: 0x8023 from
            // index 2 arrives as 0x83010002.
            out = MakeMessage(MSG_SLIDER_CHANGED, uint32_t(index));
        }
        break;
    }
    case MSG_LIST_NOTIFY_A:
    case MSG_LIST_NOTIFY_B:
    case MSG_LIST_NOTIFY_C:
        if (!IsListBoxType(type)) {
            // These three notifications reach the screen from list boxes only; from other controls
            // they end here as handled.
            return 1;
        }
        break;
    case MSG_HOVER:
        if (AreGuiToolTipsEnabled()) {
            // The two halves of data are signed 16-bit coordinates: 0x0014FFFE gives x -2 and y
            // 20. Without the int16_t cast, x would be 65534.
            const int32_t x = int16_t(data & 0xFFFFu);
            const int32_t y = int16_t((data >> 16) & 0xFFFFu);
            if (control->HasToolTip()) {
                // The screen is asked first, and a non-zero answer stops the control's own
                // tooltip. The base answers 0, so ShowToolTip then runs.
                const int asked = self->OnToolTipRequest(index, control, x, y);
                return asked != 0 ? asked : self->ShowToolTip(control, x, y);
            }
            const int asked = self->OnToolTipRequest(-1, nullptr, x, y);
            if (asked == 0) {
                // The pointer left the control whose tooltip was counting
                // down for one without any: it must not come up here.
                CancelToolTipDelays();
            }
            return asked;
        }
        break;
    default:
        break;
    }
    return self->HandleMessage(window, out, param, data);
}

CMWinNode* classEditFieldWin::MakeNode()
{
    // The nothrow form gives null when memory runs out, so no exception leaves this method.
    return new (std::nothrow) CEditFieldWinNode();
}

MemManager& classEditFieldWin::GetEditFieldsPool()
{
    // Created on the first call, so it does not depend on the order in which global objects are
    // initialised.
    static MemManager pool("EditFields");
    return pool;
}

void classEditFieldWin::StoreMessageData(CMessageData* data)
{
    if (data != nullptr) {
        // The new reference is taken before the old one is dropped: storing the same object again
        // must not bring its count to zero in between.
        data->AddRef();
    }
    CMessageData* old = m_MessageData;
    // The member is replaced before Release, so code run by the release no longer finds the old
    // pointer here.
    m_MessageData = data;
    if (old != nullptr) {
        old->Release();
    }
}

MWin* classEditFieldWin::FindOwnerByName(const std::string& name)
{
    if (name.empty()) {
        return nullptr;
    }
    // Below this window only: a screen is often named like its layout's
    // root record, whose children belong under that record's frame.
    for (uint32_t i = 0, count = GetChildCount(); i < count; ++i) {
        MWin* child = GetChildAt(i);
        if (MWin* found = child != nullptr ? child->FindDescendantByName(name.c_str()) : nullptr) {
            // The first match in child order wins when several descendants share the name.
            return found;
        }
    }
    return nullptr;
}

// The caller must have made sure that m_Layout is not null.
const SLayoutRecord* classEditFieldWin::FindRecordNoCase(const std::string& name) const
{
    for (const SLayoutRecord& record : *m_Layout) {
        if (strcasecmp(record.name.c_str(), name.c_str()) == 0) {
            return &record;
        }
    }
    return nullptr;
}

void classEditFieldWin::SelectBuiltInKeyMap()
{
    if (m_IsPopup) {
        SetKeyMap(POPUP_KEY_MAP, GetPopupKeyTable(), &PopupKeyMapCallback);
    } else {
        SetKeyMap(DEFAULT_EDIT_FIELD_KEY_MAP, GetDefaultEditFieldKeyTable(), &DefaultEditFieldKeyMapCallback);
    }
}

void classEditFieldWin::MakePainter(MWin* control, const SLayoutRecord& record, bool isScreenFile, bool isPack)
{
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    if (painter.Get() == nullptr) {
        DebugMessage("EditFields:CreatePW: Failed to create texture painter for new window");
        return;
    }
    const int32_t type = record.controlType;
    painter->SetName(control->GetName().c_str());
    // Only a screen file's records supply an image file here, and picture frames are left out.
    if (isScreenFile && type != LAYOUT_TYPE_PICTURE_FRAME) {
        painter->SetImageFile(record.atlasFile.c_str());
    }
    if (isPack) {
        painter->SetSourceName(m_LayoutPath.c_str());
    }
    const platform::RECT& rect = control->GetLayoutRect();
    painter->SetRect(GFXRect{rect.left, rect.top, rect.right, rect.bottom});
    uint32_t states = 0;
    // Most types let the painter read the record and fill states. Picture frames and slide shows
    // get only the slicing, tiling, rotation and stretch values, and their states start from 0.
    if (type != LAYOUT_TYPE_PICTURE_FRAME && type != LAYOUT_TYPE_SLIDE_SHOW) {
        painter->SetFromLayoutRecord(record, states);
    } else {
        CTexturePainter::SLayoutValues values;
        values.slicing[0] = record.tileStartX;
        values.slicing[1] = record.tileStartY;
        values.slicing[2] = record.tileEndX;
        values.slicing[3] = record.tileEndY;
        values.slicing[4] = int32_t(record.slicedX);
        values.slicing[5] = int32_t(record.slicedY);
        values.further[0] = int32_t(record.tileX);
        values.further[1] = int32_t(record.tileY);
        values.rotation = record.rotation;
        values.stretch = int32_t(record.stretch);
        painter->SetLayoutValues(values);
    }
    // A range test on the type numbers: it depends on their order, and a type added between these
    // two would get the extra state bit as well.
    if (type >= LAYOUT_TYPE_PICTURE_BOX && type <= LAYOUT_TYPE_SLIDE_SHOW) {
        states |= IMAGE_STATE_EXTRA_FRAMES;
    }
    control->SetPainter(painter.Get());
    control->SetImageStates(states);
}

CGenericEditFieldWin::CGenericEditFieldWin(MWin* parent) : classEditFieldWin(parent)
{
    // The base constructor has just installed EditFieldCallback, so it is removed here in the
    // body. No ids are turned into indices for such a window, and its HandleMessage is not called
    // by that route.
    SetMessageCallback(nullptr);
}
