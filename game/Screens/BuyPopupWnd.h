#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CBuyPopupWndMessageData;
class CSpinner;

// The amount popup (popup kind 40, "BuyPopupWnd"): a whole number chosen
// with a spinner and up to four step buttons, placed beside the row it was
// opened from. Every change of the number reaches the payload at once as a
// difference (OnValueChanged), so the caller's state follows the spinner
// live; OK keeps the number, Cancel reports the negated total and so takes
// back everything reported.
//
// Made hidden by the shell's window factory, registered as the kind's window
// and kept in the program-wide GetBuyPopupWnd.
//
// Ownership: one reference on the payload while open; the spinner is a
// child control (borrowed).
//
// Threads: game thread.
class CBuyPopupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_OK = 2;
    static constexpr uint32_t CONTROL_CANCEL = 3;
    static constexpr uint32_t CONTROL_STEP_FIRST = 4;   // 4 .. 7
    static constexpr uint32_t STEP_BUTTON_COUNT = 4;
    static constexpr uint32_t CONTROL_SPINNER = 8;
    static constexpr uint32_t CONTROL_SPINNER_VALUE = 9;
    static constexpr uint32_t CONTROL_COUNT = 10;
    static constexpr const char* CLASS_NAME = "CBuyPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\BuyPupupWnd.zudedo";
    static constexpr const char* STRING_TABLE = "BuyPopupWnd";
    static constexpr const char* OFF_SCREEN_WARNING =
        "WARNING: Buy popup wnd is trying to appear off screen, moving it on screen";

    // Hidden, a child of the parent; registers as the kind's window and the
    // global.
    explicit CBuyPopupWnd(MWin* parent);
    // Unregisters, clears the global when it is this window.
    ~CBuyPopupWnd() override;

    // Once: SetupControls, then the base.
    void Initialize() override;
    // Placed beside the payload's anchor (Place), spinner and its field
    // shown, then the base.
    void Show() override;
    // The layout loaded unless it is, then the base.
    void LoadResources() override;
    // Initialises once the layout is in, then the base.
    int PollResources() override;
    // Initialises when needed and releases the previous payload. A
    // CBuyPopupWndMessageData is kept: title, range, initial value, step
    // buttons; the initial value is reported as a change from 0. Another
    // class is ignored (nothing reported).
    void SetMessageData(CMessageData* data) override;
    // Nothing: the popup shows only what SetMessageData set.
    void Refresh() override;
    void OnFirstShow() override;
    // The payload released, then the base.
    void ReleaseResources() override;
    // Enter confirms, Escape cancels (the key map's commands).
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // Clicks and spinner changes report the spinner's new value; button
    // commands go to OnButton. Codes outside 0x8006 .. 0x8050 answer 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Files the control names, makes the controls, takes the size of the
    // back, the OK and Cancel texts, the spinner kept and its text field
    // attached. A layout without a control: one warning, the rest works.
    void SetupControls();
    // 2 Confirm, 3 Cancel, 4 .. 7 ApplyStep; others nothing.
    void OnButton(uint32_t index);
    // Hidden; the spinner's value less the value reported so far reported
    // when they differ; the payload released.
    void Confirm();
    // Hidden; the negated reported total reported with cancelled 1; the
    // payload released.
    void Cancel();
    // Button 4 .. 7: its step added to the spinner (clamped to its range)
    // and the difference reported.
    void ApplyStep(uint32_t index);

    // Where the window goes for the anchor (screen pixels), the window's
    // size and the screen's: beside the anchor, centred on its height, then
    // moved so that the whole window lies on the screen (warning logged when
    // it had to move). Without an anchor 0, 0. Pure: for Show and tests.
    static void Place(const platform::RECT* anchor, int32_t placeRight, int32_t width, int32_t height,
                      int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y, bool& moved);

    // Borrowed; null while closed.
    CBuyPopupWndMessageData* GetPayload() const { return m_Payload.Get(); }
    // Null before Initialize or with a layout without it.
    CSpinner* GetSpinner() const { return m_Spinner; }
    // The sum of the changes reported since the popup opened.
    int32_t GetCurrentValue() const { return m_CurrentValue; }

private:
    // The spinner's value less the current value reported (cancelled 0)
    // when it differs; it becomes the current value.
    void ReportSpinnerChange();
    int32_t ReadSpinnerValue() const;

    SmartPtr<CBuyPopupWndMessageData> m_Payload;
    CSpinner* m_Spinner = nullptr;   // control 8
    std::vector<int32_t> m_Steps;
    int32_t m_CurrentValue = 0;
};

// The registered window, or null.
CBuyPopupWnd* GetBuyPopupWnd();
