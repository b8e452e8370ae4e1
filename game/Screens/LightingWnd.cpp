/*
 * Edits the game's lighting live, for the terrain or for one target object. SetTarget and
 * SetTargetGraphic choose what is edited; Show then loads its colours into the entries and sets
 * the dials to 0. Turning a dial moves the three arrows as a preview, and Apply reads dials and
 * entries, stores new defaults and lights the target's graphics. The window holds references on
 * the target, the optional graphic and the arrows until they are replaced or the window is
 * destroyed. Setup runs once, from whichever of LoadResources and SetMessageData first finds a
 * layout.
 */
#include "game/Screens/LightingWnd.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/Dial.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/City/CityWallSegment.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/Objects/Improvement.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldMapViewServices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Registration and unregistration must use this same name.
constexpr const char* LIGHTING_CLASS_NAME = "CLightingWnd";
constexpr const char* LIGHTING_STRING_TABLE = "LightingWnd";
constexpr uint32_t DIAL_COLOR = 0xFF000000u;
// Despite its name this is not added to any reading: SetupLayout hands it to each dial as the snap
// angle.
constexpr float DIAL_ANGLE_OFFSET = 5.0f;
constexpr int32_t CHANNEL_MAX = 255;
// The arrows float this high over the reference point: the diffuse light's
// highest, the rim lights' below it.
constexpr float ARROW_HEIGHTS[CLightingWnd::ARROW_COUNT] = {200.0f, 150.0f, 100.0f};
// Without a target the arrows stand over the ground seen at this point of
// the screen (fractions of its width and height), clear of the window.
constexpr float ARROW_SCREEN_X = 0.85f;
// On a 1920 by 1080 display the two fractions give the point 1632, 756, to the lower right.
constexpr float ARROW_SCREEN_Y = 0.7f;

// Borrowed pointer to the window made last; the constructor sets it and the destructor clears it.
CLightingWnd* g_LightingWnd = nullptr;

// Lights are numbered 1 to 4, and the empty first entry lets that number be the index. A light
// above 4 would read past the end.
const char* const DIGIT_NAMES[] = {"", "1", "2", "3", "4"};

// The name a control of a light goes by: the light 1 form with the light's
// digit at its end.
std::string LightName(const char* stem, uint32_t light)
{
    return std::string(stem) + DIGIT_NAMES[light];
}

float* ToFloats(const SDefColor& colour, float out[4])
{
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
    return out;
}

SDefColor FromFloats(const float in[4])
{
    return SDefColor{in[0], in[1], in[2], in[3]};
}

// Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. Without the clamp
// a bright channel would spill into its neighbour when ToSwatchColor packs the bytes.
uint32_t SwatchChannel(float value)
{
    if (value >= 1.0f) {
        return 255u;
    }
    if (value <= 0.0f) {
        return 0u;
    }
    return uint32_t(value * 255.0f + 0.5f);
}

// The graphic read and lit for a graphic: a group of characters stands for
// its first one. With a reference for the caller; null for null.
CSceneNode* TakeLitGraphic(CSceneNode* graphic)
{
    if (graphic == nullptr) {
        return nullptr;
    }
    IMultiCharacterGraphic* group = nullptr;
    if (graphic->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, reinterpret_cast<void**>(&group)) && group != nullptr) {
        CSceneNode* first = group->GetMember(0);
        // The group reference came from QueryInterface and is done with here. The member's own
        // reference goes on to the caller.
        group->Release();
        return first;
    }
    graphic->AddRef();
    return graphic;
}

// The design graphic under a placed design, with a reference; null when the
// graphic is no placed design or has no base graphic.
ITileDesignGraphic* TakeTileDesignGraphic(CSceneNode* graphic)
{
    // The graphic must not be null: it is used at once, and both callers test it first.
    ITileDesignGraphicInstance* instance = nullptr;
    if (!graphic->QueryInterface(IID_TILE_DESIGN_GRAPHIC_INSTANCE, reinterpret_cast<void**>(&instance)) ||
        instance == nullptr) {
        return nullptr;
    }
    SmartPtr<CSceneNode> base;
    // The base is held by its own reference, so the instance can be released before the base is
    // queried.
    base.Attach(instance->GetBaseGraphic());
    instance->Release();
    ITileDesignGraphic* design = nullptr;
    if (!base || !base->QueryInterface(IID_TILE_DESIGN_GRAPHIC, reinterpret_cast<void**>(&design))) {
        return nullptr;
    }
    return design;
}

