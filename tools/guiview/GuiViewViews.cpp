#include "tools/guiview/GuiViewViews.h"

#include "tools/guiview/GuiViewRunner.h"
#include "tools/guiview/GuiViewScreen.h"
#include "tools/common/ToolArguments.h"
#include "tools/scenecheck/SceneCheckNodes.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Grid.h"
#include "engine/ICamera.h"
#include "engine/IEffectManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Scene.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace
{
const char* const BILLBOARD_EFFECT = "Gfx\\fx\\fxo\\BillboardBatch.fxo";
const char* const QUAD_EFFECT = "Gfx\\fx\\fxo\\QuadBatch.fxo";
const char* const BILLBOARD_ICON = "Gfx\\Scene\\BillboardIcon.png";
const char* const QUAD_PICTURE = "Gfx\\Scene\\QuadTexture.png";
const char* const BACKGROUND_PICTURE = "Gfx\\Scene\\Background.png";
const char* const SPARKLE_EFFECT = "SelectionParticle";

// The left click a scene view passes to its owner; the update tick a
// window showing a still passes to its parent every frame.
constexpr uint32_t LEFT_CLICK = 0x8006;
constexpr uint32_t UPDATE_TICK = 0x8042;
// The ground: GRID_CELLS cells of GRID_CELL units a side, centred on the
// origin, which the cameras orbit.
constexpr int32_t GRID_CELLS = 10;
constexpr float GRID_CELL = 10.0f;
// Five of them, each larger than the one before, so that a quarter turn
// shows.
constexpr int32_t BILLBOARDS = 5;
constexpr float MODEL_NEAR = 10.0f;
constexpr float MODEL_FAR = 3000.0f;
constexpr float MODEL_ZOOM_MIN = 10.0f;
constexpr float MODEL_ZOOM_MAX = 2000.0f;
constexpr float RING_RADIUS = 35.0f;
// The stones face the scene view's first look.
constexpr float STONE_YAW = 0.785398f;
constexpr float BILLBOARD_SIZE = 12.0f;
// The effects draw from the game's generator on this thread: the same
// seed, the same particles in every run.
constexpr uint32_t EFFECT_SEED = 1;

struct SStone
{
    const char* name;
    float colour[4];
    float size;
    float x;
    float z;
};

// The scene view's two stones: the second taller, behind the first as the
// camera first looks, so that a click on their overlap picks it (the node
// standing highest wins).
constexpr SStone STONES[] = {
    {"StoneA", {0.9f, 0.35f, 0.25f, 1.0f}, 24.0f, -18.0f, 10.0f},
    {"StoneB", {0.3f, 0.5f, 0.95f, 1.0f}, 40.0f, 14.0f, -12.0f},
};

// The full-screen movie window a step makes over the screen.
const char* const FULL_SCREEN_MOVIE = "FullScreenMovie";
constexpr uint16_t FULL_SCREEN_MOVIE_ID = 0xF00D;
constexpr int64_t MAX_LOOPS = 100;

// What the transcript said last of each view's camera and each movie.
std::map<std::string, std::string> s_Cameras;
std::map<std::string, std::string> s_Movies;
// The movie a "do ended" waits for, its plays so far and the frame it
// showed last.
const CMovieWindow* s_Waiting = nullptr;
uint32_t s_Plays = 0;
uint32_t s_LastFrame = 0;

MWin* FindControl(classEditFieldWin& screen, const char* name)
{
    return screen.FindDescendantByName(name);
}

CMovieWindow* FindMovie(classEditFieldWin& screen, const std::string& name)
{
    return dynamic_cast<CMovieWindow*>(FindControl(screen, name.c_str()));
}

SmartPtr<CGrid> MakeGround(float red, float green, float blue)
{
    SmartPtr<CGrid> grid(new CGrid());
    grid->SetName("Ground");
    grid->SetGrid(GRID_CELLS, GRID_CELLS, GRID_CELL, GRID_CELL, red, green, blue, 1.0f);
    GFXMatrix centred;
    centred.m[12] = -0.5f * GRID_CELLS * GRID_CELL;
    centred.m[14] = -0.5f * GRID_CELLS * GRID_CELL;
    grid->SetLocalMatrix(&centred);
    return grid;
}

// The model view: its picture behind the scene, the ground, billboards on
// a ring, the batch pass last, and the sparkle burning at the centre.
void FillModelView(CModelViewWindow& view)
{
    CScene* scene = view.GetScene();
    if (scene == nullptr) {
        std::printf("ERROR: guiview: the model view has no scene\n");
        return;
    }
    // The picture behind, the content between it and a foreground.
    view.SetBackgroundImage(BACKGROUND_PICTURE);
    SmartPtr<CSceneNode> content(new CSceneNode());
    content->SetName("ModelContent");
    SmartPtr<CGrid> ground = MakeGround(0.95f, 0.9f, 0.45f);
    content->AddChild(ground.Get());
    SmartPtr<CBillboardBatch> billboards;
    billboards.Attach(CreateBillboardBatch(BILLBOARD_EFFECT));
    if (!billboards) {
        std::printf("ERROR: guiview: the model view's billboards could not be made\n");
        return;
    }
    billboards->SetTextureName(BILLBOARD_ICON);
    billboards->Initialize(scene);
    for (int32_t i = 0; i < BILLBOARDS; ++i) {
        const float angle = 6.2831853f * float(i) / float(BILLBOARDS);
        const float size = BILLBOARD_SIZE * (0.6f + 0.2f * float(i));
        SmartPtr<CSceneCheckItem> item(new CSceneCheckItem(billboards.Get(), size, size, 0.7f + 0.3f * float(i % 2)));
        char name[32];
        std::snprintf(name, sizeof(name), "Billboard%d", i);
        item->SetName(name);
        GFXMatrix local;
        local.m[12] = RING_RADIUS * std::cos(angle);
        local.m[13] = 0.5f * size;
        local.m[14] = RING_RADIUS * std::sin(angle);
        item->SetLocalMatrix(&local);
        content->AddChild(item.Get());
    }
    SmartPtr<CSceneCheckBatchPassNode> pass(new CSceneCheckBatchPassNode(scene));
    content->AddChild(pass.Get());
    view.SetContentNode(content.Get());
    if (IEffectManager* effects = GetEffectManager()) {
        platform::CrtSrand(EFFECT_SEED);
        const float origin[3] = {0.0f, 4.0f, 0.0f};
        if (effects->StartEffect(origin, origin, origin, SPARKLE_EFFECT, scene, 3.0f, 0.0f, 1, 0, EFFECT_HANDLE_NONE,
                                 0) == EFFECT_HANDLE_NONE) {
            std::printf("ERROR: guiview: the effect %s did not start\n", SPARKLE_EFFECT);
        }
    }
    // Room for a Shift notch (1000 units) either way from the start, and
    // the scene still within the far plane from there.
    view.SetNearFar(MODEL_NEAR, MODEL_FAR);
    if (ICamera* camera = view.GetCamera()) {
        camera->SetZoomRange(MODEL_ZOOM_MIN, MODEL_ZOOM_MAX);
    }
    // The wheel zooms only a window with a user value; the turn waits for
    // the script, so that its pictures are taken at known times.
    view.SetUserValue(1);
    view.SetAutoRotate(false);
    view.Show();
}

// The scene view: the ground and the two stones to pick.
void FillSceneView(CSceneViewWindow& view)
{
    CScene* scene = view.GetScene();
    if (scene == nullptr) {
        std::printf("ERROR: guiview: the scene view has no scene\n");
        return;
    }
    SmartPtr<CGrid> ground = MakeGround(0.6f, 0.85f, 0.95f);
    view.AddSceneNode(ground.Get(), nullptr);
    SmartPtr<CQuadBatch> quads;
    quads.Attach(CreateQuadBatch(QUAD_EFFECT, QUAD_PICTURE, 0));
    if (!quads) {
        std::printf("ERROR: guiview: the scene view's stones could not be made\n");
        return;
    }
    quads->Initialize(scene);
    for (const SStone& stone : STONES) {
        SmartPtr<CSceneCheckItem> item(new CSceneCheckItem(quads.Get(), stone.colour, 1.0f));
        item->SetName(stone.name);
        const GFXMatrix local = MakeStandingQuad(stone.size, STONE_YAW, stone.x, 0.5f * stone.size, stone.z);
        item->SetLocalMatrix(&local);
        view.AddSceneNode(item.Get(), nullptr);
    }
    SmartPtr<CSceneCheckBatchPassNode> pass(new CSceneCheckBatchPassNode(scene));
    view.AddSceneNode(pass.Get(), nullptr);
    view.SetAutoRotate(false);
    view.Show();
}

// "zoom 300 eye 212 150 -212": the camera's distance and eye, rounded.
std::string DescribeCamera(CModelViewWindow& view)
{
    CScene* scene = view.GetScene();
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr) {
        return "none";
    }
    GFXVector3 eye{};
    camera->GetEye(&eye);
    char text[96];
    std::snprintf(text, sizeof(text), "zoom %.0f eye %.0f %.0f %.0f", double(camera->GetZoom()), double(eye.x),
                  double(eye.y), double(eye.z));
    return text;
}

