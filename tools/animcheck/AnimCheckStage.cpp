#include "tools/animcheck/AnimCheckStage.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/CutScene.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "tools/animcheck/AnimCheckEvents.h"
#include "tools/animcheck/AnimCheckRun.h"

#include <cstdio>
#include <strings.h>

namespace
{
const char* const SWORD_FILE = "Gfx/Models/Sword.hkb";
const char* const SWORD_FRAME = "Hand_R";
// Walkers past the first stand in a wedge behind it, this far apart, in
// world units.
constexpr float WEDGE_SPACING = 1.1f;
// Models of --model stand in a row beside the stage.
constexpr float MODEL_ROW_X = -2.0f;
constexpr float MODEL_SPACING = 1.5f;

// The cut scene's light on a node the program adds itself, as the windows
// light their own models.
void LightAsCutScene(const CCutScene& cutScene, IAnimationNode& node)
{
    const SCutSceneColor& ambient = cutScene.GetAmbientLight();
    const SCutSceneColor& diffuse = cutScene.GetDiffuseLight();
    const SCutSceneColor& rim0 = cutScene.GetRimLightColor0();
    const SCutSceneColor& rim1 = cutScene.GetRimLightColor1();
    node.SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    node.SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    node.SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
    node.SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
    const SVector3& direction = cutScene.GetLightDirection();
    node.SetLightDirection(direction.x, direction.y, direction.z, 1.0f);
    const float rimDirection0[3] = {cutScene.GetRimLightDirection0().x, cutScene.GetRimLightDirection0().y,
                                    cutScene.GetRimLightDirection0().z};
    const float rimDirection1[3] = {cutScene.GetRimLightDirection1().x, cutScene.GetRimLightDirection1().y,
                                    cutScene.GetRimLightDirection1().z};
    node.SetRimLightDirection0(rimDirection0);
    node.SetRimLightDirection1(rimDirection1);
}

// The first Character of the cut scene that became an animation node, with
// a reference for the caller; null when none did.
CAnimationNode* FindWalker(const CCutScene& cutScene)
{
    for (CCutSceneObject* object : cutScene.GetObjects()) {
        if (object == nullptr || object->GetType() != CUTSCENE_OBJECT_CHARACTER) {
            continue;
        }
        SmartPtr<CSceneNode> node;
        node.Attach(object->GetSceneNode());
        if (auto* walker = dynamic_cast<CAnimationNode*>(node.Get())) {
            walker->AddRef();
            return walker;
        }
    }
    return nullptr;
}

bool SelectCamera(const SAnimCheckOptions& options, CCutScene& cutScene)
{
    if (options.camera.empty()) {
        return true;
    }
    for (CCutSceneCamera* camera : cutScene.GetCameras()) {
        if (camera != nullptr && strcasecmp(camera->GetName().c_str(), options.camera.c_str()) == 0) {
            cutScene.SetActiveCameraByName(options.camera.c_str());
            return true;
        }
    }
    EchoDebugMessage("ERROR: animcheck: the cut scene %s has no camera %s", options.cutScene.c_str(),
                     options.camera.c_str());
    return false;
}

// A sword in the walker's right hand: a rigid node carried by the frame.
bool GiveSword(CAnimationNode& walker, CScene& scene)
{
    SmartPtr<CAnimationNode> sword(new CAnimationNode(SWORD_FILE, walker.GetEffectFileName().c_str(), 0, 1));
    sword->SetName("Sword");
    sword->Initialize(&scene);
    if (sword->GetFileData()->GetMeshCount() == 0) {
        EchoDebugMessage("ERROR: animcheck: the sword %s has no mesh", SWORD_FILE);
        return false;
    }
    if (walker.AttachNodeToFrameByName(0, SWORD_FRAME, sword.Get(), 1, 1, -1, nullptr, 1) == 0) {
        EchoDebugMessage("ERROR: animcheck: the sword was not put on %s of %s", SWORD_FRAME,
                         walker.GetModelFileName().c_str());
        return false;
    }
    return true;
}

// The steps every walker takes: its animations typed, its sword, the
// views asked for and its queue.
bool PrepareWalker(const SAnimCheckOptions& options, CAnimationNode& walker, CScene& scene,
                   SAnimCheckSchedule& schedule)
{
    if (FAILED(PrepareAnimCheckWalker(walker)) || !GiveSword(walker, scene)) {
        return false;
    }
    // The cut scene makes its character without the line engine those
    // views draw with: it is made here, before the first frame.
    if ((options.skeleton || options.normals) && walker.GetLineEngine() == nullptr &&
        FAILED(walker.InitializeLineEngine())) {
        return false;
    }
    walker.SetDrawSkeleton(options.skeleton ? 1 : 0);
    walker.SetDrawNormals(options.normals ? 1 : 0);
    return SUCCEEDED(QueueAnimCheckWalker(walker, schedule));
}

// Walker i (from 1) stands behind the first, alternately to its left and
// right.
GFXMatrix PlaceInWedge(const GFXMatrix& first, uint32_t index)
{
    GFXMatrix placed = first;
    const float rank = float((index + 1) / 2);
    const float side = (index % 2 == 1) ? 1.0f : -1.0f;
    placed.m[12] += side * WEDGE_SPACING * rank;
    placed.m[14] += WEDGE_SPACING * rank;
    return placed;
}

bool AddWalkers(const SAnimCheckOptions& options, SAnimCheckStage& stage, CScene& scene)
{
    CAnimationNode& first = *stage.characters[0];
    // Placed as the cut scene places its character.
    GFXMatrix firstMatrix;
    first.GetWorldMatrix(&firstMatrix);
    for (uint32_t index = 1; index < options.characters; ++index) {
        SmartPtr<CAnimationNode> walker(
            new CAnimationNode(first.GetModelFileName().c_str(), first.GetEffectFileName().c_str(), 0, 0));
        walker->SetName(("Walker" + std::to_string(index)).c_str());
        const GFXMatrix placed = PlaceInWedge(firstMatrix, index);
        walker->SetWorldMatrix(placed.m);
        walker->Initialize(&scene);
        LightAsCutScene(*stage.cutScene, *walker);
        SAnimCheckSchedule schedule;
        if (!PrepareWalker(options, *walker, scene, schedule) || FAILED(stage.window->AddSceneNode(walker.Get()))) {
            return false;
        }
        stage.characters.push_back(walker);
    }
    return true;
}

// A file the node could not load leaves its file data empty; the node has
// logged why.
void AddModels(const SAnimCheckOptions& options, SAnimCheckStage& stage, CScene& scene)
{
    for (const std::string& name : options.models) {
        const std::string& effect = stage.characters[0]->GetEffectFileName();
        SmartPtr<CAnimationNode> model(new CAnimationNode(name.c_str(), effect.c_str(), 0, 0));
        model->SetName(name.c_str());
        GFXMatrix placed;
        placed.m[12] = MODEL_ROW_X;
        placed.m[14] = MODEL_SPACING * float(stage.models.size());
        model->SetLocalMatrix(&placed);
        model->Initialize(&scene);
        CAnimationHKBFileData* file = model->GetFileData();
        if (file->GetMeshCount() == 0 && file->GetSkeletonCount() == 0) {
            std::printf("animcheck: model %s left out: it did not load\n", name.c_str());
            ++stage.modelsRefused;
            continue;
        }
        LightAsCutScene(*stage.cutScene, *model);
        if (SUCCEEDED(stage.window->AddSceneNode(model.Get()))) {
            std::printf("animcheck: model %s: %u meshes, %u skeletons, %u animations\n", name.c_str(),
                        file->GetMeshCount(), file->GetSkeletonCount(), file->GetAnimationCount());
            stage.models.push_back(model);
        }
    }
}
} // namespace

