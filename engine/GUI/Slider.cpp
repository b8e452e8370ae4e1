/*
 * Holds an integer value from 0 to a maximum, shows it as a thumb and a fill along a track, and
 * turns mouse, wheel and key messages into value changes. SliderCallback works out a sub-code and
 * step flags and passes them to NotifyValueChange, which changes the value if the flags ask for it
 * and then tells the linked windows and the owner. Value, range and geometry setters go through
 * UpdatePositions, which derives the thumb and fill offsets from the value and the track length.
 * They also mark the node dirty, and UpdateNodeTree later carries the result into the slider's
 * node.
 */
#include "engine/GUI/Slider.h"

#include "engine/Core/KVLinkedList.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/SliderNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXTypes.h"

#include <algorithm>
#include <new>

namespace
{
constexpr int32_t SLIDER_WHEEL_NOTCH = 120;

// Takes 64 bits so that callers can add or multiply first without overflow. A negative maximum
// counts as 0, because std::clamp needs its low bound not above its high one.
int32_t ClampSliderValue(int64_t value, int32_t maximum)
{
    return int32_t(std::clamp<int64_t>(value, 0, std::max(maximum, 0)));
}

// The wheel delta a wheel message carries in the high half of param (the
// shell puts its current delta there).
int32_t WheelNotches(uintptr_t param)
{
    // The cast to int16_t brings back the sign: 0xFF88 is -120, so one notch backward. Less than a
    // full notch gives 0.
    return int32_t(int16_t(uint16_t((param >> 16) & 0xFFFFu))) / SLIDER_WHEEL_NOTCH;
}
} // namespace

Slider::Slider(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("Slider");
    SetMessageCallback(&Slider::SliderCallback);
    SetId(controlId);
    // With a thumb: it takes the wheel.
    SetUserValue(1);
}

Slider::~Slider()
{
    KVLinkedList::DeleteAll(m_LinkedWindows);
    m_LinkedWindows = nullptr;
    // Drops the reference that SetThumbPainter took.
    SetThumbPainter(nullptr);
}

void Slider::SetSize(uint16_t width, uint16_t height)
{
    MWin::SetSize(width, height);
    // The shape decides the direction on every resize, replacing one set by hand; a square slider
    // becomes vertical.
    SetOrientation(GetWidth() > GetHeight());
}

void Slider::SetOrientation(bool horizontal)
{
    SetBits(FLAG_HORIZONTAL, horizontal);
    SetBits(FLAG_VERTICAL, !horizontal);
    // The track length has to be fresh before UpdatePositions, which scales the value by it.
    UpdateTrackLength();
    UpdatePositions();
    SetNodeDirty();
}

void Slider::RecalculateRects()
{
    MWin::RecalculateRects();
    if (m_ThumbPainter != nullptr) {
        // This rectangle leaves out the value's offset. SetValue below marks the node dirty, and
        // UpdateNodeTree then places the thumb with GetThumbDrawRect.
        const platform::RECT thumb = GetThumbScreenRect();
        m_ThumbPainter->SetRect(GFXRect{thumb.left, thumb.top, thumb.right, thumb.bottom});
    }
    SetValue(GetValue());
    if (MWin* parent = GetParent()) {
        parent->ExpandRectToChildren();
    }
}

void Slider::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // The dirty state is taken before the base update, and a missing node counts as dirty, so a
    // node first made by that update still gets its fill and thumb. Each node obtained from
    // GetNode is released again here.
    bool wasDirty = IsNodeDirty();
    if (CMWinNode* before = GetNode()) {
        before->Release();
    } else {
        wasDirty = true;
    }
    MWin::UpdateNodeTree(parentNode, force);
    const bool refreshed = force || (parentNode != nullptr && !IsHidden(true));
    if (!wasDirty || !refreshed) {
        return;
    }
    CMWinNode* node = GetNode();
    if (node == nullptr) {
        return;
    }
    CSliderNode* sliderNode = static_cast<CSliderNode*>(node);
    bool failed = false;
    CTexturePainter* painter = GetPainter();
    // The fill is the layout's pressed image over the part before the thumb.
    if (painter != nullptr && (GetImageStates() & HAS_IMAGE_PRESSED) != 0) {
        sliderNode->SetFill(painter, GetFillScreenRect());
    } else {
        sliderNode->SetFill(nullptr, GFXRect{});
    }
    CMWinNode* thumbNode = sliderNode->GetThumbNode();
    if (thumbNode != nullptr) {
        if (m_ThumbPainter != nullptr && m_ThumbShown != 0 && HasThumb()) {
            const bool placed = SUCCEEDED(m_ThumbPainter->SetRect(GetThumbDrawRect()));
            const bool filled = SUCCEEDED(m_ThumbPainter->UpdateNodeTextures(thumbNode));
            failed = !placed || !filled;
        } else {
            // Without this a thumb that was hidden or lost its painter would leave its old
            // geometry in the node.
            thumbNode->ReleaseGeometry();
            thumbNode->SetStateData(nullptr);
        }
    }
    node->Release();
    // Marking the node dirty again makes a later update retry the thumb.
    if (failed) {
        SetNodeDirty();
    }
}