// Adds the graphic with a reference; nothing for null.
void Gather(std::vector<CSceneNode*>& graphics, CSceneNode* graphic)
{
    if (graphic != nullptr) {
        graphic->AddRef();
        graphics.push_back(graphic);
    }
}

// Takes over the object's graphic reference.
void GatherOwnGraphic(std::vector<CSceneNode*>& graphics, const CBasicGameObject* object)
{
    if (CSceneNode* graphic = object->GetGraphic()) {
        graphics.push_back(graphic);
    }
}

// A city's hub as target: the city's improvements, the objects waiting in
// its production queue and its wall pieces are lit with it.
void GatherCityGraphics(std::vector<CSceneNode*>& graphics, const CCity& city)
{
    // Improvements without a graphic add nothing, as GatherOwnGraphic skips null.
    for (int32_t i = 0, count = city.GetImprovementCount(); i < count; ++i) {
        SmartPtr<CImprovement> improvement;
        improvement.Attach(city.GetImprovementAt(i));
        if (improvement) {
            GatherOwnGraphic(graphics, improvement.Get());
        }
    }
    std::vector<CImprovement*> queued;
    city.GetQueuedImprovements(queued, 0);
    for (CImprovement* entry : queued) {
        // The hub is left out because its graphic was gathered as the target's own. The entry is
        // released whether or not it passes this test, since each entry in the list carries a
        // reference.
        if (entry->IsRegistered() && !entry->IsDestroyed() && !entry->IsCityHub()) {
            GatherOwnGraphic(graphics, entry);
        }
        entry->Release();
    }
    // A copy: the pieces' nodes are borrowed, the city's list stays locked
    // only while copied.
    std::vector<SCityWallSegment> walls;
    city.CopyWallSegments(walls);
    for (const SCityWallSegment& segment : walls) {
        // The wall node is borrowed, so Gather adds the reference that LightTargetGraphics later
        // releases for each list entry.
        Gather(graphics, segment.wallModel);
    }
}
} // namespace

CLightingWnd* GetLightingWnd()
{
    return g_LightingWnd;
}

// Only names the layout and makes the window findable. Controls, dials and arrows come later, in
// Initialize.
CLightingWnd::CLightingWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("LightingWnd");
    SetLayoutFile("screens/LightingWnd.zudedo");
    RegisterPopupWindow(LIGHTING_CLASS_NAME, this);
    g_LightingWnd = this;
}

CLightingWnd::~CLightingWnd()
{
    UnregisterPopupWindow(LIGHTING_CLASS_NAME, this);
    // A newer window may have taken the pointer over; destroying the older one must not clear it.
    if (g_LightingWnd == this) {
        g_LightingWnd = nullptr;
    }
    // Setting null releases the held reference, so the destructor needs no release code of its
    // own.
    SetTarget(nullptr);
    SetTargetGraphic(nullptr);
    ReleaseArrows();
}

// Maps a dial index to its control: index 0 is light 3's rotation dial and index 3 is light 1's.
// GetDialValueControl must list its controls in the same order, or an angle would be written
// beside the wrong dial. An index out of range gives CONTROL_COUNT.
uint32_t CLightingWnd::GetDialControl(uint32_t dial)
{
    static constexpr uint32_t CONTROLS[DIAL_COUNT] = {RotationDial(3), RotationDial(4), RotationDial(2),
                                                      RotationDial(1), CONTROL_VERTICAL_DIAL_3,
                                                      CONTROL_VERTICAL_DIAL_4};
    return dial < DIAL_COUNT ? CONTROLS[dial] : CONTROL_COUNT;
}

uint32_t CLightingWnd::GetDialValueControl(uint32_t dial)
{
    static constexpr uint32_t CONTROLS[DIAL_COUNT] = {RotationValue(3), RotationValue(4), RotationValue(2),
                                                      RotationValue(1), CONTROL_VERTICAL_VALUE_3,
                                                      CONTROL_VERTICAL_VALUE_4};
    return dial < DIAL_COUNT ? CONTROLS[dial] : CONTROL_COUNT;
}

// Packs opaque ARGB and ignores the colour's own alpha: red 1, green 0.5, blue 0 gives 0xFFFF8000.
uint32_t CLightingWnd::ToSwatchColor(const SDefColor& colour)
{
    return 0xFF000000u | SwatchChannel(colour.r) << 16 | SwatchChannel(colour.g) << 8 | SwatchChannel(colour.b);
}

