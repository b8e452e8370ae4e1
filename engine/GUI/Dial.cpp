/*
 * Turns mouse input into an angle and the angle into four pointer vertices on the screen.
 * DialCallback gets the angle of a mouse point from AngleOfPoint, stores it with SetAngleDegrees,
 * which rebuilds the vertices and marks the node dirty, and only then notifies the owner.
 * UpdateNodeTree later hands the vertex buffer to the node for drawing. A drag borrows the window
 * system's focus lock on the left press, and EndDrag gives it back to the earlier holder.
 * RebuildPointer can run before the buffer exists, as it uploads only when there is one.
 */
#include "engine/GUI/Dial.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/ControlBufferName.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/DialControlNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/UntexturedDrawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr double DIAL_PI = 3.14159265358979323846;
// Pixels from the centre, on both axes, within which a point has no angle.
constexpr double DIAL_NO_ANGLE = 0.0001;
// A wheel turn no larger than this counts as none, so the wheel falls back to whole degrees.
constexpr float DIAL_TURN_EPSILON = 0.00001f;
constexpr int32_t DIAL_WHEEL_NOTCH = 120;

// Splits the colour into channels from 0 to 1: 0xFF000000 gives alpha 1 and red, green and blue 0.
void SetDialVertex(TextureTileVertex& vertex, float x, float y, uint32_t argb)
{
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    vertex.w = 1.0f;
    vertex.a = float((argb >> 24) & 0xFFu) / 255.0f;
    vertex.r = float((argb >> 16) & 0xFFu) / 255.0f;
    vertex.g = float((argb >> 8) & 0xFFu) / 255.0f;
    vertex.b = float(argb & 0xFFu) / 255.0f;
    vertex.u = 0.0f;
    vertex.v = 0.0f;
}

bool SameDialRect(const platform::RECT& a, const platform::RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

CDial::CDial(MWin* parent) : MWin(parent)
{
    SetName("Dial Control");
    SetMessageCallback(&CDial::DialCallback);
    SetUserValue(1);
}

CDial::~CDial()
{
    if (m_PointerBuffer != nullptr) {
        m_PointerBuffer->Release();
        m_PointerBuffer = nullptr;
    }
}

void CDial::Initialize()
{
    // A second pass would reset the colour and overwrite m_PointerBuffer without releasing the
    // reference it holds.
    if (IsInitialized()) {
        return;
    }
    MWin::Initialize();
    m_PointerColor = 0xFF000000u;
    // Built before the buffer is requested, so the vertices and radius are valid even when there
    // is none.
    RebuildPointer();
    const std::string name = MakeControlBufferName(GetName(), GetSerial(), "Pointer");
    m_PointerBuffer = GetUntexturedVertexBuffer(name, POINTER_VERTEX_COUNT);
    if (m_PointerBuffer == nullptr) {
        DebugMessage("WARNING: CDial: no pointer buffer for dial %s; the dial draws nothing", GetName().c_str());
        return;
    }
    // The first build had no buffer to upload to; this one fills the new buffer.
    RebuildPointer();
}

void CDial::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    const platform::RECT& screen = GetLayoutRect();
    if (IsInitialized() && !SameDialRect(screen, m_PointerRect)) {
        RebuildPointer();
        SetNodeDirty();
    }
    // Read before the base update, so the decision below rests on the state on entry. Having no
    // node yet counts as dirty, so one made during this call gets its buffer. Each node GetNode
    // returns is released after use.
    bool wasDirty = IsNodeDirty();
    if (CMWinNode* before = GetNode()) {
        before->Release();
    } else {
        wasDirty = true;
    }
    MWin::UpdateNodeTree(parentNode, force);
    if (!wasDirty) {
        return;
    }
    if (CMWinNode* node = GetNode()) {
        // The cast relies on MakeNode creating a CDialControlNode.
        static_cast<CDialControlNode*>(node)->SetVertexBuffer(m_PointerBuffer);
        node->Release();
    }
    // The pointer buffer comes with the first show; until then ask again.
    if (m_PointerBuffer == nullptr && IsInitialized() && CResourceManager::GetGlobal() != nullptr) {
        SetNodeDirty();
    }
}

void CDial::SetAngleDegrees(float degrees)
{
    m_Angle = degrees;
    RebuildPointer();
    SetNodeDirty();
}

void CDial::SetAngleRadians(float radians)
{
    SetAngleDegrees(float(double(radians) * 180.0 / DIAL_PI));
}

float CDial::GetAngleRadians() const
{
    return float(double(m_Angle) * DIAL_PI / 180.0);
}

void CDial::SetSnapAngle(float degrees)
{
    // NaN and infinity become 0, no snapping, because fmod of an infinity would give NaN. Finite
    // values wrap: 360 becomes 0, 765 becomes 45 and -30 becomes 330.
    if (!std::isfinite(degrees)) {
        degrees = 0.0f;
    }
    // fmod in place of repeated steps: a huge value would loop for ever.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    m_SnapAngle = degrees;
}

void CDial::SetPointerColor(uint32_t argb)
{
    // Initialize sets the colour to black, so it has to run before the new colour is stored or a
    // later first show would overwrite it.
    if (!IsInitialized()) {
        Initialize();
    }
    m_PointerColor = argb;
    RebuildPointer();
}

bool CDial::AngleOfPoint(int32_t x, int32_t y, float& degrees) const
{
    const platform::RECT& screen = GetScreenRect();
    // Measured from the centre the pointer turns about.
    const double a = double(x) - (double(m_CenterX) - double(screen.left));
    const double b = double(y) - (double(m_CenterY) - double(screen.top));
    if (std::fabs(a) <= DIAL_NO_ANGLE && std::fabs(b) <= DIAL_NO_ANGLE) {
        return false;
    }
    double theta = std::atan2(b, a);   // screen y grows downwards: clockwise from +x
    // A point straight right has atan2 0 and becomes 90 degrees. Up and to the left gives -135 +
    // 90 = -45, which the next step lifts to 315.
    theta += DIAL_PI / 2.0;            // 0 straight up
    if (theta < 0.0) {
        theta += 2.0 * DIAL_PI;
    }
    if (theta >= 2.0 * DIAL_PI) {
        theta -= 2.0 * DIAL_PI;
    }
    double result = theta * 180.0 / DIAL_PI;
    const double snap = m_SnapAngle;
    if (snap > 0.0 && snap < 360.0) {
        // The top is a snap position from both sides: 360 can result.
        for (double stop = 0.0; stop <= 360.0; stop += snap) {
            if (std::fabs(result - stop) <= snap / 2.0) {
                result = stop;
                break;
            }
        }
    }
    degrees = float(result);
    return true;
}

intptr_t CDial::DialCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CDial* dial = static_cast<CDial*>(window);
    if (dial == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    // A disabled dial still answers 1 to mouse input, but does nothing with it.
    if (dial->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    float degrees = 0.0f;
    switch (code) {
    case MWIN_LEFT_DOWN:
        // A press on the exact centre leaves before the focus lock is taken, so no drag starts.
        if (!dial->AngleOfPoint(x, y, degrees)) {
            return 0;
        }
        dial->SetAngleDegrees(degrees);
        dial->m_PreviousLock = MWin::LockFocus(dial);
        dial->SetFlags(FLAG_DRAGGING);
        dial->NotifyAngleChanged();
        return 1;
    case MWIN_MOUSE_MOVE:
        // Moves count only while this dial holds the focus lock; a holder that is not dragging
        // answers 1 without turning.
        if (MWin::GetFocusLockWindow() != dial) {
            return 0;
        }
        if ((dial->GetFlags() & FLAG_DRAGGING) == 0) {
            return 1;
        }
        if (!dial->AngleOfPoint(x, y, degrees)) {
            return 0;
        }
        dial->SetAngleDegrees(degrees);
        dial->NotifyAngleChanged();
        return 1;
    case MWIN_LEFT_CLICK:
    case MWIN_LEFT_UP:
        // Ends the drag before the angle is tested, so a release on the centre still gives up the
        // lock. Running again for a following message does not lock the earlier holder twice,
        // since EndDrag clears m_PreviousLock.
        dial->EndDrag();
        if (!dial->AngleOfPoint(x, y, degrees)) {
            return 0;
        }
        dial->SetAngleDegrees(degrees);
        dial->NotifyAngleChanged();
        return 1;
    case MWIN_RIGHT_CLICK:
    case MWIN_RIGHT_UP:
    case MWIN_RIGHT_DOWN:
        if (dial->m_MirrorOnRightClick != 0) {
            // 90 becomes 270; the result is not snapped.
            dial->SetAngleDegrees(360.0f - dial->m_Angle);
            dial->NotifyAngleChanged();
            return 1;
        }
        NotifyOwner(dial, MakeMWinMessage(MSG_MIDDLE_BUTTON, dial->GetId()), 0, 0);
        return 1;
    case MWIN_MIDDLE_CLICK:
    case MWIN_MIDDLE_UP:
    case MWIN_MIDDLE_DOWN:
        NotifyOwner(dial, MakeMWinMessage(MSG_MIDDLE_BUTTON, dial->GetId()), 0, 0);
        return 1;
    case MWIN_WHEEL: {
        // The high word is a signed distance: 0xFF88 is -120, one notch back. With a snap of 15
        // that turns the dial by -15 degrees, with no snap by -1. The division drops part notches,
        // so 60 gives no turn, though the owner is still notified.
        const int32_t notches = int32_t(int16_t(uint16_t((param >> 16) & 0xFFFFu))) / DIAL_WHEEL_NOTCH;
        float turn = dial->m_SnapAngle * float(notches);
        if (std::fabs(turn) <= DIAL_TURN_EPSILON) {
            turn = float(notches);
        }
        dial->SetAngleDegrees(dial->m_Angle + turn);
        dial->NotifyAngleChanged();
        return 1;
    }
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(dial, message, param, data);
        }
        return 1;
    default:
        return 0;
    }
}