void Slider::ExpandRectToChildren()
{
    MWin::ExpandRectToChildren();
    const platform::RECT& screen = GetScreenRect();
    const platform::RECT& hit = GetHitRect();
    // The thumb is taken where it rests at value 0, with its fixed offset but without the value's,
    // so the grown area does not depend on the value.
    platform::RECT thumb = m_ThumbRect;
    const int32_t dx = screen.left + m_ThumbOffsetX;
    const int32_t dy = screen.top + m_ThumbOffsetY;
    thumb.left += dx;
    thumb.right += dx;
    thumb.top += dy;
    thumb.bottom += dy;
    // The hit rectangle is the base's; it grows through the bounds.
    platform::RECT grown = hit;
    grown.left = std::min(grown.left, thumb.left);
    grown.top = std::min(grown.top, thumb.top);
    grown.right = std::max(grown.right, thumb.right);
    grown.bottom = std::max(grown.bottom, thumb.bottom);
    SetBoundsRecursive(&grown);
}

void Slider::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    MWin::SetTintColorRGB(r, g, b);
    if (!IsTintEnabled()) {
        return;
    }
    if (CTexturePainter* painter = GetPainter()) {
        // Colours only the fill's state, whereas SetTint colours the painter's current state.
        painter->SetStateColorRGB(uint32_t(r), uint32_t(g), uint32_t(b), CSliderNode::FILL_STATE);
    }
    if (m_ThumbPainter != nullptr) {
        m_ThumbPainter->SetTintRGB(uint32_t(r), uint32_t(g), uint32_t(b));
    }
    SetNodeDirty();
}

void Slider::SetTint(uint32_t argb)
{
    SetTintColor(argb, true);
    if (!IsTintEnabled()) {
        return;
    }
    if (CTexturePainter* painter = GetPainter()) {
        painter->SetCurrentStateColor(argb);
    }
    if (m_ThumbPainter != nullptr) {
        m_ThumbPainter->SetTint(argb, true);
    }
    SetNodeDirty();
}

// Puts the value on a stop, rounding in the direction of the change. With a maximum of 100 and a
// step of 25, asking for 30 gives 50 when coming from 25, but 25 when coming from 50. An unchanged
// value still refreshes the positions and raises OnStateChanged, which RecalculateRects uses.
void Slider::SetValue(int32_t value)
{
    // Measured from the unclamped request, in 64 bits so the difference cannot overflow.
    const int64_t change = int64_t(value) - int64_t(m_Value);
    int64_t next = ClampSliderValue(value, m_Maximum);
    if (m_Steps > 0 && m_Step > 0 && next % m_Step != 0) {
        const int64_t below = next / m_Step * m_Step;
        next = change > 0 ? below + m_Step : below;
        // The last stop may not be a multiple of the step. With maximum 100 and step 33, moving up
        // to 70 rounds to 99, which is less than a step from the end and so becomes 100.
        if (m_Maximum - next < m_Step) {
            next = m_Maximum;
        } else if (next < m_Step) {
            next = 0;
        }
        next = ClampSliderValue(next, m_Maximum);
    }
    m_Value = m_Maximum < 1 ? 0 : int32_t(next);
    UpdatePositions();
    SetNodeDirty();
    OnStateChanged();
}

int32_t Slider::GetValue() const
{
    return m_Value;
}

// The steps count the stops with both ends included: maximum 100 with 5 steps gives a step of 25.
// With 0 or 1 steps every integer is allowed. The present value is only cut to the new maximum; it
// moves onto a stop at the next SetValue.
void Slider::SetRange(int32_t maximum, int32_t steps)
{
    m_Maximum = std::max(maximum, 0);
    m_Steps = std::max(steps, 0);
    m_Value = std::min(m_Value, m_Maximum);
    // A small maximum over many steps would give a step of 0, and every
    // later SetValue a remainder by 0.
    m_Step = m_Steps > 1 ? std::max(m_Maximum / (m_Steps - 1), 1) : 1;
    if (m_Maximum < 1) {
        m_Value = 0;
    }
    UpdatePositions();
    SetNodeDirty();
    OnStateChanged();
}