// Turns the X axis by both angles, in radians, so the result keeps length 1. With both angles 0 it
// is (1, 0, 0).
SDefVector3 CLightingWnd::ToDirection(float yaw, float pitch)
{
    const GFXMatrix turn = GFXMatrixMultiply(GFXMatrixRotationY(yaw), GFXMatrixRotationZ(pitch));
    const GFXVector3 direction = GFXVec3TransformNormal(GFXVector3{1.0f, 0.0f, 0.0f}, turn);
    // Adding zero makes a negative zero positive.
    return SDefVector3{direction.x + 0.0f, direction.y + 0.0f, direction.z + 0.0f};
}

// The guard makes repeated calls harmless; without it the layout's controls and texts would be set
// up again.
void CLightingWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupLayout();
    classEditFieldWin::Initialize();
}

// The steps depend on each other: ids are tied to names first, then the layout is loaded, then the
// controls are created. The texts, swatches and dials that follow look controls up by id and need
// them to exist.
void CLightingWnd::SetupLayout()
{
    SetControlName("Lighting_Diologue_Back", CONTROL_BACK);
    SetControlName("Lighting_Diologue_Title", CONTROL_TITLE);
    SetControlName("Lighting_Diologue_Apply_Button", CONTROL_APPLY);
    SetControlName("Lighting_Diologue_Close_Button", CONTROL_CLOSE);
    static const char* const BLOCK_NAMES[9] = {
        "Lighting_Diologue_Rotation_Titile_",      "Lighting_Diologue_Rotation_Dial_",
        "Lighting_Diologue_Color_Blue_Title_",     "Lighting_Diologue_Color_Spinner_Blue_",
        "Lighting_Diologue_Color_Green_Title_",    "Lighting_Diologue_Color_Spinner_Green_",
        "Lighting_Diologue_Color_Red_Title_",      "Lighting_Diologue_Color_Spinner_Red_",
        "Lighting_Diologue_Color_Title_",
    };
    static const char* const VALUE_NAMES[4] = {
        "Lighting_Diologue_Rotation_Value_",
        "Lighting_Diologue_Color_Spinner_Blue_Value_",
        "Lighting_Diologue_Color_Spinner_Green_Value_",
        "Lighting_Diologue_Color_Spinner_Red_Value_",
    };
    // An entry's place in BLOCK_NAMES is its offset in the light's block of ids, and VALUE_NAMES
    // works the same way. Reordering either table would tie names to the wrong controls.
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        for (uint32_t i = 0; i < 9; ++i) {
            SetControlName(LightName(BLOCK_NAMES[i], light).c_str(), LightBlock(light) + i);
        }
        for (uint32_t i = 0; i < 4; ++i) {
            SetControlName(LightName(VALUE_NAMES[i], light).c_str(), ValueBlock(light) + i);
        }
        SetControlName(LightName("Lighting_Diologue_Color_Swatch_", light).c_str(), Swatch(light));
    }
    SetControlName("Lighting_Diologue_Vertical_Dial_3", CONTROL_VERTICAL_DIAL_3);
    SetControlName("Lighting_Diologue_Vertical_Dial_4", CONTROL_VERTICAL_DIAL_4);
    SetControlName("Lighting_Diologue_Vertical_Value_3", CONTROL_VERTICAL_VALUE_3);
    SetControlName("Lighting_Diologue_Vertical_Value_4", CONTROL_VERTICAL_VALUE_4);
    SetControlName("Lighting_Diologue_Specular_Intensity_Value", CONTROL_SPECULAR_INTENSITY);
    SetControlName("Lighting_Diologue_Specular_Exponent_Value", CONTROL_SPECULAR_EXPONENT);
    SetControlName("Lighting_Diologue_Specular_Intensity_Title", CONTROL_SPECULAR_INTENSITY_TITLE);
    SetControlName("Lighting_Diologue_Specular_Exponent_Title", CONTROL_SPECULAR_EXPONENT_TITLE);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The window is as large as its background and stands where the layout
    // puts it, so that the map beside it still takes the mouse.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        if (back->GetWidth() > 0 && back->GetHeight() > 0) {
            SetPosition(back->GetX(), back->GetY());
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
            // The window has taken over the back's place, so the back moves to its corner. A back
            // at 40, 60 puts the window there and itself at 0, 0; left alone, it would be shifted
            // twice.
            back->SetPosition(0, 0);
            RecalculateRects();
        }
    }

    static const char* const LIGHT_TITLES[LIGHT_COUNT + 1] = {"", "Ambient", "Diffuse", "Rim1", "Rim2"};
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        // Offsets 6, 4 and 2 are the places of the red, green and blue titles in BLOCK_NAMES.
        SetStaticText(LightBlock(light) + 6, GetString("Red", 0, 0));
        SetStaticText(LightBlock(light) + 4, GetString("Green", 0, 0));
        SetStaticText(LightBlock(light) + 2, GetString("Blue", 0, 0));
        // Light 1's rotation dial turns the diffuse light up and down: its
        // title stays the layout's own.
        if (light != 1) {
            SetStaticText(RotationTitle(light), GetString("Rotation", 0, 0));
        }
        SetStaticText(ColorTitle(light), GetString(LIGHT_TITLES[light], 0, 0));
    }
    SetButtonText(CONTROL_APPLY, GetString("Apply", 0, 0));
    SetButtonText(CONTROL_CLOSE, GetString("Close", 0, 0));
    SetStaticText(CONTROL_SPECULAR_INTENSITY_TITLE, GetString("SpecularIntensity", 0, 0));
    SetStaticText(CONTROL_SPECULAR_EXPONENT_TITLE, GetString("SpecularExponent", 0, 0));

    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        m_Swatches[light - 1] = GetControl(Swatch(light));
        if (m_Swatches[light - 1] != nullptr) {
            // Show and Apply colour the swatches through the control tint, which has to be enabled
            // for that.
            m_Swatches[light - 1]->EnableTint(true);
        }
    }
    for (uint32_t dial = 0; dial < DIAL_COUNT; ++dial) {
        // The cast gives null for an absent control and for one that is not a dial. Later users of
        // m_Dials test for that.
        m_Dials[dial] = dynamic_cast<CDial*>(GetControl(GetDialControl(dial)));
        if (m_Dials[dial] == nullptr) {
            // The window works on without it: the dial reads 0.
            EchoDebugMessage("WARNING: CLightingWnd: layout '%s' has no dial at control %u; its angle reads 0",
                             GetLayoutPath().c_str(), unsigned(GetDialControl(dial)));
            continue;
        }
        m_Dials[dial]->SetPointerColor(DIAL_COLOR);
        m_Dials[dial]->SetSnapAngle(DIAL_ANGLE_OFFSET);
        m_Dials[dial]->SetAngleRadians(0.0f);
    }
    CreateArrows();
}