bool BuildAnimCheckStage(const SAnimCheckOptions& options, int32_t width, int32_t height, CAnimCheckEvents& events,
                         SAnimCheckStage& stage)
{
    stage.window = std::make_unique<CSceneViewWindow>();
    stage.window->SetName("AnimCheckWnd");
    stage.window->SetPosition(0, 0);
    stage.window->SetSize(uint16_t(width), uint16_t(height));
    if (FAILED(stage.window->CreateWindowScene())) {
        return false;
    }
    CScene& scene = *stage.window->GetScene();
    stage.cutScene.Attach(CreateCutSceneByName(options.cutScene.c_str()));
    if (!stage.cutScene) {
        EchoDebugMessage("ERROR: animcheck: no cut scene %s in the definitions", options.cutScene.c_str());
        return false;
    }
    if (!SelectCamera(options, *stage.cutScene)) {
        return false;
    }
    stage.cutScene->SetSceneViewWindow(stage.window.get());
    SmartPtr<CAnimationNode> walker;
    walker.Attach(FindWalker(*stage.cutScene));
    if (!walker) {
        EchoDebugMessage("ERROR: animcheck: the cut scene %s has no character that became an animation node",
                         options.cutScene.c_str());
        return false;
    }
    stage.characters.push_back(walker);
    // The cut scene gives its character the light's colours; its
    // directions are the window's to hand on, as to every model it adds.
    LightAsCutScene(*stage.cutScene, *walker);
    WatchAnimCheckAnnotations(*walker, events);
    if (!PrepareWalker(options, *walker, scene, stage.schedule) || !AddWalkers(options, stage, scene)) {
        return false;
    }
    AddModels(options, stage, scene);
    return options.batch == 0 || PlantAnimCheckTrees(options.batch, options.gameBatch, *stage.window, *stage.cutScene, stage.trees);
}

CScene* GetAnimCheckScene(const SAnimCheckStage& stage)
{
    return stage.window ? stage.window->GetScene() : nullptr;
}

void ReleaseAnimCheckStage(SAnimCheckStage& stage)
{
    for (SmartPtr<CAnimationNode>& character : stage.characters) {
        character->ClearAnimationQueue();
        character->DetachAllNodes(0, 0);
    }
    stage.characters.clear();
    stage.models.clear();
    // The window lets go of the cut scene (its cameras leave the scene's
    // list), then of the scene.
    stage.window.reset();
    stage.cutScene.Reset();
    stage.trees.batch.Reset();
}
