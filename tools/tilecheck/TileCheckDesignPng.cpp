// tilecheck design NAME --png FILE: the design's instances drawn as the tile
// editor draws them (the instance factory, the tile editor's draw node) on
// the flat test ground of the world graphics bench (a world, its sector
// mapper and a flat map, grass tiles under the instances), one instance a
// tile along a row, seen from above at an angle, written as a PNG. Then per
// instance its heights, spin angles and fades and the base graphic's object
// graphics by design index; with two instances or more, an object added to
// the design and both instances rebuilt.

#include "tools/tilecheck/TileCheck.h"

#include "engine/Animation/AnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/DrawNodeRenderModes.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/TileEditorDrawManagerNode.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/World/World.h"
#include "game/hud/PedestrianManager.h"
#include "tools/common/ToolGraphics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t PNG_WIDTH = 640;
constexpr int32_t PNG_HEIGHT = 480;
constexpr int32_t GROUND_TILES = 8;
constexpr int32_t SECTOR_TILES = 8;
constexpr float STEP_SECONDS = 0.1f;
constexpr uint32_t MAX_TASK_PASSES = 200;
const char* const GRASS = "gfx/gamedraw/Ground_Grass.hkb";
const char* const GRASS_EFFECT = "Gfx/fx/fxo/AnimationNode.fxo";
// The editor's decal height over the ground.
constexpr float DECAL_HEIGHT = 0.2f;
// The eye's distance as a multiple of the framing's, the lens narrowed
// to frame the same ground.
constexpr float CAMERA_FAR_OFF = 25.0f;
// How far the picture's ground reaches before and beyond the point looked
// at, along the eye's line: the near and far planes lie that far off it.
constexpr float GROUND_DEPTH = 400.0f;

bool RunTasks(CDrawManager& drawManager)
{
    for (uint32_t pass = 0; drawManager.GetTasksWaiting() != 0; ++pass) {
        if (pass == MAX_TASK_PASSES) {
            return false;
        }
        drawManager.RunTaskPass();
    }
    return true;
}

void DrawFrame(SToolGraphics& graphics, CScene& scene)
{
    CDrawManagerNode* root = TakeNode();
    CTileEditorDrawManagerNode* view = CreateTileEditorDrawManagerNode(nullptr, nullptr, RENDER_MODE_SCENE);
    if (root == nullptr || view == nullptr) {
        return;
    }
    view->SetScene(&scene);
    view->SetRenderContext(&scene);
    scene.SetFlags(IScene::FLAG_CLEAR);
    FillTileEditorDrawManagerNode(view, &scene, nullptr);
    root->AddChild(view);
    const uint32_t before = graphics.drawManager->GetFramesRendered();
    DrawToolFrame(graphics, root);
    for (int32_t tries = 0; graphics.drawManager->GetFramesRendered() == before && tries < 100; ++tries) {
        graphics.drawManager->RenderFrame();
    }
}

// The flat ground: a world, its mapper and a flat map, so that every
// height the instances and their decals ask for is the map's.
bool MakeFlatGround()
{
    CreateWorldObject();
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper =
        CreateWorldSectorMapper(100, SECTOR_TILES, GROUND_TILES / SECTOR_TILES, GROUND_TILES / SECTOR_TILES);
    auto* flat = new CMapData();
    const bool ok = world != nullptr && mapper != nullptr &&
                    flat->Initialize(GROUND_TILES, GROUND_TILES, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) == 1;
    flat->AddRef();
    if (world != nullptr) {
        world->MapData = flat;
    } else {
        flat->Release();
    }
    return ok;
}

SmartPtr<CAnimationNode> PlaceGrass(CScene& scene, float x, float z)
{
    SmartPtr<CAnimationNode> tile(new CAnimationNode(GRASS, GRASS_EFFECT, 0, 0));
    GFXMatrix local;
    local.m[12] = x;
    local.m[14] = z;
    tile->SetLocalMatrix(&local);
    tile->Initialize(&scene);
    tile->SetLightDirection(0.3f, -0.8f, 0.5f, 0.0f);
    scene.AddNode(tile.Get());
    return tile;
}

