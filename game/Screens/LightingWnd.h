#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/DefValueTypes.h"

#include <cstdint>

class CBasicGameObject;
class CDial;
class CScene;
class CSceneNode;

// The light-tuning tool of the world map (popup kind 52, "LightingWnd"):
// four lights, each a colour of red, green and blue entries (0..255) shown
// in a swatch, and their directions on six dials. Light 1 is the ambient
// light (its rotation dial gives the diffuse light's elevation), light 2
// the diffuse light, lights 3 and 4 the two rim lights (rotation and
// vertical dials). Without a target it edits the terrain light set of the
// game constants and relights the terrain; with a target (a selected game
// object) it edits the unit light set and lights the target's graphics. It
// also edits the specular intensity and exponent of material 5 ("Metal"),
// shows three arrows in the world map's scene along the light directions
// and logs the directions it applies.
//
// A dial's angle is read in radians and used negated. Directions are the
// vector (1, 0, 0) turned about y by the yaw, then about z by the pitch
// (row vectors).
//
// There is one, made hidden by the shell under the root and registered as
// the kind's window; the shell's lighting command sets its target and
// queues the kind. It initialises on first use (its resources loaded, or
// its message data handed).
//
// Ownership: the target, the target graphic and the three arrows are held
// by one reference each; the arrows hang under the world map scene's root
// while the window lives. Controls are children (the tree deletes them);
// the dial and swatch pointers borrow them.
//
// Threads: main thread.
class CLightingWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_APPLY = 2;
    static constexpr uint32_t CONTROL_CLOSE = 3;
    static constexpr uint32_t CONTROL_VERTICAL_DIAL_3 = 60;
    static constexpr uint32_t CONTROL_VERTICAL_DIAL_4 = 61;
    static constexpr uint32_t CONTROL_VERTICAL_VALUE_3 = 62;
    static constexpr uint32_t CONTROL_VERTICAL_VALUE_4 = 63;
    static constexpr uint32_t CONTROL_SPECULAR_INTENSITY = 64;
    static constexpr uint32_t CONTROL_SPECULAR_EXPONENT = 65;
    static constexpr uint32_t CONTROL_COUNT = 66;
    // The specular entries' labels, after the table of the window's own.
    static constexpr uint32_t CONTROL_SPECULAR_INTENSITY_TITLE = 66;
    static constexpr uint32_t CONTROL_SPECULAR_EXPONENT_TITLE = 67;

    // The light's block of nine (rotation title and dial, the three colour
    // titles and spinners, the colour title): light 4 at 4 .. light 1 at 31.
    static constexpr uint32_t LIGHT_COUNT = 4;
    static constexpr uint32_t LightBlock(uint32_t light) { return 4 + 9 * (LIGHT_COUNT - light); }
    static constexpr uint32_t RotationTitle(uint32_t light) { return LightBlock(light); }
    static constexpr uint32_t RotationDial(uint32_t light) { return LightBlock(light) + 1; }
    static constexpr uint32_t ColorTitle(uint32_t light) { return LightBlock(light) + 8; }
    // The light's four values (rotation text, then the blue, green and red
    // entries): light 4 at 40 .. light 1 at 52.
    static constexpr uint32_t ValueBlock(uint32_t light) { return 40 + 4 * (LIGHT_COUNT - light); }
    static constexpr uint32_t RotationValue(uint32_t light) { return ValueBlock(light); }
    static constexpr uint32_t BlueEntry(uint32_t light) { return ValueBlock(light) + 1; }
    static constexpr uint32_t GreenEntry(uint32_t light) { return ValueBlock(light) + 2; }
    static constexpr uint32_t RedEntry(uint32_t light) { return ValueBlock(light) + 3; }
    static constexpr uint32_t Swatch(uint32_t light) { return 55 + light; }

    // The six dials in the window's order, and their value texts.
    enum EDial : uint32_t
    {
        DIAL_ROTATION_3,
        DIAL_ROTATION_4,
        DIAL_ROTATION_2,
        DIAL_ROTATION_1,
        DIAL_VERTICAL_3,
        DIAL_VERTICAL_4,
        DIAL_COUNT
    };
    // The three arrows: the diffuse light's, rim light 0's, rim light 1's.
    static constexpr uint32_t ARROW_COUNT = 3;

    static constexpr int32_t METAL_MATERIAL = 5;
    static constexpr uint32_t MSG_DIAL_MOVED = 0x8056;
    static constexpr const char* ARROW_MODEL = "gfx/hkb/xarrow.hkb";
    static constexpr const char* ARROW_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";

    // Hidden, named "LightingWnd" with its layout file; registers as the
    // popup kind's window.
    explicit CLightingWnd(MWin* parent);
    // Releases the target and its graphic; the arrows leave their parent.
    ~CLightingWnd() override;

    // Once: SetupLayout, then the base.
    void Initialize() override;
    // The base; once initialised the colours read from the target (or the
    // terrain set), the dials at 0, the title and the specular values.
    void Show() override;
    // Initialises the window, once only, when its layout is there.
    void SetMessageData(CMessageData* data) override;
    // The base's loading; then, with the layout there, Initialize once: the
    // popup manager waits for controls before it shows the window.
    void LoadResources() override;
    // Shows the arrows when all three exist.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Null edits the terrain set. A reference is kept; the previous target
    // is let go of.
    void SetTarget(CBasicGameObject* target);
    // Borrowed.
    CBasicGameObject* GetTarget() const { return m_Target; }
    // Read and lit instead of the target's own graphic; null for none.
    void SetTargetGraphic(CSceneNode* graphic);
    CSceneNode* GetTargetGraphic() const { return m_TargetGraphic; }

    // The Apply button's work: see the class comment and the .cpp.
    void Apply();
    // Yaw and pitch (radians) of the diffuse light, rim light 0 and rim
    // light 1; each existing arrow placed above the reference point.
    void PositionArrows(float yaw1, float pitch1, float yaw2, float pitch2, float yaw3, float pitch3);

    // Null for a dial the layout lacks, or before the controls are made.
    CDial* GetDial(uint32_t dial) const { return dial < DIAL_COUNT ? m_Dials[dial] : nullptr; }
    // Borrowed; null when not made.
    CSceneNode* GetArrow(uint32_t arrow) const { return arrow < ARROW_COUNT ? m_Arrows[arrow] : nullptr; }
    // The control index of a dial and of its value text.
    static uint32_t GetDialControl(uint32_t dial);
    static uint32_t GetDialValueControl(uint32_t dial);

    // A colour (0..1) as ARGB: 255 from 1.0 up, 0 from 0 down, else
    // c x 255 + 0.5 truncated.
    static uint32_t ToSwatchColor(const SDefColor& colour);
    // (1, 0, 0) turned about y by yaw, then about z by pitch; no negative
    // zeros, so a log reads "0.000000".
    static SDefVector3 ToDirection(float yaw, float pitch);