// Can be called again at any time: it does nothing while the arrows still belong to the current
// scene and root. If the first arrow could not be made, the next call releases the others and
// tries all three again.
void CLightingWnd::CreateArrows()
{
    CScene* scene = GetWorldMapEffectScene();
    CSceneNode* root = scene != nullptr ? scene->GetRoot() : nullptr;
    // Without a map scene there is nowhere to put arrows. Show calls this again, so they can still
    // appear later.
    if (root == nullptr) {
        return;
    }
    if (m_Arrows[0] != nullptr && scene == m_ArrowScene && root == m_ArrowRoot) {
        return;
    }
    // A new game's map has a scene of its own: the old arrows go with the old one.
    ReleaseArrows();
    for (CSceneNode*& arrow : m_Arrows) {
        arrow = CreateCharacterGraphic(scene, ARROW_MODEL, nullptr, nullptr, nullptr, nullptr, 1.0f, nullptr,
                                       ARROW_EFFECT, 0, nullptr, 0, 0, 0.0f, 0, 0, 0, nullptr, 0, nullptr, -1,
                                       nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1);
        if (arrow == nullptr) {
            EchoDebugMessage("WARNING: CLightingWnd: the arrow '%s' could not be made; it is not shown",
                             ARROW_MODEL);
            continue;
        }
        // The scene gets the node, but the window keeps the reference from the creation and gives
        // it back in ReleaseArrows.
        scene->AddNode(arrow);
    }
    m_ArrowScene = scene;
    m_ArrowRoot = root;
}

