#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/ListBox.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/World/World.h"

namespace
{
constexpr const char* DESIGNS_CONTROL_NAMES[CUnitDesignsSubWnd::CONTROL_COUNT] = {
    "UnitDesigns_Sub_Frame", "UnitDesigns_Sub_Title", "UnitDesigns_Sub_List", "UnitDesigns_Sub_Note_Text",
    "UnitDesigns_Sub_Done_Button",
};
} // namespace

const char* const* CUnitDesignsSubWnd::GetControlNames()
{
    return DESIGNS_CONTROL_NAMES;
}

CUnitDesignsSubWnd::CUnitDesignsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CUnitDesignsSubWnd::~CUnitDesignsSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (GetUnitDesignsSubWnd() == this) {
        SetUnitDesignsSubWnd(nullptr);
    }
}

void CUnitDesignsSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!m_ControlsSetUp) {
        m_ControlsSetUp = true;
        for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
            SetControlName(DESIGNS_CONTROL_NAMES[index], index);
        }
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        RouteButtonMessagesToSelf();
        WarnMissingControls(CLASS_NAME, DESIGNS_CONTROL_NAMES, CONTROL_COUNT);
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
        }
        if (GetControl(CONTROL_NOTE) != nullptr) {
            SetStaticText(CONTROL_NOTE, GetString("ListNote", 0, 0));
        }
        if (GetControl(CONTROL_DONE_BUTTON) != nullptr) {
            SetButtonText(CONTROL_DONE_BUTTON, GetString("Done", 0, 0));
        }
    }
    classEditFieldWin::Initialize();
}

void CUnitDesignsSubWnd::Show()
{
    if (!IsInitialized()) {
        Initialize();
    }
    classEditFieldWin::Show();
    Refresh();
}

void CUnitDesignsSubWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
}

void CUnitDesignsSubWnd::Refresh()
{
    classEditFieldWin::Refresh();
    m_DesignNames.clear();
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player != nullptr) {
        for (const CDataDefObject* design : player->GetUnitDesigns()) {
            const auto* type = dynamic_cast<const CUnitType*>(design);
            if (type != nullptr && !type->GetShownDisplayName().empty()) {
                m_DesignNames.push_back(type->GetShownDisplayName());
            } else if (design != nullptr) {
                m_DesignNames.emplace_back(design->GetInternalName());
            }
        }
    }
    auto* list = dynamic_cast<ListBox*>(GetControl(CONTROL_LIST));
    if (list == nullptr) {
        return;
    }
    list->RemoveAllItems();
    if (m_DesignNames.empty()) {
        list->AddItem(GetString("NoDesigns", 0, 0), -1, ListBox::PLACE_END, 0, 0);
    }
    for (size_t index = 0; index < m_DesignNames.size(); ++index) {
        list->AddItem(m_DesignNames[index].c_str(), int32_t(index), ListBox::PLACE_END, 0, 0);
    }
}

int CUnitDesignsSubWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CUnitDesignsSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    constexpr uint32_t MSG_BUTTON = 0x8020;
    const uint32_t code = message >> 16;
    if (code == MSG_BUTTON && (message & 0xFFFFu) == CONTROL_DONE_BUTTON) {
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        return 1;
    }
    if (code == 0x8004 || code == 0x8006 || code == 0x800A) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}