private:
    void SetupLayout();
    // The arrows in the world map's scene, when there is one and none
    // were made for it; arrows of a scene that has gone are let go of.
    void CreateArrows();
    void ReleaseArrows();
    // The four colours of the terrain set, or of the target's graphic.
    void ReadColors(SDefColor colors[LIGHT_COUNT]) const;
    // The dials' negated angles, each shown in its value text; a missing
    // dial reads 0.
    void ReadDials(float angles[DIAL_COUNT]);
    // The entry's integer clamped to 0..255 (a warning and the entry set to
    // the clamped value when it was outside).
    int32_t ReadColorEntry(uint32_t control);
    void LightTargetGraphics(const SDefColor colors[LIGHT_COUNT], const SDefVector3& light,
                             const SDefVector3& rim0, const SDefVector3& rim1);
    void SetValueText(uint32_t control, float value);

    CBasicGameObject* m_Target = nullptr;       // one reference
    CSceneNode* m_TargetGraphic = nullptr;      // one reference
    MWin* m_Swatches[LIGHT_COUNT] = {};         // controls 56 .. 59
    CDial* m_Dials[DIAL_COUNT] = {};
    CSceneNode* m_Arrows[ARROW_COUNT] = {};     // one reference each
    // The scene the arrows were made in; compared only.
    const CScene* m_ArrowScene = nullptr;
    const CSceneNode* m_ArrowRoot = nullptr;
};

// The shell's one lighting window; null before it is made and once deleted.
CLightingWnd* GetLightingWnd();
