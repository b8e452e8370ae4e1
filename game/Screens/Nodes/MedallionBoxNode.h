#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinNode.h"
#include "game/SceneNodes/WhiteFallbackTexture.h"

#include <cstdint>
#include <mutex>

class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;

// The medallion effect's handles, in the order the node uses them. All the
// boxes share the one effect, so a value one node sets stays in it until
// the next node sets it: the node sets every value it draws with.
enum EMedallionBoxParameter : uint32_t
{
    MEDALLION_PARAMETER_IMAGE,          // "texImage"
    MEDALLION_PARAMETER_BORDER,         // "texBorder"
    MEDALLION_PARAMETER_MASK,           // "texMask"
    MEDALLION_PARAMETER_HALF_WIDTH,     // "fHalfViewportWidth"
    MEDALLION_PARAMETER_HALF_HEIGHT,    // "fHalfViewportHeight"
    MEDALLION_PARAMETER_ALPHA,          // "fAlpha"
    MEDALLION_PARAMETER_WORLD_VIEW_PROJ,   // "matWorldViewProj"
    MEDALLION_PARAMETER_TINT,           // "fTintColor"
    MEDALLION_PARAMETER_COUNT
};
// The effect's name of each parameter, indexed as above.
extern const char* const MEDALLION_PARAMETER_NAMES[MEDALLION_PARAMETER_COUNT];
inline constexpr const char* MEDALLION_SCREEN_TECHNIQUE = "MedallionBoxTechnique";
inline constexpr const char* MEDALLION_SCENE_TECHNIQUE = "MedallionBox3DTechnique";
// The alpha of a greyed box, and of any other.
inline constexpr float MEDALLION_GREYED_ALPHA = 0.3f;
inline constexpr float MEDALLION_NORMAL_ALPHA = 1.0f;

// The two techniques and the eight parameters, each with a reference; all
// null until the effect has been looked up.
struct SMedallionEffectHandles
{
    SmartPtr<IGFXEffectTechnique> screenTechnique;   // "MedallionBoxTechnique"
    SmartPtr<IGFXEffectTechnique> sceneTechnique;    // "MedallionBox3DTechnique"
    SmartPtr<IGFXEffectParameter> parameters[MEDALLION_PARAMETER_COUNT];
};

// The node of a medallion box (CMedallionBox): its picture, frame and mask
// composed by the medallion effect in one pass over the box's quad, tinted,
// and faded to alpha 0.3 while the box is greyed. On the screen it draws
// with "MedallionBoxTechnique" (pixels to the screen by the half viewport);
// while a window tree is drawn into the 3D scene (the draw manager's
// window-in-3D flag) with "MedallionBox3DTechnique" and the current
// world-view-projection matrix.
//
// It draws nothing while it is hidden or misses its quad, its picture (or
// the picture's device texture), the screen technique or a parameter other
// than the matrix, or while the shared input layout is not on the device.
// A box without a frame (or one still loading) draws with a clear frame,
// never with the frame the node drawn before left in the effect; a box
// without a mask draws its picture uncut.
//
// Threads: as CMWinNode: the setters on the building thread (the box's
// UpdateNodeTree), the drawing on the drawing thread, the setters' state
// handed over with the window state.
class CMedallionBoxNode : public CMWinNode
{
public:
    CMedallionBoxNode();
    ~CMedallionBoxNode() override;

    // Each may be null; referenced, the old ones released.
    void SetTextures(CTextureWrapper* picture, CTextureWrapper* frame, CTextureWrapper* mask);
    void SetVertexBuffer(CVertexBufferWrapper* buffer);
    // Copied with their references.
    void SetEffectHandles(const SMedallionEffectHandles& handles);
    void SetGreyed(bool greyed);
    void SetTint(float red, float green, float blue, float alpha);

    // Draws everything the GUI batched so far (FlushBatchedGui): the box
    // is drawn over it. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // S_OK, also when nothing is drawn; E_FAIL when the technique cannot
    // begin (logged). Drawing thread.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // For the tests: the building thread's state.
    bool IsPendingGreyed() const { return m_Pending.greyed; }
    const float* GetPendingTint() const { return m_Pending.tint; }

private:
    struct SMedallionDraw
    {
        SmartPtr<CTextureWrapper> picture;
        SmartPtr<CTextureWrapper> frame;
        SmartPtr<CTextureWrapper> mask;
        SmartPtr<CVertexBufferWrapper> quad;
        SMedallionEffectHandles handles;
        bool greyed = false;
        float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };

    SMedallionDraw m_Pending;     // building thread
    std::mutex m_MedallionLock;
    SMedallionDraw m_Published;   // guarded by m_MedallionLock
    SMedallionDraw m_Drawn;       // drawing thread
    // Bound where the box has no frame or no mask (drawing thread).
    CWhiteFallbackTexture m_ClearFrame;
    CWhiteFallbackTexture m_OpaqueMask;
};