void Pick(classEditFieldWin& screen, CSceneViewWindow& view, uintptr_t data, CGuiViewRunner& runner)
{
    // The click's point is the window's own; the pick takes the screen's.
    int32_t x = int16_t(data & 0xFFFF);
    int32_t y = int16_t((data >> 16) & 0xFFFF);
    view.LocalToScreen(x, y);
    SmartPtr<CSceneNode> picked;
    picked.Attach(view.PickNodeAt(x, y));
    const std::string name = picked ? picked->GetName() : "nothing";
    runner.PrintLine("  pick %s %s", view.GetName().c_str(), name.c_str());
    if (MWin* status = FindControl(screen, "StatusText")) {
        status->SetText(("Picked: " + name).c_str());
    }
}

// "frame 15 of 60", "closed", "still", with "ended" and "held" when so.
std::string DescribeMovie(const CMovieWindow& movie)
{
    if (movie.IsImageMode()) {
        return "still";
    }
    std::string text = "closed";
    if (movie.IsMovieOpen()) {
        text = "open";
    }
    if (movie.HasEnded()) {
        text += " ended";
    }
    if (movie.IsFinished()) {
        text += " held";
    }
    return text;
}

// The screen's string table names a window's movie under "NAMEFile".
std::string MovieFileOf(classEditFieldWin& screen, const std::string& window)
{
    const char* file = screen.GetString((window + "File").c_str(), 1, 0);
    return file != nullptr ? file : "";
}

