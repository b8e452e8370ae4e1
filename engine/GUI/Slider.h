#pragma once

#include "engine/GUI/MWin.h"

#include <cstdint>

class CTexturePainter;
class KVLinkedList;
struct GFXRect;

// A horizontal or vertical track with a fill and a draggable thumb holding
// an integer value in 0..maximum, optionally in steps. The moving part of
// the scroll bar too (ScrollBar.h), which makes and links one.
//
// A layout slider starts without a thumb (FLAG_NO_THUMB: presses, releases
// and drags are left to other windows); a "Tab" record gives it one. Every
// value report goes out as 0x8023 (MSG_VALUE_CHANGED) with a sub-code in
// param (SUB_ constants) and the value in data, to the linked windows and
// then to the owner. A click reports 0x8036 (MSG_CLICKED) with the current
// value in param and the value under the pointer in data.
//
// Positions: the thumb offset position is where the thumb is drawn along
// the track, (track - thumb size) * value / maximum; the thumb position is
// track * value / maximum and ends the fill (image state 2 of the painter).
// The thumb has a painter of its own.
//
// Threads: main thread.
class Slider : public MWin
{
public:
    // ---- Flag bits of the window's flag word ----
    static constexpr uint32_t FLAG_HORIZONTAL = 0x40000;
    static constexpr uint32_t FLAG_VERTICAL = 0x80000;
    static constexpr uint32_t FLAG_DRAGGING = 0x400000;
    // Presses, releases and drags are left to others (callback 0); a click
    // is still reported.
    static constexpr uint32_t FLAG_NO_THUMB = 0x800000;
    // Presses beside the thumb, keys and drags change the value; without it
    // they only report (the wheel always changes it).
    static constexpr uint32_t FLAG_SELF_APPLYING = 0x1000000;
    // Presses, releases, drags and the wheel are consumed without effect.
    static constexpr uint32_t FLAG_MOUSE_INERT = 0x2000000;

    // ---- Messages ----
    static constexpr uint32_t MSG_VALUE_CHANGED = 0x8023;
    static constexpr uint32_t MSG_CLICKED = 0x8036;
    // Sub-codes of 0x8023 (its param).
    static constexpr uint32_t SUB_KEY_UP = 0x8024;
    static constexpr uint32_t SUB_KEY_DOWN = 0x8025;
    static constexpr uint32_t SUB_PAGE_ABOVE = 0x8026;
    static constexpr uint32_t SUB_PAGE_BELOW = 0x8027;
    static constexpr uint32_t SUB_KEY_LEFT = 0x8028;
    static constexpr uint32_t SUB_KEY_RIGHT = 0x8029;
    static constexpr uint32_t SUB_PAGE_LEFT = 0x802A;
    static constexpr uint32_t SUB_PAGE_RIGHT = 0x802B;
    static constexpr uint32_t SUB_DRAGGED = 0x8034;    // by a drag or the wheel
    static constexpr uint32_t SUB_DRAG_ENDED = 0x8035;

    // ---- Step flags (Step, NotifyValueChange) ----
    static constexpr uint32_t STEP_PAGE = 0x1;
    static constexpr uint32_t STEP_LINE = 0x2;       // the step of a stepped slider, else the line amount
    static constexpr uint32_t STEP_FORWARD = 0x4;
    static constexpr uint32_t STEP_BACKWARD = 0x8;   // negates the amount
    static constexpr uint32_t STEP_APPLY = 0x10;     // NotifyValueChange steps first
    static constexpr uint32_t STEP_SET = 0x20;       // NotifyValueChange sets the value given first

    // Name "Slider", SliderCallback, maximum 0, thumb 20 long, with a thumb.
    Slider(MWin* parent, uint16_t controlId);
    ~Slider() override;

    // Wider than high: horizontal, else vertical; positions follow.
    void SetSize(uint16_t width, uint16_t height) override;
    // Also places the thumb painter and sets the value again.
    void RecalculateRects() override;
    // Fills the slider node's fill and thumb children while dirty.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // Widens the hit rectangle to the children and to the thumb.
    void ExpandRectToChildren() override;
    // The window's tint; while tint is on also the fill (state 2) and the thumb.
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;

    // ARGB: the window's tint; while tint is on also the painter's current
    // state and the thumb's colour channels.
    virtual void SetTint(uint32_t argb);
    // Clamped to 0..maximum; a stepped slider rounds towards the change to
    // a multiple of the step (the maximum and 0 within one step of them).
    virtual void SetValue(int32_t value);
    virtual int32_t GetValue() const;

