#pragma once

#include "engine/Core/Prefs.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/DrawManager.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/MWin.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "tests/TestPaths.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The tile editor view on the null device (draw tasks run as they are
// added), 800 x 600 at (0, 0) under a 1024 x 768 root window, over the
// install's data folder as the working folder (the props' models and the
// effect files load from it). The definition registry holds five prop
// models and the effect manager one effect blueprint, "Sparks":
//   Test_Crate   Structure, Kingdom   Gfx/Models/Camp_Crate.hkb
//   Test_Hut     Structure, Umbrant   Gfx/Models/Hut.hkb
//   Test_Boulder Landscape, Rock      Gfx/Models/Boulder.hkb
//   Test_Bush    Landscape, Plant     Gfx/Models/Boulder.hkb
//   Test_Marker  Particle, Tool       Gfx/Models/Orvane_Cube.hkb (the effect markers' prop)
// The view is made by its factory (CurrentTileEditorView) and, unless a
// test asks otherwise, initialised. No tile editor window exists: the view
// has no owner.
class TileEditorViewTest : public SceneNodeGraphicsTest
{
protected:
    static constexpr const char* CRATE = "Test_Crate";
    static constexpr const char* HUT = "Test_Hut";
    static constexpr const char* BOULDER = "Test_Boulder";
    static constexpr const char* BUSH = "Test_Bush";
    static constexpr const char* MARKER = "Test_Marker";
    static constexpr const char* SPARKS = "Sparks";
    static constexpr int32_t VIEW_WIDTH = 800;
    static constexpr int32_t VIEW_HEIGHT = 600;

    TileEditorViewTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        for (const char* pattern : {"*.fxo", "*.png", "*.hkb", "*.x", "*.dds"}) {
            AddResourceFilePath("Gfx", pattern);
        }
        InitializeSceneNodeRegistry();
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        ResetDefinitions();
        LoadProps();
        RegisterSparks();
        CreateEffectManager();
        CTileEditorViewWindow::ResetCommandToggles();
    }

    ~TileEditorViewTest() override
    {
        // The view's effects and graphics go before the managers they use.
        m_Root.DeleteAllChildren();
        // Performed tasks wait for a frame to let go of the engines they
        // hold; no frame runs here.
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->RemoveCompletedTasks();
        }
        m_View = nullptr;
        CTileEditorViewWindow::ResetCommandToggles();
        DestroyEffectManager();
        UnregisterEffectSequencer(SPARKS);
        // The editable design outlives its view in a run; not across tests.
        CTileDesignManager::UnloadTileDesign(CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
        ResetDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        SetBasicGameShell(nullptr);
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(m_PreviousFolder);
    }

    // The view under the root, sized, and initialised when asked.
    CTileEditorViewWindow& MakeView(bool initialize = true)
    {
        MWin* made = CTileEditorViewWindow::Create(&m_Root, nullptr, 1);
        m_View = dynamic_cast<CTileEditorViewWindow*>(made);
        EXPECT_NE(m_View, nullptr);
        EXPECT_EQ(m_View, CurrentTileEditorView);
        m_View->SetPosition(0, 0);
        m_View->SetSize(uint16_t(VIEW_WIDTH), uint16_t(VIEW_HEIGHT));
        if (initialize) {
            m_View->Initialize();
        }
        return *m_View;
    }

    // A prop model of the registry, borrowed; null when none has the name.
    static CDataDefObject* FindProp(const char* name)
    {
        if (IDataDefTypeList* list = GetDataDefTypeListByTag(CPropModelType::TAG)) {
            std::vector<CDataDefObject*> definitions;
            list->CollectDefinitions(definitions);
            for (CDataDefObject* definition : definitions) {
                if (definition->GetNameHash() == HashDefName(name)) {
                    return definition;
                }
            }
        }
        return nullptr;
    }

    // The registered "Sparks", borrowed (the registry holds it).
    static CEffectSequencerBlueprint* FindSparks()
    {
        CEffectSequencerBlueprint* sparks = FindEffectSequencer(SPARKS);
        if (sparks != nullptr) {
            sparks->Release();
        }
        return sparks;
    }

    // The mouse message's second parameter for a window pixel.
    static uintptr_t Point(int32_t x, int32_t y) { return uintptr_t((uint32_t(y) & 0xFFFFu) << 16 | (uint32_t(x) & 0xFFFFu)); }
    // The wheel message's first parameter: the delta high, the modifiers low.
    static uintptr_t Wheel(int32_t delta, uint32_t modifiers = 0)
    {
        return uintptr_t((uint32_t(delta) & 0xFFFFu) << 16 | (modifiers & 0xFFFFu));
    }
    intptr_t Send(uint32_t code, uintptr_t param, uintptr_t data)
    {
        return m_View->HandleMessage(m_View, code << 16, param, data);
    }

    CEmptyGameShell m_Shell;
    MWin m_Root;
    CTileEditorViewWindow* m_View = nullptr;   // the root's child

private:
    static void ResetDefinitions()
    {
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefCreationCounters({});
    }

    static void LoadProps()
    {
        const std::string text =
            "<PropModelTypes>"
            "<PropModelType InternalName='Test_Crate'><DisplayName>Crate</DisplayName>"
            "<Model>Gfx/Models/Camp_Crate.hkb</Model><Category>Structure</Category>"
            "<Tag>Structure</Tag><Tag>Kingdom</Tag></PropModelType>"
            "<PropModelType InternalName='Test_Hut'><DisplayName>Hut</DisplayName>"
            "<Model>Gfx/Models/Hut.hkb</Model><Category>Structure</Category>"
            "<Tag>Structure</Tag><Tag>Umbrant</Tag></PropModelType>"
            "<PropModelType InternalName='Test_Boulder'><DisplayName>Boulder</DisplayName>"
            "<Model>Gfx/Models/Boulder.hkb</Model><Category>Landscape</Category><Scale>1.25</Scale>"
            "<Tag>Landscape</Tag><Tag>Rock</Tag></PropModelType>"
            "<PropModelType InternalName='Test_Bush'><DisplayName>Bush</DisplayName>"
            "<Model>Gfx/Models/Boulder.hkb</Model><Category>Landscape</Category>"
            "<Tag>Landscape</Tag><Tag>Plant</Tag></PropModelType>"
            "<PropModelType InternalName='Test_Marker'><DisplayName>Effect Marker</DisplayName>"
            "<Model>Gfx/Models/Orvane_Cube.hkb</Model><Category>Structure</Category>"
            "<Tag>Particle</Tag><Tag>Tool</Tag></PropModelType>"
            "</PropModelTypes>";
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "tileeditorprops.xml", nullptr, nullptr, 0), S_OK);
    }

    // One emitter that runs for as long as its effect plays.
    static void RegisterSparks()
    {
        CEffectSequencerBlueprint* sparks = GetOrCreateEffectSequencer(SPARKS);
        ASSERT_NE(sparks, nullptr);
        CDataDefObject* child = sparks->CreateChild(CEmitterBlueprint::TAG, "SparksEmitter");
        if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(child)) {
            emitter->SetEmitterLifetime(1.0f);
            emitter->SetIndefinite(1);
            sparks->AddChild(emitter);
        }
        if (child != nullptr) {
            child->Release();
        }
        sparks->AddFrame("SparksEmitter", 0.0f);
        sparks->Release();
    }

    std::filesystem::path m_PreviousFolder;
    DataDefFactoryFn m_PreviousFactory = nullptr;
};