// do movie WINDOW [loop N] [repeat] [stop]
EGuiViewStep RunMovie(classEditFieldWin& screen, const std::vector<std::string>& words)
{
    CMovieWindow* movie = words.size() >= 2 ? FindMovie(screen, words[1]) : nullptr;
    if (movie == nullptr) {
        return EGuiViewStep::Failed;
    }
    int64_t loops = -1;
    bool repeat = false;
    bool stop = false;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "loop" && i + 1 < words.size() && ParseToolNumber(words[i + 1].c_str(), 0, MAX_LOOPS, loops)) {
            ++i;
        } else if (words[i] == "repeat") {
            repeat = true;
        } else if (words[i] == "stop") {
            stop = true;
        } else {
            return EGuiViewStep::Failed;
        }
    }
    const std::string file = MovieFileOf(screen, words[1]);
    movie->Show();
    if (file.empty() || FAILED(movie->OpenMovie(file.c_str(), CMovieWindow::DEFAULT_FRAME_RATE, repeat, true))) {
        return EGuiViewStep::Failed;
    }
    // Counted loops and the hold at the end are set once it is open.
    movie->SetLoopCount(int32_t(loops));
    movie->SetStopAtEnd(stop);
    // A still passes every message on: it takes no keys.
    if (!movie->IsImageMode()) {
        MWin::SetKeyboardFocus(movie);
    }
    return EGuiViewStep::Done;
}