void CLightingWnd::ReleaseArrows()
{
    for (CSceneNode*& arrow : m_Arrows) {
        if (arrow == nullptr) {
            continue;
        }
        // The arrow is taken out of the scene before the window's reference goes; otherwise the
        // scene would go on showing it.
        if (CSceneNode* parent = arrow->GetParent()) {
            parent->RemoveChild(arrow);
        }
        arrow->Release();
        arrow = nullptr;
    }
    // Forgetting the scene and root leaves no stale pointers for CreateArrows to compare with.
    m_ArrowScene = nullptr;
    m_ArrowRoot = nullptr;
}

void CLightingWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    // Layout and message data can come in either order, so SetMessageData makes the same test. The
    // second to arrive finds the window initialized.
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
}

void CLightingWnd::SetMessageData(CMessageData* data)
{
    StoreMessageData(data);
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
}

// The target must be set before this call: title, colours and arrow position are read from it
// here. Later changes to the target do not update the fields until the window is shown again.
void CLightingWnd::Show()
{
    classEditFieldWin::Show();
    if (!IsInitialized()) {
        return;
    }
    // The view may have come after the window's first use.
    CreateArrows();
    SDefColor colors[LIGHT_COUNT];
    ReadColors(colors);
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        SetControlTintColor(Swatch(light), ToSwatchColor(colors[light - 1]), false);
    }
    // The dials start at 0 and do not read back the light's present direction. Applying without
    // turning one therefore gives the direction (1, 0, 0) for all three lights.
    for (uint32_t dial = 0; dial < DIAL_COUNT; ++dial) {
        SetValueText(GetDialValueControl(dial), 0.0f);
        if (m_Dials[dial] != nullptr) {
            m_Dials[dial]->SetAngleRadians(0.0f);
        }
    }
    // The arrows follow the dials: until one turns they would stand at
    // the map's origin.
    PositionArrows(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        const SDefColor& colour = colors[light - 1];
        const float channels[3] = {colour.r, colour.g, colour.b};
        const uint32_t entries[3] = {RedEntry(light), GreenEntry(light), BlueEntry(light)};
        for (uint32_t i = 0; i < 3; ++i) {
            // The entries hold whole steps of 0 to 255, cut and not rounded: a channel of 0.5 is
            // shown as 127.
            SetEntryField(entries[i], std::to_string(int32_t(channels[i] * 255.0f)), 0);
        }
    }
    SetStaticText(CONTROL_TITLE, m_Target != nullptr ? m_Target->GetName().c_str() : "Terrain");
    const COrvaneDefs* defs = GetGlobalDefs();
    char text[32];
    // The two specular fields belong to the metal material, whatever the target is. Without
    // definitions they show 0.00.
    std::snprintf(text, sizeof(text), "%.2f", defs != nullptr ? defs->GetMaterialSpecularIntensity(METAL_MATERIAL) : 0.0f);
    SetEntryField(CONTROL_SPECULAR_INTENSITY, text, 0);
    std::snprintf(text, sizeof(text), "%.2f", defs != nullptr ? defs->GetMaterialSpecularExponent(METAL_MATERIAL) : 0.0f);
    SetEntryField(CONTROL_SPECULAR_EXPONENT, text, 0);
}

// Fills the colours in the order ambient, diffuse, first rim, second rim, which Show and Apply
// share. When the target has no graphic that can be read, the array is left as the caller passed
// it.
void CLightingWnd::ReadColors(SDefColor colors[LIGHT_COUNT]) const
{
    if (m_Target == nullptr) {
        GetDefaultWorldTerrainLightAmbient(colors[0]);
        GetDefaultWorldTerrainLightDiffuse(colors[1]);
        colors[2] = GetDefaultWorldTerrainRimLightColor0();
        colors[3] = GetDefaultWorldTerrainRimLightColor1();
        return;
    }
    SmartPtr<CSceneNode> own;
    // A graphic set with SetTargetGraphic goes before the target's own. The own one comes with a
    // reference, which the smart pointer holds while it is read.
    if (m_TargetGraphic == nullptr) {
        own.Attach(m_Target->GetGraphic());
    }
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(TakeLitGraphic(m_TargetGraphic != nullptr ? m_TargetGraphic : own.Get()));
    if (!graphic) {
        return;
    }
    float values[LIGHT_COUNT][4] = {};
    IAnimationNode* animation = nullptr;
    if (graphic->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&animation)) && animation != nullptr) {
        animation->GetLightAmbient(values[0]);
        animation->GetLightDiffuse(values[1]);
        animation->GetRimLightDiffuse0(values[2]);
        animation->GetRimLightDiffuse1(values[3]);
        animation->Release();
    } else if (ITileDesignGraphic* design = TakeTileDesignGraphic(graphic.Get())) {
        design->GetLightColors(values[0], values[1]);
        design->GetRimLightColors(values[2], values[3]);
        design->Release();
    } else {
        return;
    }
    for (uint32_t i = 0; i < LIGHT_COUNT; ++i) {
        colors[i] = FromFloats(values[i]);
    }
}