void Slider::SetThumbSize(int32_t size, int32_t hitLength)
{
    m_ThumbSize = std::max(size, 0);
    m_EffectiveThumbSize = HasThumb() ? m_ThumbSize : 0;
    // A hit length whose low 16 bits are 0 means the thumb's own size is used.
    m_ThumbHitLength = (hitLength & 0xFFFF) != 0 ? hitLength : m_ThumbSize;
    UpdatePositions();
    SetNodeDirty();
    OnStateChanged();
}

void Slider::ShowThumb(bool on)
{
    SetBits(FLAG_NO_THUMB, !on);
    // A hidden thumb takes no room, so the value's offset runs over the whole track.
    m_EffectiveThumbSize = on ? m_ThumbSize : 0;
    // Only a slider with a thumb takes wheel messages itself.
    SetUserValue(on ? 1 : 0);
    UpdatePositions();
    SetNodeDirty();
}

void Slider::SetThumbOffset(int32_t x, int32_t y)
{
    m_ThumbOffsetX = x;
    m_ThumbOffsetY = y;
    // A negative offset lengthens the track, so the length is worked out again before the
    // positions.
    UpdateTrackLength();
    UpdatePositions();
    SetNodeDirty();
}

void Slider::SetThumbRect(const platform::RECT& rect)
{
    m_ThumbRect = rect;
    SetNodeDirty();
}

platform::RECT Slider::GetThumbScreenRect() const
{
    platform::RECT rect = m_ThumbRect;
    const platform::RECT& screen = GetScreenRect();
    rect.left += screen.left;
    rect.right += screen.left;
    rect.top += screen.top;
    rect.bottom += screen.top;
    return rect;
}

void Slider::SetThumbPainter(CTexturePainter* painter)
{
    // The new reference is taken before the old one is dropped, so setting the same painter again
    // cannot free it in between.
    if (painter != nullptr) {
        painter->AddRef();
    }
    if (m_ThumbPainter != nullptr) {
        m_ThumbPainter->Release();
    }
    m_ThumbPainter = painter;
    SetNodeDirty();
}

void Slider::SetThumbShown(bool shown)
{
    // Affects the drawing in UpdateNodeTree; the thumb's travel and its wheel handling stay,
    // unlike with ShowThumb.
    m_ThumbShown = shown ? 1 : 0;
    SetNodeDirty();
}

void Slider::LinkWindow(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    // Linking a window twice adds two entries, and UnlinkWindow removes both. If memory runs out,
    // the window is silently not linked.
    MWinList* node = new (std::nothrow) MWinList(window);
    if (node != nullptr) {
        node->AppendTo(&m_LinkedWindows);
    }
}

void Slider::UnlinkWindow(MWin* window)
{
    KVLinkedList* node = m_LinkedWindows;
    while (node != nullptr) {
        // Read before the entry may be deleted. The walk goes on after a match to catch
        // duplicates.
        KVLinkedList* next = node->GetNext();
        if (static_cast<MWinList*>(node)->GetWindow() == window) {
            node->Remove(&m_LinkedWindows);
            delete node;
        }
        node = next;
    }
}

// A page step wins over a line step. A line step moves by a whole stop when stops are wider than
// 1, and by the line amount otherwise. The sum is made in 64 bits and clamped, so stepping past an
// end stays at that end.
void Slider::Step(uint32_t flags)
{
    int64_t amount = m_LineAmount;
    if ((flags & STEP_PAGE) != 0) {
        amount = m_PageAmount;
    } else if ((flags & STEP_LINE) != 0 && m_Step > 1) {
        amount = m_Step;
    }
    if ((flags & STEP_BACKWARD) != 0) {
        amount = -amount;
    }
    SetValue(ClampSliderValue(int64_t(GetValue()) + amount, m_Maximum));
}

