#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"

#include <cstdint>
#include <memory>
#include <string>

class CBasicGameObject;
class CDynastyMember;
class CEffectWrapper;
class CLogoType;
class CMedallionEffectLookup;
class CTechData;
class CTextureWrapper;
class CUnitType;
class CVertexBufferWrapper;
class MemManager;

// A medallion: a picture under a decorative frame, cut round by the mask
// "gfx/medallions/512_Mask.png" and tinted, drawn by its own node
// (CMedallionBoxNode) in one pass of the medallion effect
// ("gfx/fx/fxo/MedallionBox.fxo") over the box's quad. The layouts place it
// by its control type "MedallionBox" (RegisterUserType makes the control
// factory know it); code may make one on a parent too.
//
// Pictures are loaded by name: a file the resource manager indexes, else a
// texture generated under that name (the portraits of the portrait
// generator, "Portrait_<type>_<id>"); a name that is neither leaves that
// layer empty, without a log line. Every setter marks the box for a new
// node. A box greyed draws at alpha 0.3; a disabled one swallows the mouse.
//
// The effect's techniques and parameters are looked up by a draw-manager
// task that holds the box only weakly (the box's lookup record): a box
// deleted first is never reached. A missing technique or parameter is
// logged once and the box never draws.
//
// Threads: main thread; the effect lookup runs in the draw manager's task
// pass (the graphics thread when there is one), its result guarded by the
// lookup record's lock.
class CMedallionBox : public MWin
{
public:
    static constexpr const char* USER_TYPE_NAME = "MedallionBox";
    static constexpr const char* MASK_FILE = "gfx/medallions/512_Mask.png";
    static constexpr const char* EFFECT_FILE = "gfx/fx/fxo/MedallionBox.fxo";
    // The frame of SetImage and of an improvement's picture.
    static constexpr const char* STANDARD_FRAME = "gfx/medallions/medallion_frame_17.png";
    // The same file by the spelling of technologies and family members.
    static constexpr const char* TECHNOLOGY_FRAME = "Gfx//Medallions//Medallion_Frame_17.png";
    // The medallion kind of unit types that the boxes show.
    static constexpr int32_t UNIT_MEDALLION_KIND = 1;

    // Visible and empty, tint (1, 1, 1, 1), named "MedallionBox".
    explicit CMedallionBox(MWin* parent);
    ~CMedallionBox() override;

    // The control factory's maker for the user type.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    // Registers the user type once; later calls do nothing.
    static void RegisterUserType();

    // The mask, the quad's vertex buffer and the effect loaded, the effect
    // lookup queued (once). A missing mask is logged; the picture is then
    // drawn uncut.
    void Initialize() override;
    // The base's, then the quad written for the new rectangle.
    void RecalculateRects() override;
    // The base's, and while shown: the effect still looked up, a picture,
    // frame or mask still loading, the quad or the shared vertex layout not
    // on the device yet. A window drawn into a texture waits for these.
    bool HasPendingPainterWork() const override;
    // The lookup's result is handed to the node by the first update after
    // it arrives.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // Marks the node for the new alpha.
    void SetGreyed(bool greyed) override;
    // Channels 0..1; opaque makes the alpha 1 whatever is given.
    virtual void SetTint(float red, float green, float blue, float alpha, bool opaque);

    // Both layers released.
    void ClearImage();
    // Loads both, releasing the previous ones; null or empty leaves that
    // layer empty.
    void SetImageAndFrame(const char* image, const char* frame);
    // Under STANDARD_FRAME.
    void SetImage(const char* image);
    // Its "Image" under TECHNOLOGY_FRAME; null leaves the box empty.
    void SetTechnology(const CTechData* technology);
    // A crest: its main logo under its border; null leaves the box empty.
    void SetMedallion(const CLogoType* logo);
    // The object's picture by its kind: a unit (or the world unit of a
    // tactical one) its portrait (a generated one when its type has no
    // picture) under its medallion frame; an improvement its art style's
    // medallion for its tile under STANDARD_FRAME; a goodie hut, quest
    // location, hoard or shard its medallion and border. Any other kind (a
    // dungeon), or null, leaves the box empty.
    void SetUnit(CBasicGameObject* object);
    // The type's medallion picture, or a portrait generated for it as that
    // player's, under its medallion frame; null leaves the box empty.
    void SetUnitType(CUnitType* type, int32_t player);
    // The member's portrait under TECHNOLOGY_FRAME; null leaves the box empty.
    void SetDynastyMember(const CDynastyMember* member);

    // Looks the techniques and parameters up now when the effect is loaded:
    // S_OK once found; E_FAIL while the effect is not ready, and for good
    // when something is missing (logged once).
    HRESULT InitializeEffect();
    // Writes the quad for the screen rectangle through a draw task; nothing
    // without a rectangle or a vertex buffer.
    void FillVertexBuffer();

    // The message callback: a disabled box swallows the mouse; a left click
    // and a tooltip request go to the parent.
    static intptr_t OnMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    const std::string& GetImageName() const { return m_ImageName; }
    const std::string& GetFrameName() const { return m_FrameName; }
    // Borrowed; null for an empty layer (or a name that gave nothing).
    CTextureWrapper* GetImageTexture() const { return m_Image.Get(); }
    CTextureWrapper* GetFrameTexture() const { return m_Frame.Get(); }
    CTextureWrapper* GetMaskTexture() const { return m_Mask.Get(); }
    CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }
    // Red, green, blue, alpha.
    const float* GetTint() const { return m_Tint; }
    bool IsEffectReady() const;

protected:
    CMWinNode* MakeNode() override;
    // The base's, then the medallion's textures, quad, effect handles,
    // greyed state and tint.
    void SetNodeTextProperties(CMWinNode* node) override;

private:
    // Releases both layers and loads the named ones; stores the names.
    void LoadLayers(const char* image, const char* frame);
    // The texture of a file, else a generated texture of that name; a
    // reference for the caller, or null.
    CTextureWrapper* LoadPicture(const std::string& name) const;
    void QueueEffectLookup();

    SmartPtr<CTextureWrapper> m_Image;
    SmartPtr<CTextureWrapper> m_Mask;
    SmartPtr<CTextureWrapper> m_Frame;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CEffectWrapper> m_Effect;
    // Shared with the lookup task, which keeps only a weak pointer.
    std::shared_ptr<CMedallionEffectLookup> m_EffectLookup;
    bool m_HandlesHandedOver = false;   // the node has the lookup's handles
    float m_Tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_ImageName;
    std::string m_FrameName;
};