void PrintInstance(size_t index, CTileDesignGraphicInstance& instance)
{
    GFXMatrix world;
    instance.GetWorldMatrix(&world);
    std::printf("instance %zu at (%.1f, %.1f, %.1f): transparency %.3f, colour fade %.3f, lod %.3f, %s, "
                "%u rebuild(s)\n",
                index, double(world.m[12]), double(world.m[13]), double(world.m[14]),
                double(instance.GetFOWTransparency()), double(instance.GetFOWColorFadeValue()),
                double(instance.GetLastLODValue()), instance.IsHidden() ? "hidden" : "shown",
                instance.GetRebuildCount());
    std::printf("  heights:");
    if (const std::vector<float>* heights = instance.GetObjectHeights()) {
        for (float height : *heights) {
            std::printf(" %.2f", double(height));
        }
    }
    std::printf("\n  spin (x, y, z radians):");
    for (const SVector3& spin : *instance.GetObjectRotationOffsets()) {
        std::printf(" (%.3f, %.3f, %.3f)", double(spin.x), double(spin.y), double(spin.z));
    }
    CDecalGraphic* shadow = instance.GetShadowDecal();
    std::printf("\n  decals: design %s at +%.2f, shadow %s at +%.2f (alpha %.2f); pedestrians %u\n",
                instance.PeekDesignDecal() != nullptr ? "made" : "none", double(instance.GetDesignDecalHeight()),
                shadow != nullptr ? "made" : "none", double(instance.GetShadowDecalHeight()),
                shadow != nullptr ? double(shadow->GetDecalColor().a) : 0.0,
                instance.GetPedestrianManager() != nullptr ? instance.GetPedestrianManager()->GetPedestrianCount()
                                                           : 0u);
}

void PrintBaseGraphic(CTileDesignGraphicInstance& instance, CTileDesign& design)
{
    SmartPtr<CSceneNode> base;
    base.Attach(instance.GetBaseGraphic());
    void* out = nullptr;
    if (!base || !base->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &out) || out == nullptr) {
        std::printf("base graphic: none\n");
        return;
    }
    auto* face = static_cast<ITileDesignGraphic*>(out);
    uint32_t paths = 0;
    for (uint32_t i = 0; i < face->GetPathGraphicCount(); ++i) {
        SmartPtr<CSceneNode> path;
        path.Attach(face->GetPathGraphic(i));
        paths += path ? 1 : 0;
    }
    const uint32_t count = face->GetObjectGraphicCount();
    std::printf("base graphic %s: %u object graphic(s) for %u design object(s), %u path graphic(s)\n",
                base->GetName(), count, design.GetObjectCount(), paths);
    for (uint32_t i = 0; i < face->GetPathGraphicCount(); ++i) {
        SmartPtr<CSceneNode> path;
        path.Attach(face->GetPathGraphic(i));
        const auto* drawn = dynamic_cast<const CTileDesignPathGraphic*>(path.Get());
        std::printf("  path %u: %zu key(s), %s\n", i, drawn != nullptr ? drawn->GetMarkerCount() : size_t(0),
                    face->IsPathShown(i) ? "shown" : "hidden");
    }
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(face->GetObjectGraphic(i));
        std::printf("  graphic %u: design object %d, %s\n", i, face->GetObjectGraphicDesignIndex(i),
                    graphic ? graphic->GetName() : "(none)");
    }
    face->Release();
}

// An object added to the design shown by every instance: each rebuilds
// for the base graphic's new generation. The copy is taken out again.
void CheckAddedObject(CScene& scene, CTileDesign& design, std::vector<SmartPtr<CTileDesignGraphicInstance>>& placed)
{
    SmartPtr<CTileDesignObject> source;
    source.Attach(design.GetObject(0));
    SmartPtr<CSceneNode> base;
    base.Attach(placed[0]->GetBaseGraphic());
    void* out = nullptr;
    if (!source || !base || !base->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &out) || out == nullptr) {
        std::printf("added object: the design has no object or no base graphic\n");
        return;
    }
    auto* face = static_cast<ITileDesignGraphic*>(out);
    std::vector<uint32_t> before;
    for (const auto& instance : placed) {
        before.push_back(instance->GetRebuildCount());
    }
    design.AddObjectCopy(source.Get());
    SmartPtr<CTileDesignObject> added;
    added.Attach(design.GetObject(design.GetObjectCount() - 1));
    face->QueueObject(added.Get());
    scene.Update(STEP_SECONDS);
    uint32_t rebuilt = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const std::vector<float>* heights = placed[i]->GetObjectHeights();
        const bool again = placed[i]->GetRebuildCount() > before[i];
        rebuilt += again ? 1 : 0;
        std::printf("added object: instance %zu %s, %zu height(s) for %u object(s)\n", i,
                    again ? "rebuilt" : "NOT rebuilt", heights != nullptr ? heights->size() : size_t(0),
                    design.GetObjectCount());
    }
    std::printf("added object: %u of %zu instance(s) rebuilt, base graphic has %u object graphic(s)\n", rebuilt,
                placed.size(), face->GetObjectGraphicCount());
    face->RemoveObject(added.Get());
    design.RemoveObject(design.GetObjectCount() - 1);
    face->Release();
}
} // namespace

