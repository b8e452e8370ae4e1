#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

class CCharacterGraphic;
class CTileDesign;
class IBSplineMotionPath;
class IScene;

// The townsfolk of one placed tile design: one small animated figure per
// path of the design, walking it in a loop, alternating a female and a male
// model, in the local player's faction colours, facing the way it walks.
// Ambience only: nothing of the game model sees them. The design instance
// that owns the manager scales it, gives it its level-of-detail index,
// populates it once it is in a scene, updates it every frame with its world
// matrix and base height, draws it after its own models and shows or hides
// it.
//
// The figures are not in the scene's tree: their matrices are in the
// design's space, drawn inside the instance's transform.
//
// Threads: the thread that updates and draws the scene graph (the drawing
// may be the graphics thread's); no lock.
class CPedestrianManager : public CCoreRefCount
{
public:
    static constexpr const char* FEMALE_MODEL = "gfx/pedestrians/F_Citizen_M.x";
    static constexpr const char* MALE_MODEL = "gfx/pedestrians/Citizen_M.x";
    static constexpr const char* ANIMATION_PACK = "gfx/pedestrians/Citizen_AP.x";
    static constexpr const char* EFFECT = "gfx/fx/fxo/skinned_character.fxo";
    static constexpr const char* SHADOW_DECAL = "Game/Gfx/Decals/UnitShadow.png";
    static constexpr int32_t COLOR_COUNT = 18;

    CPedestrianManager() = default;
    CPedestrianManager(const CPedestrianManager&) = delete;
    CPedestrianManager& operator=(const CPedestrianManager&) = delete;

    // Clear, then holds design (null allowed) in place of the old one.
    void SetTileDesign(CTileDesign* design);
    // Borrowed; null without one.
    CTileDesign* GetTileDesign() const { return m_TileDesign; }
    // A uniform scaling by s, applied before the turn and the placing.
    void SetScale(float s);
    const GFXMatrix& GetScaleMatrix() const { return m_Scale; }
    // The scene's level-of-detail factor that switches the figures off.
    void SetLODIndex(int32_t index) { m_LODIndex = index; }
    int32_t GetLODIndex() const { return m_LODIndex; }

    // One figure per path for the first paths x density (truncated): S_OK;
    // E_FAIL without a design or when that count is 0 or above the path
    // count; E_OUTOFMEMORY. Starts from Clear either way.
    HRESULT Populate(float density, IScene* scene);
    // Advances every walking figure by seconds and places it on the ground
    // under it: world is the instance's world matrix, baseHeight the height
    // the instance stands at. S_OK.
    HRESULT Update(float seconds, const GFXMatrix& world, float baseHeight);
    // Draws every figure, the last first: E_FAIL without a scene or without
    // figures, S_OK while the level-of-detail factor hides them, else the
    // last figure's closing draw step's result.
    HRESULT Render(IScene* scene);
    // Hides or shows every figure.
    void SetHidden(bool hidden);
    // Lets every figure and walk go.
    void Clear();

    uint32_t GetPedestrianCount() const { return m_PedestrianCount; }
    // Borrowed; null outside the count or for a figure that was not made.
    CCharacterGraphic* GetPedestrianNode(uint32_t index) const;
    // Borrowed; null outside the count or for a figure without a walk.
    IBSplineMotionPath* GetPedestrianMotionPath(uint32_t index) const;
    // The seconds along its walk; 0 outside the count.
    float GetPedestrianTime(uint32_t index) const;
    uint32_t GetPedestrianPathIndex(uint32_t index) const;

    // The 18 colours the figures wear: the local player's faction colours
    // with colour 5 the townsfolk's brown, all zero without a local player.
    static void BuildColorTable(float (*out)[4]);
    // The yaw (radians) of a figure walking along tangent (x, z): its
    // heading turned half round, as the models face -z.
    static float GetHeadingYaw(float tangentX, float tangentZ);

protected:
    // Releases the design and clears.
    ~CPedestrianManager() override;

private:
    struct SPedestrian
    {
        uint32_t pathIndex = 0;
        float time = 0.0f;
        CCharacterGraphic* node = nullptr;      // one reference
        IBSplineMotionPath* motionPath = nullptr;   // one reference
    };

    CTileDesign* m_TileDesign = nullptr;   // one reference
    SPedestrian* m_Pedestrians = nullptr;  // m_PedestrianCount records, owned
    uint32_t m_PedestrianCount = 0;
    GFXMatrix m_Scale;
    int32_t m_LODIndex = -1;
};

// A new manager listed for the shutdown report: one reference for the list
// and one for the caller. Null when memory runs out.
CPedestrianManager* CreatePedestrianManager();
// At game shutdown: logs every listed manager something else still holds,
// then lets the list's references go.
void ReleasePedestrianManagers();
size_t GetPedestrianManagerCount();

// Where the ground lies under a world point (x, z on the ground plane):
// true with the height, false where the query knows no ground.
using TPedestrianGroundQuery = bool (*)(float x, float z, float* height);
// Without a query of its own (and after null) a figure stands on the world
// map's ground (GetMapHeightAtPosition, kind 0), and without a world map on
// a flat ground at its instance's base height.
void SetPedestrianGroundQuery(TPedestrianGroundQuery query);