void CLightingWnd::Refresh()
{
    classEditFieldWin::Refresh();
    // The loop below calls the arrows without a test, so one failed arrow means none is touched
    // here.
    if (m_Arrows[0] == nullptr || m_Arrows[1] == nullptr || m_Arrows[2] == nullptr) {
        return;
    }
    for (CSceneNode* arrow : m_Arrows) {
        arrow->SetHidden(false);
    }
}

void CLightingWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
}

void CLightingWnd::ReleaseResources()
{
    classEditFieldWin::ReleaseResources();
}

// Returns 1 for a message that ends here and 0 for one left to others. Mouse moves and clicks over
// the window are taken, which keeps them from the map behind.
intptr_t CLightingWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED: {
        // The low 16 bits of a button message carry the control id.
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_APPLY) {
            Apply();
        } else if (control == CONTROL_CLOSE) {
            Hide(true);
        }
        return 1;
    }
    case MSG_DIAL_MOVED: {
        float angles[DIAL_COUNT];
        ReadDials(angles);
        // The arguments go in pairs of yaw and pitch, one pair per arrow. The diffuse light takes
        // its yaw from light 2's dial and its pitch from light 1's, the same pairing as in Apply.
        PositionArrows(angles[DIAL_ROTATION_2], angles[DIAL_ROTATION_1], angles[DIAL_ROTATION_3],
                       angles[DIAL_VERTICAL_3], angles[DIAL_ROTATION_4], angles[DIAL_VERTICAL_4]);
        return 1;
    }
    default:
        return 0;
    }
}

void CLightingWnd::SetTarget(CBasicGameObject* target)
{
    // The new reference is taken before the old one is dropped. Setting the same object again
    // could otherwise destroy it in between.
    if (target != nullptr) {
        target->AddRef();
    }
    if (m_Target != nullptr) {
        m_Target->Release();
    }
    m_Target = target;
}

// The graphic set here replaces the target's own for reading and lighting. The title and the
// arrows still go by m_Target, and Apply uses the graphic only when there is a target.
void CLightingWnd::SetTargetGraphic(CSceneNode* graphic)
{
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    if (m_TargetGraphic != nullptr) {
        m_TargetGraphic->Release();
    }
    m_TargetGraphic = graphic;
}

void CLightingWnd::SetValueText(uint32_t control, float value)
{
    char text[32];
    // Adding zero: a dial at 0 reads "0.0", never "-0.0".
    std::snprintf(text, sizeof(text), "%.1f", value + 0.0f);
    SetStaticText(control, text);
}

// Reads the angles and also writes them beside the dials. The dial's sign is turned, so a dial at
// 1.5 radians reads -1.5. Adding zero turns the -0 of a dial at rest into 0.
void CLightingWnd::ReadDials(float angles[DIAL_COUNT])
{
    for (uint32_t dial = 0; dial < DIAL_COUNT; ++dial) {
        angles[dial] = m_Dials[dial] != nullptr ? -m_Dials[dial]->GetAngleRadians() + 0.0f : 0.0f;
        SetValueText(GetDialValueControl(dial), angles[dial]);
    }
}

// Returns a channel from 0 to 255: "300" gives 255 and "-5" gives 0, each with a warning and a
// corrected entry. Text that is no number reads as 0 without a warning, since atoi gives 0 for it.
int32_t CLightingWnd::ReadColorEntry(uint32_t control)
{
    const char* text = GetEntryFieldText(control);
    const int32_t value = text != nullptr ? std::atoi(text) : 0;
    if (value >= 0 && value <= CHANNEL_MAX) {
        return value;
    }
    // A channel outside 0..255 would give a light brighter than white or
    // below black; the entry shows what is used.
    const int32_t clamped = value < 0 ? 0 : CHANNEL_MAX;
    const MWin* entry = GetControl(control);
    EchoDebugMessage("WARNING: CLightingWnd: colour entry %s holds %d, outside 0..255; %d is used",
                     entry != nullptr ? entry->GetName().c_str() : "(none)", int(value), int(clamped));
    SetEntryField(control, std::to_string(clamped), 0);
    return clamped;
}