// STEP_SET applies the given value and ends without any message if it is already current;
// STEP_APPLY moves one step from the present value. With neither flag nothing changes here, and
// the listeners learn from the sub-code what was asked for.
void Slider::NotifyValueChange(uint16_t controlId, uint32_t subCode, uint32_t flags, int32_t value)
{
    if ((flags & STEP_SET) != 0) {
        if (value == GetValue()) {
            return;
        }
        SetValue(value);
    } else if ((flags & STEP_APPLY) != 0) {
        Step(flags);
    }
    const uint32_t message = MakeMWinMessage(MSG_VALUE_CHANGED, controlId);
    // Read back after the change, so listeners get the clamped and rounded value rather than the
    // requested one.
    const uintptr_t reported = uintptr_t(uint32_t(GetValue()));
    BroadcastToList(static_cast<MWinList*>(m_LinkedWindows), message, subCode, reported);
    NotifyOwner(this, message, subCode, reported);
}

void Slider::HandleKey(uint32_t key)
{
    key &= ~GUI_KEY_CONTROL_BIT;
    // Unless the slider is self-applying, a key only notifies and leaves the value alone.
    const uint32_t base = (GetFlags() & FLAG_SELF_APPLYING) != 0 ? (STEP_LINE | STEP_APPLY) : STEP_LINE;
    uint32_t subCode = 0;
    uint32_t flags = 0;
    // Testing for "not vertical" rather than "horizontal" lets a slider with no direction set yet
    // answer both pairs of arrows.
    if (key == GUI_KEY_LEFT && !IsVertical()) {
        subCode = SUB_KEY_LEFT;
        flags = base | STEP_BACKWARD;
    } else if (key == GUI_KEY_UP && !IsHorizontal()) {
        subCode = SUB_KEY_UP;
        flags = base | STEP_BACKWARD;
    } else if (key == GUI_KEY_RIGHT && !IsVertical()) {
        subCode = SUB_KEY_RIGHT;
        flags = base | STEP_FORWARD;
    } else if (key == GUI_KEY_DOWN && !IsHorizontal()) {
        subCode = SUB_KEY_DOWN;
        flags = base | STEP_FORWARD;
    } else {
        return;
    }
    NotifyValueChange(GetId(), subCode, flags, 0);
}

int32_t Slider::ValueFromPointer(int32_t position, bool moving) const
{
    const int32_t value = MapPointer(position, moving);
    if (m_Steps <= 1 || m_Step <= 1) {
        return value;
    }
    // A stepped slider takes the nearest stop under the pointer. Left to
    // SetValue, which rounds towards the change, a release where the last
    // move was would flip to the stop on the other side.
    const int64_t below = int64_t(value) / m_Step * m_Step;
    const int64_t above = std::min<int64_t>(below + m_Step, m_Maximum);
    // A tie goes to the upper stop: with a step of 10, 5 becomes 10 and 4 becomes 0.
    return int32_t(value - below < above - value ? below : above);
}

// Maps a position along the track to a value, with half a thumb at each end standing for 0 and the
// maximum. For a track of 100, a hit length of 20 and a maximum of 100, position 10 gives 0, 50
// gives 40 * 100 / 80 = 50, and 90 gives 100.
int32_t Slider::MapPointer(int32_t position, bool moving) const
{
    if (m_Maximum == 0) {
        return 0;
    }
    // The low 16 bits are signed: a pointer before the start of the track is negative and ends up
    // at 0.
    const int64_t p = int16_t(position);
    const int64_t track = m_TrackLength;
    // With no thumb size there are no end halves to allow for, so the move maps straight onto the
    // whole track.
    if (moving && IsHorizontal() && m_ThumbSize == 0) {
        return track > 0 ? ClampSliderValue(p * m_Maximum / track, m_Maximum) : 0;
    }
    const int64_t hit = m_ThumbHitLength;
    const int64_t half = hit / 2;
    if (p < half) {
        return 0;
    }
    if (p > track - half) {
        return m_Maximum;
    }
    const int64_t span = track - hit;
    // A track no longer than the thumb has no middle: its halves decide.
    if (span <= 0) {
        return p * 2 < track ? 0 : m_Maximum;
    }
    // Measured from where the start half ends, so the middle meets both
    // end rules: a press on the centre of a thumb at rest keeps its value.
    return ClampSliderValue((p - half) * m_Maximum / span, m_Maximum);
}

