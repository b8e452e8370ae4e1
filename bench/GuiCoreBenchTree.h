#pragma once

// Window tree (this header): 300 windows (20 panels of 14 controls under
// the anchor), each with an atlas image, a text and a font sprite (the
// font is not loaded: the texts are queued and sorted, not drawn), walked
// into a new draw
// tree and drawn as a frame over the null device, every window dirty (each
// refreshes its node from its painter) or clean (the walk only links
// pooled draw nodes). Reported: the walk (UpdateNodeTree and the hand-over
// to the draw manager) and the frame in µs, the strip engine's flushes and
// drawn batches a frame, and the frame's draw calls. One control in seven
// shows an image of a second atlas texture, so batches break as on a real
// screen: 4 batches a panel, 80 a frame.
//
// The counts are real ones: a batch is a strip draw the device took, and
// the draw calls are the draw manager's for the frame (the null device
// takes every draw it is given; the texts draw nothing, their font being
// absent). A frame whose strips flush but draw nothing (the screen-space
// effect missing, for one: "Rendering call failed" in the log) stops the
// benchmark with an error instead of reporting zeros.

#include "BenchNullDrawManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int TREE_PANELS = 20;
constexpr int TREE_CONTROLS_PER_PANEL = 14;
const char* const TREE_PACK = "Screens/TreeBench.zudedo";
const char* const TREE_ATLAS = "Panel.png Atlas.png 0 0 200 120 256 256 0.0 0.0 0 0.78 0.47\n"
                               "Button.png Atlas.png 0 0 40 16 256 256 0.0 0.5 0 0.16 0.06\n"
                               "Icon.png Other.png 0 0 16 16 64 64 0.0 0.0 0 0.25 0.25\n";

double TreeSeconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The draw manager over the null device with the screen-space effect, the
// strip engine of the shell's capacity, the deferred text and a screen of
// 300 windows whose atlas textures are made on the device at once.
class CBenchWindowTree
{
public:
    CBenchWindowTree()
    {
        // The screen-space effect finds its include folders from the install folder.
        std::error_code error;
        m_PreviousFolder = std::filesystem::current_path(error);
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
        s_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath((std::string(SUNDERMOOR_DATA_DIR) + "/Gfx").c_str(), "*.fxo");
        bool windowed = true;
        uint32_t samples = 0;
        m_Ready = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
        CreateStripEngine(3000);
        CreateDeferredTextRenderer(100);
        CResourceManager::GetGlobal()->LoadTextureAtlas(TREE_PACK, TREE_ATLAS, std::strlen(TREE_ATLAS));
        BuildTree();
    }

    ~CBenchWindowTree()
    {
        // Children before their parents, as the shell deletes them.
        for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
            it->reset();
        }
        m_Anchor.reset();
        m_DrawManager.SetNextRootNode(TakeNode());
        ReleaseDeferredTextRenderer();
        ReleaseMWinStripEngine();
        m_DrawManager.Uninitialize();
        CResourceManager::ReleaseGlobal();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter->Release();
        s_Adapter = nullptr;
        std::error_code error;
        std::filesystem::current_path(m_PreviousFolder, error);
    }

    bool IsReady() const { return m_Ready; }
    CDrawManager& GetDrawManager() { return m_DrawManager; }
    size_t GetWindowCount() const { return m_Windows.size(); }

    void MarkAllDirty()
    {
        for (const std::unique_ptr<MWin>& window : m_Windows) {
            window->SetNodeDirty();
        }
    }

    // The shell's frame step: the tree walked into a new root, handed over.
    void Walk()
    {
        CDrawManagerNode* root = TakeNode();
        root->SetName("DrawManagerRoot");
        m_Anchor->UpdateNodeTree(root, false);
        m_DrawManager.SetNextRootNode(root);
    }

