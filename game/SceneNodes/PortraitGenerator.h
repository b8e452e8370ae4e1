#pragma once

#include "game/Tasks/RenderInfoCardTextureTask.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CTextureWrapper;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// Portraits for units and unit types without a picture of their own
// (user-designed units, generated champions): the unit is staged in one
// hidden unit scene view ("PortraitGeneratorCutSceneViewWindow") by the
// cut-scene "InfoCardCutScene", in its cloth pose and with the camera that
// pose stores, and the view is rendered into a 256 x 256 texture by a
// draw-manager task. Requests queue and render one at a time; finished
// portraits are cached by unit id (type portraits by type, owner and
// champion flag) and let go of when not asked for during two ends of
// turn; after a device loss every cached portrait is rendered again.
//
// The texture of a request is handed out at once: it shows the picture
// once its task has run (one task pass after the request starts).
//
// Threads: the game thread; only CGeneratePortraitTask::PerformTask runs
// in the draw-manager task pass. The ready flag is the one value handed
// between the two (atomic).

// The texture side of the portraits.
inline constexpr int32_t PORTRAIT_SIZE = 256;
inline constexpr const char* PORTRAIT_WINDOW_NAME = "PortraitGeneratorCutSceneViewWindow";
inline constexpr const char* PORTRAIT_CUT_SCENE = "InfoCardCutScene";
// Animation type 11: the cloth pose a portrait is taken in.
inline constexpr int32_t PORTRAIT_CLOTH_POSE_TYPE = 11;

// Once: the hidden window made and prepared; a repeated call does nothing.
void InitializePortraitGenerator();
// The window deleted, queued requests and their tasks dropped (a task in
// flight is cancelled: it no longer reaches the window), every cached
// texture and type released.
void ShutdownPortraitGenerator();
bool IsPortraitGeneratorInitialized();

// The unit's portrait name in name: 1 when one exists or is being made (a
// cached one, a new request), 0 when a picture file of that name exists
// (force clear, not user-designed) or nothing could be made.
int GeneratePortraitIfNeeded(CUnit* unit, std::string& name, int force);
// A type's portrait through a temporary unit (cached by type, owner and
// champion flag); 0 without a unit.
int GeneratePortraitForUnitType(CUnitType* type, int32_t owner, int champion, std::string& name);

// The per-unit cache entry, for the tools and tests.
struct SPortraitCacheInfo
{
    std::string key;          // unit id, or the type key "Type_<type>_<owner>_<champion>"
    std::string textureName;
    int32_t keepCount = 0;
};

namespace PortraitGenerator
{
// A unit for a type's portrait: owner -1, a champion "PortraitGeneratorChampion"
// when asked or the type is a champion, sovereign or NPC, else
// "PortraitGeneratorUnit"; equipment and a champion's starting items
// given. One reference for the caller, or null (logged).
CUnit* CreateTemporaryUnit(CUnitType* type, int32_t owner, int champion);
// Queues a request and starts the next; the texture (one reference for the
// caller) or null without a unit or type, or before the generator is
// initialised. offsetName, when given, is the name the texture is kept
// under (a forced re-render of a named portrait), else
// MakePortraitName of the unit.
CTextureWrapper* RequestPortrait(CUnit* unit, int32_t width, int32_t height, const char* offsetName);
// Finishes the request whose task completed (its scene reset, a
// temporary unit destroyed), then starts the first queued request while
// none renders. Every game frame. A task left unfinished for
// MAX_FRAMES_IN_FLIGHT calls, or dropped by the draw manager unperformed,
// is given up ("WARNING: ").
void ProcessNextRequest();
inline constexpr uint32_t MAX_FRAMES_IN_FLIGHT = 1800;
void CreateUnitNode(CUnit* unit);
void SetupCamera(CUnit* unit);
void SetCutSceneName(const char* name);
// Every end of turn: keep counts lowered, the entries at 0 released.
void ReleaseUnusedPortraits();
// After the display device was reset: every cached portrait rendered
// again (a unit gone from the world through a temporary unit).
void RegeneratePortraits();
// A live unit of the world by id, with a reference; null when none.
CUnit* FindUnitById(int32_t id);

// The cached portrait texture of that name, with a reference for the
// caller; null for any other name (a picture file's). Screens show a
// generated portrait by its texture: it is no file.
CTextureWrapper* FindPortraitTexture(const char* name);
// Borrowed; null before InitializePortraitGenerator.
CUnitSceneViewWindow* GetPortraitWindow();
// Raised by every shutdown; a task remembers the one it was made in.
uint32_t GetGeneration();
bool IsReady();
// Requests begun (each renders one picture), a count for the tools.
uint32_t GetStartedRequestCount();
size_t GetQueuedRequestCount();
std::vector<SPortraitCacheInfo> GetCacheInfo();
// A unit's portrait name ("Portrait_%s_%ld"), the texture's name.
std::string MakePortraitName(const char* typeName, long unitId);
// The cache key of a type's portrait, "Type_<type>_<owner>_<champion>";
// its texture is "Portrait_" and the key.
std::string MakeTypeKey(const char* typeName, int32_t owner, int champion);
} // namespace PortraitGenerator

// Renders the portrait window into its texture one task pass after it was
// queued (the scene's set-up tasks of that frame run first), with particle
// effects suppressed and the shell's portrait-rendering flag raised. Its
// completion (drawn, nothing to draw, or given up after MAX_TASK_PASSES)
// makes the generator ready again. A task the generator dropped (Cancel)
// or one of an earlier generator (shutdown raises the generation)
// completes without drawing, touching the window or the ready flag.
//
// Threads: made and cancelled on the game thread; performed in the task
// pass; the counter is read by the game thread's window preparation.
class CGeneratePortraitTask : public CRenderInfoCardTextureTask
{
public:
    // Passes after which a portrait that never draws (a texture that never
    // loads) is given up.
    static constexpr uint32_t MAX_TASK_PASSES = 1200;

    // The texture of that name, made at the window's size.
    CGeneratePortraitTask(CUnitSceneViewWindow* window, const char* textureName, uint32_t generation);

    bool PerformTask() override;
    void OnComplete() override;
    uint32_t GetCallCount() const { return m_Calls.load(std::memory_order_acquire); }
    // The view's engine goes with the task's drawing.
    void Cancel()
    {
        m_Cancelled.store(true, std::memory_order_release);
        ReleaseViewEngine();
    }
    // Cancelled or of an earlier generator.
    bool IsStale() const;

protected:
    // The window is shared by every portrait: its tree is built only once
    // the task's request stands in it, after the first pass.
    bool PrepareWindow() override;

private:
    std::atomic<uint32_t> m_Calls{0};
    uint32_t m_Generation = 0;
    std::atomic<bool> m_Cancelled{false};
};