// Everything typed is read and corrected first, so swatches, defaults, graphics and arrows all use
// the same values.
void CLightingWnd::Apply()
{
    float angles[DIAL_COUNT];
    ReadDials(angles);

    SDefColor colors[LIGHT_COUNT];
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        const int32_t red = ReadColorEntry(RedEntry(light));
        const int32_t green = ReadColorEntry(GreenEntry(light));
        const int32_t blue = ReadColorEntry(BlueEntry(light));
        // Steps become fractions, so 51 gives 0.2. Alpha is fixed at 1.
        colors[light - 1] = SDefColor{float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f};
    }
    const char* intensity = GetEntryFieldText(CONTROL_SPECULAR_INTENSITY);
    const char* exponent = GetEntryFieldText(CONTROL_SPECULAR_EXPONENT);
    if (COrvaneDefs* defs = GetGlobalDefs()) {
        // Written whether or not there is a target. Text that is no number becomes 0, as atof
        // returns.
        defs->SetMaterialSpecularIntensity(METAL_MATERIAL, intensity != nullptr ? float(std::atof(intensity)) : 0.0f);
        defs->SetMaterialSpecularExponent(METAL_MATERIAL, exponent != nullptr ? float(std::atof(exponent)) : 0.0f);
    }
    for (uint32_t light = 1; light <= LIGHT_COUNT; ++light) {
        SetControlTintColor(Swatch(light), ToSwatchColor(colors[light - 1]), false);
    }

    const SDefVector3 light = ToDirection(angles[DIAL_ROTATION_2], angles[DIAL_ROTATION_1]);
    const SDefVector3 rim0 = ToDirection(angles[DIAL_ROTATION_3], angles[DIAL_VERTICAL_3]);
    const SDefVector3 rim1 = ToDirection(angles[DIAL_ROTATION_4], angles[DIAL_VERTICAL_4]);
    EchoDebugMessage("World Light Direction From Lighting Window: %f, %f, %f", light.x, light.y, light.z);
    EchoDebugMessage("World Light Rim Direction 0 From Lighting Window: %f, %f, %f", rim0.x, rim0.y, rim0.z);
    EchoDebugMessage("World Light Rim Direction 1 From Lighting Window: %f, %f, %f", rim1.x, rim1.y, rim1.z);

    // The terrain and the world's objects have separate defaults, and the target decides which set
    // is written. Terrain is then refreshed as a whole, while for a target its graphics are lit
    // one by one.
    if (m_Target == nullptr) {
        SetDefaultWorldTerrainLightDir(light);
        SetDefaultWorldTerrainLightAmbient(colors[0]);
        SetDefaultWorldTerrainLightDiffuse(colors[1]);
        SetDefaultWorldTerrainRimLightDirection0(rim0);
        SetDefaultWorldTerrainRimLightDirection1(rim1);
        SetDefaultWorldTerrainRimLightColor0(colors[2]);
        SetDefaultWorldTerrainRimLightColor1(colors[3]);
        RefreshWorldTerrainLighting();
    } else {
        SetDefaultWorldLightDir(light);
        SetDefaultWorldLightAmbient(colors[0]);
        SetDefaultWorldLightDiffuse(colors[1]);
        SetDefaultWorldRimLightDirection0(rim0);
        SetDefaultWorldRimLightDirection1(rim1);
        SetDefaultWorldRimLightColor0(colors[2]);
        SetDefaultWorldRimLightColor1(colors[3]);
        LightTargetGraphics(colors, light, rim0, rim1);
    }
    PositionArrows(angles[DIAL_ROTATION_2], angles[DIAL_ROTATION_1], angles[DIAL_ROTATION_3],
                   angles[DIAL_VERTICAL_3], angles[DIAL_ROTATION_4], angles[DIAL_VERTICAL_4]);
}

