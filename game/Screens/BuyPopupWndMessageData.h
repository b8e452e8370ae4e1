#pragma once

#include "engine/GUI/MessageData.h"
#include "platform/gfx/GfxRecords.h"

#include <cstdint>
#include <vector>

// The amount popup's payload (popup kind 40): the title, the range and
// start of the number, where to place the popup, and the step buttons'
// values. The popup reports each change of the number to OnValueChanged as
// a signed difference, so the sum of all reported changes equals the
// number while the popup is open and is 0 after Cancel; a subclass decides
// what a change means. The title is CMessageData's (SetTitle / GetTitle).
//
// Ownership: reference counted (CMessageData). The anchor is a copy, kept
// with the record.
//
// Threads: game thread.
class CBuyPopupWndMessageData : public CMessageData
{
public:
    CBuyPopupWndMessageData();
    ~CBuyPopupWndMessageData() override;

    // change: the signed difference since the last report; cancelled: 1
    // when it comes from Cancel (the negated total). The base does nothing.
    virtual void OnValueChanged(int32_t change, int32_t cancelled);

    int32_t GetInitialValue() const { return m_InitialValue; }
    void SetInitialValue(int32_t value) { m_InitialValue = value; }
    int32_t GetMinimum() const { return m_Minimum; }
    int32_t GetMaximum() const { return m_Maximum; }
    // A minimum above the maximum is left for the spinner, which swaps them.
    void SetRange(int32_t minimum, int32_t maximum);
    // Non-zero: the spinner shows "%+ld" instead of "%ld".
    int32_t GetSignedDisplay() const { return m_SignedDisplay; }
    void SetSignedDisplay(int32_t on) { m_SignedDisplay = on; }

    // The rectangle (screen pixels) the popup is placed beside; null for
    // none (the popup goes to 0, 0). Borrowed: valid while the record lives.
    const platform::RECT* GetAnchor() const { return m_HasAnchor ? &m_Anchor : nullptr; }
    // Null clears the anchor.
    void SetAnchor(const platform::RECT* anchor);
    // 1: the popup opens to the right of the anchor; 0: to its left.
    int32_t GetPlaceRight() const { return m_PlaceRight; }
    void SetPlaceRight(int32_t right) { m_PlaceRight = right; }

    // The step buttons' values in button order; -50, -10, 10, 50 after
    // construction. Only the first four get a button.
    const std::vector<int32_t>& GetSteps() const { return m_Steps; }
    void SetSteps(const std::vector<int32_t>& steps) { m_Steps = steps; }

private:
    int32_t m_InitialValue = 0;
    int32_t m_Minimum = 0;
    int32_t m_Maximum = 0;
    int32_t m_SignedDisplay = 0;
    platform::RECT m_Anchor{};
    bool m_HasAnchor = false;
    int32_t m_PlaceRight = 1;
    std::vector<int32_t> m_Steps;
};