    // steps 0 or 1: unstepped. The value is lowered to the maximum; a
    // negative maximum is taken as 0. Stepped: step = maximum / (steps - 1),
    // at least 1.
    void SetRange(int32_t maximum, int32_t steps);
    int32_t GetMaximum() const { return m_Maximum; }
    int32_t GetSteps() const { return m_Steps; }
    int32_t GetStep() const { return m_Step; }
    // hitLength's low 16 bits 0: the size is the hit length too.
    void SetThumbSize(int32_t size, int32_t hitLength);
    int32_t GetThumbSize() const { return m_ThumbSize; }
    int32_t GetEffectiveThumbSize() const { return m_EffectiveThumbSize; }
    int32_t GetThumbHitLength() const { return m_ThumbHitLength; }
    // Off is the no-thumb mode (FLAG_NO_THUMB); the user value (wheel
    // messages) follows: only a slider with a thumb takes the wheel.
    void ShowThumb(bool on);
    bool HasThumb() const { return (GetFlags() & FLAG_NO_THUMB) == 0; }
    // Relative to the track; a negative offset on the slider's axis
    // lengthens the track by its size.
    void SetThumbOffset(int32_t x, int32_t y);
    int32_t GetThumbOffsetX() const { return m_ThumbOffsetX; }
    int32_t GetThumbOffsetY() const { return m_ThumbOffsetY; }
    // Relative to the slider.
    void SetThumbRect(const platform::RECT& rect);
    const platform::RECT& GetThumbRect() const { return m_ThumbRect; }
    // The thumb rectangle moved by the slider's screen position.
    platform::RECT GetThumbScreenRect() const;
    // The thumb's images; the slider keeps a reference, null drops it.
    void SetThumbPainter(CTexturePainter* painter);
    CTexturePainter* GetThumbPainter() const { return m_ThumbPainter; }   // borrowed
    // Whether the thumb painter's images are drawn (on at construction).
    void SetThumbShown(bool shown);

    // The value change of a click beside the thumb and of a key press on an
    // unstepped slider (1 each at construction).
    void SetPageAmount(int32_t amount) { m_PageAmount = amount; }
    void SetLineAmount(int32_t amount) { m_LineAmount = amount; }
    int32_t GetPageAmount() const { return m_PageAmount; }
    int32_t GetLineAmount() const { return m_LineAmount; }

    // The axis regardless of the shape (SetSize picks it by the shape): a
    // scroll bar's slider follows the bar, which may leave it wider than high.
    void SetOrientation(bool horizontal);

    int32_t GetTrackLength() const { return m_TrackLength; }
    int32_t GetThumbPosition() const { return m_ThumbPosition; }
    int32_t GetThumbOffsetPosition() const { return m_ThumbOffsetPosition; }
    bool IsHorizontal() const { return (GetFlags() & FLAG_HORIZONTAL) != 0; }
    bool IsVertical() const { return (GetFlags() & FLAG_VERTICAL) != 0; }

    // The window also hears every value report; kept until the slider goes
    // (borrowed: a linked window that goes first must not be reported to).
    void LinkWindow(MWin* window);
    // A linked window that goes before the slider unlinks itself here.
    void UnlinkWindow(MWin* window);
    // Amount by STEP_ flags: page, line (the step when above 1) and
    // direction; then SetValue(GetValue() + amount).
    void Step(uint32_t flags);
    // With STEP_SET: nothing at all when value is the current one, else
    // SetValue(value); otherwise with STEP_APPLY: Step(flags). Then reports
    // 0x8023 with controlId in the low half, subCode and GetValue.
    void NotifyValueChange(uint16_t controlId, uint32_t subCode, uint32_t flags, int32_t value);
    // Left/Right on a slider that is not vertical, Up/Down on one that is
    // not horizontal: a line step, applied when self-applying. The Control
    // bit is ignored; Enter and keys across the axis do nothing.
    void HandleKey(uint32_t key);
    // A pointer position along the track (slider coordinates, 16-bit) as a
    // value: the ends within half the hit length give 0 and the maximum,
    // linear between them; a track no longer than the hit length has only
    // those two halves. moving: a horizontal slider with a zero-length
    // thumb maps linearly over the whole track. A stepped slider gives the
    // nearest stop.
    int32_t ValueFromPointer(int32_t position, bool moving) const;

    static intptr_t SliderCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;
    // Positions from the value by the step-free formula.
    void UpdatePositions();
    // Grabs and releases of the thumb, shared with the callback.
    void BeginDrag();
    void EndDrag();

private:
    // ValueFromPointer before a stepped slider's stops.
    int32_t MapPointer(int32_t position, bool moving) const;
    void UpdateTrackLength();
    void SetBits(uint32_t bits, bool on);
    // The fill's rectangle on the screen; empty while the thumb position is 0.
    GFXRect GetFillScreenRect() const;
    GFXRect GetThumbDrawRect() const;

    int32_t m_TrackLength = 0;
    int32_t m_ThumbSize = 20;
    int32_t m_EffectiveThumbSize = 20;
    int32_t m_ThumbHitLength = 20;
    int32_t m_Maximum = 0;
    int32_t m_Value = 0;
    int32_t m_Step = 1;
    int32_t m_Steps = 0;
    int32_t m_ThumbPosition = 0;
    int32_t m_ThumbOffsetPosition = 0;
    MWin* m_PreviousLock = nullptr;          // borrowed; the focus-lock holder before a drag
    int32_t m_PageAmount = 1;
    int32_t m_LineAmount = 1;
    KVLinkedList* m_LinkedWindows = nullptr; // owned MWinList nodes of borrowed windows
    int32_t m_ThumbOffsetX = 0;
    int32_t m_ThumbOffsetY = 0;
    platform::RECT m_ThumbRect{0, 0, 20, 20};
    CTexturePainter* m_ThumbPainter = nullptr;   // one reference
    int m_ThumbShown = 1;
};