int RunTileCheckDesignPng(const std::string& name, const STileCheckDesignPng& options)
{
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(name.c_str()));
    if (!design) {
        return ReportTileCheckError("no tile design named '" + name + "'");
    }
    // The effects name their include files from the install folder: draw
    // from there, the picture's path taken whole first.
    std::error_code error;
    const std::string png = std::filesystem::absolute(options.png, error).string();
    const std::string install = std::filesystem::absolute(GetTileCheckInstallFolder(), error).string();
    const std::filesystem::path previousFolder = std::filesystem::current_path(error);
    std::filesystem::current_path(install, error);
    SToolGraphics graphics;
    graphics.tool = "tilecheck";
    if (!StartToolGraphics(install, PNG_WIDTH, PNG_HEIGHT, false, graphics)) {
        ShutdownToolGraphics(graphics);
        std::filesystem::current_path(previousFolder, error);
        return ReportTileCheckError("no graphics for the picture");
    }
    if (GetDecalGraphicBatchManager() == nullptr) {
        InitializeDecalGraphicBatchManager();
    }
    int result = 0;
    if (!MakeFlatGround()) {
        result = ReportTileCheckError("no world, mapper or flat map for the ground");
    }
    // The game's pedestrian switch, off until the shell reads its option:
    // with it on the base graphic builds its pedestrian props too (those
    // standing behind a unit type through a unit of their own).
    const bool pedestriansWereDisabled = ArePedestriansDisabled();
    SetPedestriansDisabled(!options.pedestrians);
    // The spins start from a random angle: the same angles every run.
    SeedTileDesignSpinStarts(1);
    std::unique_ptr<CScene> scene(CreateScene());
    std::vector<SmartPtr<CAnimationNode>> ground;
    std::vector<SmartPtr<CTileDesignGraphicInstance>> placed;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (result == 0) {
        SDefColor white[CTileDesign::COLOR_SLOT_COUNT];
        for (SDefColor& colour : white) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
        SDefColor ambient;
        SDefColor diffuse;
        GetDefaultWorldLightAmbient(ambient);
        GetDefaultWorldLightDiffuse(diffuse);
        const int32_t row = GROUND_TILES / 2;
        const int32_t first = (GROUND_TILES - int32_t(options.instances)) / 2;
        for (int32_t x = 0; x < GROUND_TILES; ++x) {
            for (int32_t y = row - 1; y <= row + 1; ++y) {
                ground.push_back(PlaceGrass(*scene, float(mapper->TileXToWorld(x, true)),
                                            float(mapper->TileYToWorld(y, true))));
            }
        }
        for (uint32_t i = 0; i < options.instances; ++i) {
            SmartPtr<CTileDesignGraphicInstance> instance;
            instance.Attach(CreateTileDesignGraphicInstance(scene.get(), design.Get(), white,
                                                            CTileDesign::COLOR_SLOT_COUNT, nullptr, 0, ambient,
                                                            diffuse, GetDefaultWorldRimLightColor0(),
                                                            GetDefaultWorldRimLightColor1(), 1, 0, DECAL_HEIGHT));
            if (!instance) {
                result = ReportTileCheckError("the instance of '" + name + "' could not be made");
                break;
            }
            instance->SetName(("TileCheckInstance_" + std::to_string(i)).c_str());
            GFXMatrix place;
            place.m[12] = float(mapper->TileXToWorld(first + int32_t(i), true));
            place.m[14] = float(mapper->TileYToWorld(row, true));
            instance->SetLocalMatrix(&place);
            if (options.pedestrians) {
                instance->EnablePedestrians(true);
            }
            if (options.paths) {
                for (uint32_t path = 0; path < design->GetPathCount(); ++path) {
                    instance->ShowPath(int32_t(path), true);
                }
            }
            scene->AddNode(instance.Get());
            placed.push_back(instance);
        }
    }
    if (result == 0) {
        // Over the middle of the row of instances, near enough for a tile
        // to fill most of the width.
        GFXMatrix firstPlace;
        GFXMatrix lastPlace;
        placed.front()->GetWorldMatrix(&firstPlace);
        placed.back()->GetWorldMatrix(&lastPlace);
        const GFXVector3 target{0.5f * (firstPlace.m[12] + lastPlace.m[12]), 0.0f, firstPlace.m[14]};
        // Seen from far off through a narrow lens: the decals pull
        // themselves toward the eye by 500 over the squared distance (depth
        // units), which comes to 500 / near world units in front of the
        // ground; with the near plane a few hundred units short of the
        // ground that is a fifth of a unit, so the models and the lifted
        // path curves on them stay in front.
        // One instance fills the width, a row of them the rows' length.
        const float across = (65.0f * float(options.instances) + 5.0f) * CAMERA_FAR_OFF;
        const GFXVector3 toTarget{0.0f, -across, across * 0.9f};
        ICamera* camera = scene->GetCamera();
        camera->SetYUp(true);
        const float lens = 2.0f * std::atan(std::tan(0.5f * 0.785398f) / CAMERA_FAR_OFF);
        const float eye = std::sqrt(toTarget.y * toTarget.y + toTarget.z * toTarget.z);
        const float nearPlane = eye - GROUND_DEPTH;
        const float farPlane = eye + GROUND_DEPTH;
        camera->SetViewport(0, 0, PNG_WIDTH, PNG_HEIGHT, nearPlane, farPlane);
        camera->SetPerspective(lens, float(PNG_WIDTH) / float(PNG_HEIGHT), nearPlane, farPlane);
        camera->SetFreeMode(true);
        camera->SetFreePose(GFXVector3{target.x - toTarget.x, target.y - toTarget.y, target.z - toTarget.z},
                            toTarget);
        camera->Update(0.0f);
        scene->SetCullingDisabled(1);
        scene->Update(0.0f);
        RunTasks(*graphics.drawManager);
        // One frame (the graphics' set-up tasks), then the seconds asked
        // for in steps, a frame each so that the base graphic updates.
        DrawFrame(graphics, *scene);
        const int32_t steps = int32_t(options.spinSeconds / STEP_SECONDS + 0.5f);
        for (int32_t step = 0; step < steps; ++step) {
            scene->Update(STEP_SECONDS);
            RunTasks(*graphics.drawManager);
            DrawFrame(graphics, *scene);
        }
        scene->Update(0.0f);
        RunTasks(*graphics.drawManager);
        DrawFrame(graphics, *scene);
        DrawFrame(graphics, *scene);
        if (!SaveToolScreenShot(graphics, png)) {
            result = ReportTileCheckError("the picture could not be written to " + options.png);
        } else {
            std::printf("picture: %s (%d x %d), %zu instance(s), %.1f s\n", options.png.c_str(), PNG_WIDTH,
                        PNG_HEIGHT, placed.size(), double(options.spinSeconds));
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            PrintInstance(i, *placed[i]);
        }
        PrintBaseGraphic(*placed[0], *design);
        if (placed.size() >= 2) {
            CheckAddedObject(*scene, *design, placed);
        }
    }
    // The last tree drawn holds the instances: an empty one takes its place
    // before the scene goes.
    if (CDrawManagerNode* empty = TakeNode()) {
        DrawToolFrame(graphics, empty);
    }
    placed.clear();
    ground.clear();
    // The design's cache holds the base graphic, which knows its scene.
    ReleaseSceneNodeRegistry();
    design->ClearAllGraphics();
    scene.reset();
    ReleaseDecalGraphicBatchManager();
    // The decals' shared index buffers outlive their decals until let go.
    ReleaseDecalIndexBuffers();
    DestroyWorldSectorMapper();
    DestroyWorldObject();
    SetPedestriansDisabled(pedestriansWereDisabled);
    ShutdownToolGraphics(graphics);
    std::filesystem::current_path(previousFolder, error);
    return result;
}