private:
    void BuildTree()
    {
        m_Anchor = std::make_unique<MWin>();
        m_Anchor->SetName("mwinAnchor");
        m_Anchor->SetSize(1024, 768);
        for (int panel = 0; panel < TREE_PANELS; ++panel) {
            MWin* parent = AddWindow(m_Anchor.get(), "Panel.png", 10 + (panel % 5) * 200, 10 + (panel / 5) * 180,
                                     190, 170);
            for (int control = 0; control < TREE_CONTROLS_PER_PANEL; ++control) {
                const char* image = control % 7 == 6 ? "Icon.png" : "Button.png";
                AddWindow(parent, image, 5 + (control % 2) * 90, 5 + (control / 2) * 22, 80, 18);
            }
        }
        m_Anchor->RecalculateRects();
        // The tiles tasks of the textures made above.
        m_DrawManager.RunTaskPass();
    }

    MWin* AddWindow(MWin* parent, const char* image, int32_t x, int32_t y, uint16_t width, uint16_t height)
    {
        auto window = std::make_unique<MWin>(parent);
        const std::string name = "Window" + std::to_string(m_Windows.size());
        window->SetName(name);
        window->SetPosition(x, y);
        window->SetSize(width, height);
        window->SetText(name.c_str());
        window->SetFontName("Default12");
        window->CreateFontSprite();
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName(name.c_str());
        painter->SetImageFile(TREE_PACK);
        window->SetPainter(painter.Get());
        window->RecalculateRects();
        painter->AddState(image, 1, 0xFFFFFFFFu);
        LoadTexture(*painter);
        MWin* made = window.get();
        m_Windows.push_back(std::move(window));
        return made;
    }

    void LoadTexture(CTexturePainter& painter)
    {
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(painter.GetStateTexture(1));
        if (!texture || texture->IsLoaded()) {
            return;
        }
        SmartPtr<IRenderer> renderer;
        renderer.Attach(m_DrawManager.GetRenderer());
        IGFXTexture* object = nullptr;
        if (renderer) {
            renderer->CreateTexture(&object, 256, 256, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED);
        }
        texture->SetTexture(object);
        texture->SetImageSize(256, 256);
        if (object != nullptr) {
            object->Release();
        }
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    std::filesystem::path m_PreviousFolder;
    CBenchNullDrawManager m_DrawManager;
    bool m_Ready = false;
    std::unique_ptr<MWin> m_Anchor;
    std::vector<std::unique_ptr<MWin>> m_Windows;   // parents before their children
};

void BM_WindowTreeWalk(benchmark::State& state)
{
    const bool dirty = state.range(0) != 0;
    CBenchWindowTree tree;
    if (!tree.IsReady()) {
        state.SkipWithError("no null device");
        return;
    }
    CDrawManager& drawManager = tree.GetDrawManager();
    CMWinStripEngine* strips = GetMWinStripEngine();
    // One frame first: every node made and drawn once.
    tree.MarkAllDirty();
    tree.Walk();
    drawManager.RunTaskPass();
    drawManager.RenderFrame();
    if (strips->GetFlushCount() != 0 && strips->GetDrawCount() == 0) {
        state.SkipWithError("the strips flushed but nothing was drawn: see the log");
        return;
    }

    int64_t walkTicks = 0;
    int64_t frameTicks = 0;
    const uint32_t flushesBefore = strips->GetFlushCount();
    const uint32_t batchesBefore = strips->GetDrawCount();
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        if (dirty) {
            tree.MarkAllDirty();
        }
        const int64_t start = platform::GetPerformanceCounter();
        tree.Walk();
        const int64_t walked = platform::GetPerformanceCounter();
        drawManager.RunTaskPass();
        drawManager.RenderFrame();
        const int64_t drawn = platform::GetPerformanceCounter();
        walkTicks += walked - start;
        frameTicks += drawn - walked;
        drawCalls += drawManager.GetLastFrameDrawCalls();
    }
    const double frames = double(state.iterations());
    state.counters["windows"] = double(tree.GetWindowCount());
    state.counters["walk_us"] = 1e6 * TreeSeconds(walkTicks) / frames;
    state.counters["frame_us"] = 1e6 * TreeSeconds(frameTicks) / frames;
    state.counters["flushes"] = double(strips->GetFlushCount() - flushesBefore) / frames;
    state.counters["batches"] = double(strips->GetDrawCount() - batchesBefore) / frames;
    state.counters["draw_calls"] = double(drawCalls) / frames;
}
BENCHMARK(BM_WindowTreeWalk)->ArgName("dirty")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace
