#pragma once

#include "engine/GUI/MWin.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>

class CVertexBufferWrapper;

// A round control whose pointer the mouse turns to an angle, optionally
// snapped to multiples of a snap angle; the wheel turns it by the snap
// angle (or 1 degree) a notch. It tells its owner 0x8056 (MSG_ANGLE_CHANGED)
// after every turn and 0x8057 (MSG_MIDDLE_BUTTON) for the middle button,
// both with param and data 0.
//
// Angles are in degrees, clockwise from straight up. The pointer is a kite
// of four untextured vertices in the pointer colour (tip up at angle 0, its
// tail a third of the radius below the centre), rotated about the centre
// and kept in the vertex buffer "<name>_<id>_Pointer".
//
// Threads: main thread; the node draws where the draw manager renders.
class CDial : public MWin
{
public:
    static constexpr uint32_t MSG_ANGLE_CHANGED = 0x8056;
    static constexpr uint32_t MSG_MIDDLE_BUTTON = 0x8057;
    static constexpr uint32_t FLAG_DRAGGING = 0x400000;
    static constexpr uint32_t POINTER_VERTEX_COUNT = 4;

    // Name "Dial Control", DialCallback, user value 1 (it takes the wheel).
    explicit CDial(MWin* parent);
    ~CDial() override;

    // Once: radius, centre and pointer from the screen rectangle, and the
    // pointer buffer (none without a resource manager).
    void Initialize() override;
    // Hands the pointer buffer to the node; a dial moved since its pointer
    // was built builds it again around its new centre.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    // Each rebuilds the pointer.
    void SetAngleDegrees(float degrees);
    void SetAngleRadians(float radians);
    float GetAngleDegrees() const { return m_Angle; }
    float GetAngleRadians() const;
    // Normalised into 0..360; 0 and 360 mean no snapping.
    void SetSnapAngle(float degrees);
    float GetSnapAngle() const { return m_SnapAngle; }
    void SetPointerColor(uint32_t argb);
    uint32_t GetPointerColor() const { return m_PointerColor; }
    // Non-zero: a right-button message mirrors the angle (360 - angle).
    void SetMirrorOnRightClick(int32_t value) { m_MirrorOnRightClick = value; }

    float GetRadius() const { return m_Radius; }
    // The angle of a point in the dial's coordinates, snapped; false on
    // the centre, which has none.
    bool AngleOfPoint(int32_t x, int32_t y, float& degrees) const;
    // The pointer's vertices as last built (screen pixels).
    const TextureTileVertex* GetPointerVertices() const { return m_Vertices; }

    static intptr_t DialCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    void RebuildPointer();
    void NotifyAngleChanged();
    void EndDrag();

    float m_Angle = 0.0f;          // degrees
    float m_Radius = 0.0f;
    float m_CenterX = 0.0f;        // screen pixels
    float m_CenterY = 0.0f;
    float m_SnapAngle = 0.0f;
    CVertexBufferWrapper* m_PointerBuffer = nullptr;   // one reference
    TextureTileVertex m_Vertices[POINTER_VERTEX_COUNT];
    uint32_t m_PointerColor = 0xFF000000u;
    MWin* m_PreviousLock = nullptr;   // borrowed; the focus-lock holder before a drag
    int32_t m_MirrorOnRightClick = 0;
    float m_PointerWidth = 0.0f;
    platform::RECT m_PointerRect;     // the screen rectangle the pointer was built for
};