// do fullscreen NAME [fitheight]: a movie window over the whole screen.
EGuiViewStep RunFullScreen(classEditFieldWin& screen, const std::vector<std::string>& words)
{
    const bool fitHeight = words.size() == 3 && words[2] == "fitheight";
    if (words.size() < 2 || (words.size() == 3 && !fitHeight) || words.size() > 3) {
        return EGuiViewStep::Failed;
    }
    CMovieWindow* movie = FindMovie(screen, FULL_SCREEN_MOVIE);
    if (movie == nullptr) {
        movie = new CMovieWindow(&screen, FULL_SCREEN_MOVIE_ID);
        movie->SetName(FULL_SCREEN_MOVIE);
    }
    movie->SetRectAndRelayout(screen.GetWidth(), screen.GetHeight(), 0, 0);
    movie->SetFullScreen(true);
    movie->SetFitHeight(fitHeight);
    movie->BringToFront(false);
    movie->Show();
    const std::string path = "Movies/" + words[1] + ".mkv";
    if (FAILED(movie->OpenMovie(path.c_str(), CMovieWindow::DEFAULT_FRAME_RATE, false, true))) {
        return EGuiViewStep::Failed;
    }
    movie->SetStopAtEnd(true);
    MWin::SetKeyboardFocus(movie);
    return EGuiViewStep::Done;
}

// do close WINDOW: the movie closed; the full-screen window hidden.
EGuiViewStep RunClose(classEditFieldWin& screen, const std::vector<std::string>& words)
{
    CMovieWindow* movie = words.size() == 2 ? FindMovie(screen, words[1]) : nullptr;
    if (movie == nullptr) {
        return EGuiViewStep::Failed;
    }
    movie->CloseMovie();
    if (words[1] == FULL_SCREEN_MOVIE) {
        movie->Hide(false);
    }
    return EGuiViewStep::Done;
}

// do frame WINDOW N: until it shows frame N; do ended WINDOW: until its
// movie has ended or closed.
EGuiViewStep RunWaitForMovie(classEditFieldWin& screen, const std::vector<std::string>& words,
                             CGuiViewRunner& runner)
{
    const bool frame = words[0] == "frame";
    CMovieWindow* movie = words.size() == (frame ? 3u : 2u) ? FindMovie(screen, words[1]) : nullptr;
    int64_t wanted = 0;
    if (movie == nullptr || (frame && !ParseToolNumber(words[2].c_str(), 1, 100000, wanted))) {
        return EGuiViewStep::Failed;
    }
    if (frame) {
        if (!movie->IsMovieOpen() || movie->GetShownFrame() < uint32_t(wanted)) {
            return EGuiViewStep::Wait;
        }
        runner.PrintLine("  frame %s %u of %u", words[1].c_str(), movie->GetShownFrame(), movie->GetFrameCount());
        return EGuiViewStep::Done;
    }
    // The plays are counted by the frame going back to the start.
    if (s_Waiting != movie) {
        s_Waiting = movie;
        s_Plays = 1;
        s_LastFrame = movie->GetCurrentFrame();
    }
    const uint32_t current = movie->GetCurrentFrame();
    if (movie->IsMovieOpen() && current < s_LastFrame) {
        ++s_Plays;
    }
    s_LastFrame = current;
    if (!movie->HasEnded() && movie->IsMovieOpen()) {
        return EGuiViewStep::Wait;
    }
    runner.PrintLine("  ended %s after %u play%s, at frame %u", words[1].c_str(), s_Plays, s_Plays == 1 ? "" : "s",
                     current);
    s_Waiting = nullptr;
    return EGuiViewStep::Done;
}

