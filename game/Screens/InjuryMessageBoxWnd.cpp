/*
 * Shows one injury report at a time and passes on its dismissal. SetMessageData checks the
 * record's type, builds the controls if needed, stores the record and fills the portrait, texts
 * and injury from it. The Done button arrives in HandleMessage, which calls Close; Close takes the
 * record out of the window, reports the answer and hides the box. Hide and ReleaseResources drop
 * the record too, so after either of them Close has nothing to report. The controls serve one
 * report after another, so ShowPortrait and ShowInjury also have to replace what the last one
 * left.
 */
#include "game/Screens/InjuryMessageBoxWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InjuryMessageBoxData.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* INJURY_BOX_CLASS_NAME = "CInjuryMessageBoxWnd";
constexpr const char* INJURY_BOX_WINDOW_NAME = "InjuryMessageBoxWnd";
} // namespace

CInjuryMessageBoxWnd::CInjuryMessageBoxWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(INJURY_BOX_WINDOW_NAME);
    SetLayoutFile("screens/InjuryMessageBoxWnd.zudedo");
    // Loaded only when a report is first due: most games never show one.
    RegisterPopupWindow(INJURY_BOX_CLASS_NAME, this);
}

CInjuryMessageBoxWnd::~CInjuryMessageBoxWnd()
{
    UnregisterPopupWindow(INJURY_BOX_CLASS_NAME, this);
}

void CInjuryMessageBoxWnd::Initialize()
{
    // Both PollResources and SetMessageData lead here, so a later call must not build the controls
    // again.
    if (IsInitialized()) {
        return;
    }
    // Ties the control names to the ids used in the rest of the class, before the controls are
    // created. The strings are lookup keys, so their spelling matters, odd as it is.
    SetControlName("Injury_Diologe_Madallion", CONTROL_MEDALLION);
    SetControlName("Injury_Diologe_Title", CONTROL_TITLE);
    SetControlName("Injury_Message_Title", CONTROL_MESSAGE);
    SetControlName("Injury_Done_Button", CONTROL_DONE);
    SetControlName("Injury_Injury_Back", CONTROL_INJURY_BACK);
    SetControlName("Injury_Name_Title", CONTROL_INJURY_NAME);
    SetControlName("Injury_Icon_Picture", CONTROL_INJURY_ICON);
    // PollResources calls only once a layout is there; SetMessageData may come earlier, and then
    // the layout is loaded here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // The medallion's control type is registered before the layout creates its controls, since the
    // cast to CMedallionBox below depends on a control of that class.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_DONE, GetTableString("General", "Ok", 0, 0));
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
    }
    classEditFieldWin::Initialize();
}

int CInjuryMessageBoxWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CInjuryMessageBoxWnd::Hide(bool notifyParent)
{
    StoreMessageData(nullptr);
    classEditFieldWin::Hide(notifyParent);
}

void CInjuryMessageBoxWnd::SetMessageData(CMessageData* data)
{
    const auto* report = dynamic_cast<const CInjuryMessageBoxData*>(data);
    // Refused before anything is stored or drawn, so a report already on show keeps its record and
    // its texts.
    if (report == nullptr) {
        EchoDebugMessage("WARNING: CInjuryMessageBoxWnd: a popup without an injury report is ignored");
        return;
    }
    Initialize();
    StoreMessageData(data);
    ShowPortrait(report->GetUnitId());
    SetStaticText(CONTROL_TITLE, report->GetReportTitle());
    SetFormattedText(CONTROL_MESSAGE, report->GetReportMessage());
    ShowInjury(report->GetInjuryId());
}

// Returns 1 without calling Close, so the key changes nothing: the record stays held and the box
// stays open. The three methods below do the same.
int CInjuryMessageBoxWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CInjuryMessageBoxWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CInjuryMessageBoxWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CInjuryMessageBoxWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CInjuryMessageBoxWnd::ReleaseResources()
{
    StoreMessageData(nullptr);
    classEditFieldWin::ReleaseResources();
}

intptr_t CInjuryMessageBoxWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                            uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message hold the id of the control. A click on another button
        // closes nothing but still returns 1.
        if ((message & 0xFFFF) == CONTROL_DONE) {
            Close();
        }
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CInjuryMessageBoxWnd::Close()
{
    // Let go before the hook hears it: a second press, or a hook that
    // closes the box itself, finds nothing left to report.
    SmartPtr<CMessageData> record(GetMessageData());
    // The local reference keeps the record alive for the hook after the window has let go of its
    // own.
    StoreMessageData(nullptr);
    if (record) {
        NotifyMessageBoxAnswer(record.Get(), MESSAGE_BOX_RESULT_OK, 0, nullptr);
    }
    Hide(true);
}

void CInjuryMessageBoxWnd::ShowPortrait(int32_t unitId)
{
    auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
    const CWorld* world = GetWorld();
    SmartPtr<CUnit> unit;
    if (world != nullptr) {
        unit.Attach(world->GetUnitByID(unitId));
    }
    if (!unit) {
        // A missing unit costs only the picture; title, message and injury are still shown.
        EchoDebugMessage("WARNING: CInjuryMessageBoxWnd: unit %d is gone, the portrait stays empty", unitId);
    }
    if (medallion == nullptr) {
        return;
    }
    if (unit) {
        medallion->SetUnit(unit.Get());
    } else {
        // Without this the medallion would go on showing the unit of an earlier report.
        medallion->ClearImage();
    }
}

void CInjuryMessageBoxWnd::ShowInjury(int32_t injuryId)
{
    // Set for both cases: an id of 0 hides the panel, and any other id brings it back after a
    // report that had hidden it.
    HideControl(CONTROL_INJURY_BACK, injuryId == 0, false);
    if (injuryId == 0) {
        return;
    }
    SmartPtr<CAbilityBonusOption> injury;
    injury.Attach(FindAbilityBonusOptionByHash(injuryId));
    if (!injury) {
        // The report still says an injury was suffered, only not which.
        EchoDebugMessage("WARNING: CInjuryMessageBoxWnd: injury %d names no ability bonus option", injuryId);
        // Name, icon and tooltip are all overwritten here, or those of an earlier injury would
        // stand beside this report.
        SetStaticText(CONTROL_INJURY_NAME, GetString("UnknownInjury", 0, 0));
        SetPictureFrame(CONTROL_INJURY_ICON, "", true);
        SetControlToolTipText(CONTROL_INJURY_ICON, "", TOOLTIP_WINDOW_BASIC);
        return;
    }
    const std::string icon = ResolveScreenPicture(INJURY_BOX_WINDOW_NAME, injury->GetIcon());
    SetPictureFrame(CONTROL_INJURY_ICON, icon.c_str(), true);
    SetStaticText(CONTROL_INJURY_NAME, injury->GetDisplayName().c_str());
    std::string toolTip = injury->GetDisplayName() + ": " + injury->GetDescription();
    // The limit counts bytes and the cut falls on the start of a character: 300 bytes of plain
    // ASCII become 255, while a shorter text keeps its length.
    toolTip.resize(CutInjuryReportLength(toolTip.c_str(), TOOLTIP_MAX));
    SetControlToolTipText(CONTROL_INJURY_ICON, toolTip.c_str(), TOOLTIP_WINDOW_BASIC);
}

CInjuryMessageBoxWnd* GetInjuryMessageBoxWnd()
{
    // Null as well when the window registered under the name is of another class.
    return dynamic_cast<CInjuryMessageBoxWnd*>(FindPopupWindow(INJURY_BOX_CLASS_NAME));
}