// Needs a target, which Apply makes sure of. The list built here holds one reference per entry,
// whether the node was borrowed or handed over, so one release each settles it.
void CLightingWnd::LightTargetGraphics(const SDefColor colors[LIGHT_COUNT], const SDefVector3& light,
                                       const SDefVector3& rim0, const SDefVector3& rim1)
{
    std::vector<CSceneNode*> graphics;
    if (m_TargetGraphic != nullptr) {
        // A graphic chosen explicitly is lit alone; the city around a hub is then left out.
        Gather(graphics, m_TargetGraphic);
    } else {
        GatherOwnGraphic(graphics, m_Target);
        const auto* improvement = dynamic_cast<const CImprovement*>(m_Target);
        if (improvement != nullptr && improvement->IsCityHub()) {
            SmartPtr<CCity> city;
            city.Attach(improvement->GetOwnerCity());
            if (city) {
                GatherCityGraphics(graphics, *city);
            }
        }
    }
    float values[LIGHT_COUNT][4];
    for (uint32_t i = 0; i < LIGHT_COUNT; ++i) {
        ToFloats(colors[i], values[i]);
    }
    const float rim0Values[3] = {rim0.x, rim0.y, rim0.z};
    const float rim1Values[3] = {rim1.x, rim1.y, rim1.z};
    for (CSceneNode* gathered : graphics) {
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(TakeLitGraphic(gathered));
        // The gathered reference ends here, after TakeLitGraphic has taken its own. The list's
        // pointers must not be used again after this loop.
        gathered->Release();
        if (!graphic) {
            continue;
        }
        IAnimationNode* animation = nullptr;
        if (graphic->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&animation)) &&
            animation != nullptr) {
            animation->SetLightAmbient(values[0]);
            animation->SetLightDiffuse(values[1]);
            animation->SetRimLightDiffuse0(values[2]);
            animation->SetRimLightDiffuse1(values[3]);
            // The main direction goes in as separate numbers with a fourth of 1, the rim
            // directions as arrays of three.
            animation->SetLightDirection(light.x, light.y, light.z, 1.0f);
            animation->SetRimLightDirection0(rim0Values);
            animation->SetRimLightDirection1(rim1Values);
            animation->Release();
        } else if (ITileDesignGraphic* design = TakeTileDesignGraphic(graphic.Get())) {
            // A design graphic is given colours here but no directions, unlike an animation node.
            design->SetLightColors(values[0], values[1]);
            design->SetRimLightColors(values[2], values[3]);
            design->Release();
        }
    }
}

// Places all arrows over one point and turns each by its own yaw and pitch: the first for the
// diffuse light, the others for the rim lights. With neither a target nor a map view they stay
// where they were.
void CLightingWnd::PositionArrows(float yaw1, float pitch1, float yaw2, float pitch2, float yaw3, float pitch3)
{
    const float yaws[ARROW_COUNT] = {yaw1, yaw2, yaw3};
    const float pitches[ARROW_COUNT] = {pitch1, pitch2, pitch3};
    float point[3] = {0.0f, 0.0f, 0.0f};
    if (m_Target != nullptr) {
        const SVector3& position = m_Target->GetPosition();
        point[0] = position.x;
        point[1] = position.y;
        point[2] = position.z;
    } else if (CMainMapViewWindow* view = CurrentMainMapView) {
        const CBasicGameShell* shell = GetBasicGameShell();
        // Without a shell the size is 0, so the ground is looked up at the screen's corner.
        const int32_t width = shell != nullptr ? shell->GetDisplayWidth() : 0;
        const int32_t height = shell != nullptr ? shell->GetDisplayHeight() : 0;
        view->ScreenToGround(point, int16_t(float(width) * ARROW_SCREEN_X), int16_t(float(height) * ARROW_SCREEN_Y),
                             nullptr, nullptr);
    } else {
        return;
    }
    GFXMatrix mirror;
    // Flips the arrow model along X before it is turned.
    mirror.m[0] = -1.0f;
    for (uint32_t i = 0; i < ARROW_COUNT; ++i) {
        if (m_Arrows[i] == nullptr) {
            continue;
        }
        GFXMatrix world = GFXMatrixMultiply(
            GFXMatrixMultiply(mirror, GFXMatrixRotationY(yaws[i])), GFXMatrixRotationZ(pitches[i]));
        // Positions have their height in z, while the matrix takes height as its middle
        // coordinate, so y and z change places. An object at 10, 20, 5 puts the first arrow at 10,
        // 205, 20.
        world.m[12] = point[0];
        world.m[13] = point[2] + ARROW_HEIGHTS[i];
        world.m[14] = point[1];
        m_Arrows[i]->SetWorldMatrix(world.m);
    }
}