EGuiViewStep RunAutoTurn(classEditFieldWin& screen, const std::vector<std::string>& words)
{
    auto* view = dynamic_cast<CModelViewWindow*>(FindControl(screen, "ModelView"));
    if (view == nullptr || words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        return EGuiViewStep::Failed;
    }
    view->SetAutoRotate(words[1] == "on");
    return EGuiViewStep::Done;
}
} // namespace

bool IsGuiViewViews(const std::string& layout)
{
    return layout == GUIVIEW_VIEWS_LAYOUT;
}

bool IsGuiViewViewsMessageReported(uint32_t message)
{
    return (message >> 16) != UPDATE_TICK;
}

void FillGuiViewViews(classEditFieldWin& screen)
{
    s_Cameras.clear();
    s_Movies.clear();
    s_Waiting = nullptr;
    if (auto* model = dynamic_cast<CModelViewWindow*>(FindControl(screen, "ModelView"))) {
        // A scene view is a model view too: the model view is the one that
        // is no scene view.
        if (dynamic_cast<CSceneViewWindow*>(model) == nullptr) {
            FillModelView(*model);
        }
    }
    if (auto* scene = dynamic_cast<CSceneViewWindow*>(FindControl(screen, "SceneView"))) {
        FillSceneView(*scene);
    }
}

void ReportGuiViewViewsMessage(classEditFieldWin& screen, MWin* source, uint32_t message, uintptr_t /*param*/,
                               uintptr_t data, CGuiViewRunner& runner)
{
    auto* view = dynamic_cast<CSceneViewWindow*>(source);
    if (view != nullptr && (message >> 16) == LEFT_CLICK) {
        Pick(screen, *view, data, runner);
    }
}

void ReportGuiViewViewsChanges(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    for (const char* name : {"ModelView", "SceneView"}) {
        auto* view = dynamic_cast<CModelViewWindow*>(FindControl(screen, name));
        if (view == nullptr) {
            continue;
        }
        const std::string camera = DescribeCamera(*view);
        if (s_Cameras[name] != camera) {
            runner.PrintLine("  camera %s %s", name, camera.c_str());
            s_Cameras[name] = camera;
        }
    }
    for (const char* name : {"MovieWin", "MissingMovie", FULL_SCREEN_MOVIE}) {
        const CMovieWindow* movie = FindMovie(screen, name);
        if (movie == nullptr) {
            continue;
        }
        const std::string state = DescribeMovie(*movie);
        if (s_Movies[name] != state) {
            runner.PrintLine("  movie %s %s", name, state.c_str());
            s_Movies[name] = state;
        }
    }
}

MWin* FindGuiViewViewsWindow(classEditFieldWin& screen, uint16_t id)
{
    return id == FULL_SCREEN_MOVIE_ID ? FindControl(screen, FULL_SCREEN_MOVIE) : nullptr;
}

EGuiViewStep RunGuiViewViewsStep(classEditFieldWin& screen, const std::vector<std::string>& words,
                                 CGuiViewRunner& runner)
{
    if (words[0] == "autoturn") {
        return RunAutoTurn(screen, words);
    }
    if (words[0] == "movie") {
        return RunMovie(screen, words);
    }
    if (words[0] == "fullscreen") {
        return RunFullScreen(screen, words);
    }
    if (words[0] == "close") {
        return RunClose(screen, words);
    }
    if (words[0] == "frame" || words[0] == "ended") {
        return RunWaitForMovie(screen, words, runner);
    }
    std::printf("ERROR: guiview: the views screen has no step '%s'\n", words[0].c_str());
    return EGuiViewStep::Failed;
}