// Returns 1 for a message it has dealt with or swallowed and 0 for one it leaves alone. The flags
// are read once at the start, so "dragging" keeps its entry value even after EndDrag has cleared
// the bit.
intptr_t Slider::SliderCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    Slider* slider = static_cast<Slider*>(window);
    if (slider == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    if (slider->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    const uint32_t flags = slider->GetFlags();
    const bool inert = (flags & FLAG_MOUSE_INERT) != 0;
    const bool noThumb = (flags & FLAG_NO_THUMB) != 0;
    const bool selfApplying = (flags & FLAG_SELF_APPLYING) != 0;
    const bool dragging = (flags & FLAG_DRAGGING) != 0;
    const int32_t along = slider->IsHorizontal() ? GetGuiPointX(data) : GetGuiPointY(data);
    switch (code) {
    case MWIN_LEFT_DOWN:
    case MWIN_LEFT_DOUBLE_CLICK: {
        if (inert) {
            return 1;
        }
        if (noThumb) {
            return 0;
        }
        MWin::SetKeyboardFocus(slider);
        const int32_t offset = slider->m_ThumbOffsetPosition;
        uint32_t subCode = 0;
        uint32_t stepFlags = 0;
        if (slider->IsHorizontal()) {
            // The value's offset and the fixed offset together put the test where the thumb is
            // drawn. With a thumb of 0..20 and a shift of 40, positions 40 to 59 start a drag, 39
            // pages left and 60 pages right.
            const int32_t shift = offset + slider->m_ThumbOffsetX;
            if (along < slider->m_ThumbRect.left + shift) {
                subCode = SUB_PAGE_LEFT;
                stepFlags = STEP_PAGE | STEP_BACKWARD;
            } else if (along >= slider->m_ThumbRect.right + shift) {
                subCode = SUB_PAGE_RIGHT;
                stepFlags = STEP_PAGE | STEP_FORWARD;
            }
        } else {
            const int32_t shift = offset + slider->m_ThumbOffsetY;
            if (along < slider->m_ThumbRect.top + shift) {
                subCode = SUB_PAGE_ABOVE;
                stepFlags = STEP_PAGE | STEP_BACKWARD;
            } else if (along >= slider->m_ThumbRect.bottom + shift) {
                subCode = SUB_PAGE_BELOW;
                stepFlags = STEP_PAGE | STEP_FORWARD;
            }
        }
        if (subCode == 0) {
            slider->BeginDrag();
            return 1;
        }
        if (selfApplying) {
            stepFlags |= STEP_APPLY;
        }
        slider->NotifyValueChange(slider->GetId(), subCode, stepFlags, 0);
        return 1;
    }
    case MWIN_MOUSE_MOVE:
        // BeginDrag takes the focus lock, so moves count only while this slider holds it.
        if (MWin::GetFocusLockWindow() != slider || inert) {
            return 1;
        }
        if (noThumb) {
            return 0;
        }
        if (!dragging) {
            return 1;
        }
        slider->NotifyValueChange(slider->GetId(), SUB_DRAGGED, selfApplying ? STEP_SET : 0,
                                  slider->ValueFromPointer(along, true));
        return 1;
    case MWIN_LEFT_UP:
        if (inert) {
            return 1;
        }
        if (noThumb) {
            return 0;
        }
        if (dragging) {
            // The drag is over before listeners hear of it, so they find the bit cleared and the
            // lock given back.
            slider->EndDrag();
            slider->NotifyValueChange(slider->GetId(), SUB_DRAG_ENDED, selfApplying ? STEP_SET : 0,
                                      slider->ValueFromPointer(along, false));
            slider->OnStateChanged();
        }
        return 1;
    case MWIN_FOCUS_LOCK_RELEASED:
        // The pointer left the slider during a drag and the dispatcher took
        // the lock away: the drag ends where the value stands.
        if (dragging) {
            // The lock is already gone, so EndDrag is not used and the earlier holder is forgotten
            // rather than locked again.
            slider->m_PreviousLock = nullptr;
            slider->SetBits(FLAG_DRAGGING, false);
            slider->NotifyValueChange(slider->GetId(), SUB_DRAG_ENDED, 0, 0);
            slider->OnStateChanged();
        }
        return 1;
    case MWIN_LEFT_CLICK:
        // Sends the present value first and the value under the pointer second; the click itself
        // changes nothing.
        NotifyOwner(slider, MakeMWinMessage(MSG_CLICKED, slider->GetId()), uintptr_t(uint32_t(slider->GetValue())),
                    uintptr_t(uint32_t(slider->ValueFromPointer(along, false))));
        return 1;
    case MWIN_WHEEL: {
        if (inert) {
            return 1;
        }
        const int64_t notches = WheelNotches(param);
        // Rolling forward raises a horizontal slider but moves a vertical one up, towards 0. A
        // notch adds only 1, yet SetValue's rounding makes it a full stop: with a step of 25, 50
        // becomes 51 and then 75.
        const int64_t value = slider->IsHorizontal() ? int64_t(slider->GetValue()) + notches
                                                      : int64_t(slider->GetValue()) - notches;
        // STEP_SET is passed whatever the self-applying flag says, so the wheel changes the value
        // directly.
        slider->NotifyValueChange(slider->GetId(), SUB_DRAGGED, STEP_SET,
                                  ClampSliderValue(value, slider->m_Maximum));
        slider->OnStateChanged();
        return 1;
    }
    case MWIN_CHAR:
    case MWIN_KEY_DOWN: {
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~GUI_KEY_CONTROL_BIT;
        if (key != GUI_KEY_LEFT && key != GUI_KEY_UP && key != GUI_KEY_RIGHT && key != GUI_KEY_DOWN &&
            key != GUI_KEY_ENTER) {
            return 0;
        }
        // Enter is reported as handled, though HandleKey makes no move for it.
        slider->HandleKey(key);
        return 1;
    }
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(slider, message, param, data);
        }
        return 1;
    default:
        return 0;
    }
}