CMWinNode* CDial::MakeNode()
{
    return new (std::nothrow) CDialControlNode();
}

void CDial::RebuildPointer()
{
    const platform::RECT& screen = GetLayoutRect();
    // Remembered so that UpdateNodeTree can tell when the dial has moved or changed size.
    m_PointerRect = screen;
    const float width = float(screen.right - screen.left);
    const float height = float(screen.bottom - screen.top);
    // The shorter side decides: a 100 by 60 dial at 0, 0 has radius 30, centre 50, 30 and pointer
    // width 6.
    m_Radius = std::min(width, height) / 2.0f;
    m_CenterX = float(screen.left) + width / 2.0f;
    m_CenterY = float(screen.top) + height / 2.0f;
    // The kite's corners below run in order around its outline, which the node's triangle fan
    // needs.
    m_PointerWidth = m_Radius / 5.0f;
    // The kite at angle 0, tip up, then turned clockwise on the screen.
    const float kite[POINTER_VERTEX_COUNT][2] = {
        {-m_PointerWidth / 2.0f, 0.0f},
        {0.0f, -m_Radius},
        {m_PointerWidth / 2.0f, 0.0f},
        {0.0f, m_Radius / 3.0f},
    };
    const double radians = double(m_Angle) * DIAL_PI / 180.0;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    for (uint32_t i = 0; i < POINTER_VERTEX_COUNT; ++i) {
        const float kx = kite[i][0];
        const float ky = kite[i][1];
        // With y growing downwards this rotation is clockwise. In the 100 by 60 example, the tip
        // (0, -30) at 90 degrees lands on 80, 30, straight right of the centre.
        SetDialVertex(m_Vertices[i], m_CenterX + kx * c - ky * s, m_CenterY + kx * s + ky * c, m_PointerColor);
    }
    if (m_PointerBuffer != nullptr) {
        UploadUntexturedVertices(m_PointerBuffer,
                                 std::vector<TextureTileVertex>(m_Vertices, m_Vertices + POINTER_VERTEX_COUNT));
    }
}

void CDial::NotifyAngleChanged()
{
    NotifyOwner(this, MakeMWinMessage(MSG_ANGLE_CHANGED, GetId()), 0, 0);
}

void CDial::EndDrag()
{
    // Unlocks only a lock this dial still holds, so another window's lock is not dropped here.
    if (MWin::GetFocusLockWindow() == this) {
        MWin::UnlockFocus(this);
    }
    // The earlier holder can be the dial itself if a press arrives while it has the lock; locking
    // it again would keep the lock after the drag.
    if (m_PreviousLock != nullptr && m_PreviousLock != this) {
        MWin::LockFocus(m_PreviousLock);
    }
    m_PreviousLock = nullptr;
    ClearFlags(FLAG_DRAGGING);
}