// UpdateNodeTree casts the node to CSliderNode, so an override has to return that type or one
// derived from it.
CMWinNode* Slider::MakeNode()
{
    return new (std::nothrow) CSliderNode();
}

void Slider::UpdatePositions()
{
    if (m_Maximum < 1) {
        m_ThumbPosition = 0;
        m_ThumbOffsetPosition = 0;
        return;
    }
    const int64_t span = std::max<int64_t>(int64_t(m_TrackLength) - m_EffectiveThumbSize, 0);
    // The thumb travels the track less its own size, while the fill position below uses the full
    // track. With a track of 200, a thumb of 20 and value 50 of 100, the thumb starts at 90 and
    // the fill ends at 100, the thumb's middle.
    m_ThumbOffsetPosition = int32_t(int64_t(m_Value) * span / m_Maximum);
    m_ThumbPosition = int32_t(int64_t(m_TrackLength) * m_Value / m_Maximum);
}

void Slider::BeginDrag()
{
    // Kept so that EndDrag can give the lock back to its earlier holder.
    m_PreviousLock = MWin::LockFocus(this);
    SetBits(FLAG_DRAGGING, true);
    OnStateChanged();
}

void Slider::EndDrag()
{
    MWin::UnlockFocus(this);
    if (m_PreviousLock != nullptr && m_PreviousLock != this) {
        MWin* previous = m_PreviousLock;
        m_PreviousLock = nullptr;
        MWin::LockFocus(previous);
    }
    m_PreviousLock = nullptr;
    SetBits(FLAG_DRAGGING, false);
}

// With a width of 100 and an offset of -10 the track is 110 long; a positive offset leaves it
// alone. The positions are not updated here, so callers run UpdatePositions afterwards.
void Slider::UpdateTrackLength()
{
    if (IsHorizontal()) {
        m_TrackLength = GetWidth() + (m_ThumbOffsetX < 0 ? -m_ThumbOffsetX : 0);
    } else {
        m_TrackLength = GetHeight() + (m_ThumbOffsetY < 0 ? -m_ThumbOffsetY : 0);
    }
}

void Slider::SetBits(uint32_t bits, bool on)
{
    if (on) {
        SetFlags(bits);
    } else {
        ClearFlags(bits);
    }
}

GFXRect Slider::GetFillScreenRect() const
{
    // Nothing lies before the thumb, so an empty rectangle is returned instead of one without
    // width or height.
    if (m_ThumbPosition == 0) {
        return GFXRect{};
    }
    const platform::RECT& screen = GetScreenRect();
    GFXRect rect{screen.left, screen.top, screen.left + GetWidth(), screen.top + GetHeight()};
    if (IsHorizontal()) {
        rect.right = screen.left + m_ThumbPosition;
    } else {
        rect.bottom = screen.top + m_ThumbPosition;
    }
    return rect;
}

// Adds the slider's screen place, the fixed offset and, along the track only, the value's offset.
// GetThumbScreenRect adds just the first of these.
GFXRect Slider::GetThumbDrawRect() const
{
    const platform::RECT& screen = GetScreenRect();
    int32_t dx = screen.left + m_ThumbOffsetX;
    int32_t dy = screen.top + m_ThumbOffsetY;
    if (IsHorizontal()) {
        dx += m_ThumbOffsetPosition;
    } else {
        dy += m_ThumbOffsetPosition;
    }
    return GFXRect{m_ThumbRect.left + dx, m_ThumbRect.top + dy, m_ThumbRect.right + dx, m_ThumbRect.bottom + dy};
}
