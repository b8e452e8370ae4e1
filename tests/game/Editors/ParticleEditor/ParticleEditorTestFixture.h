#pragma once

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/IEffectManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingEffectRenderer.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

// The particle editor on the null device under a 1024 x 768 root window,
// over the install's data folder as the working folder (its layouts, the
// table "ParticalEditorWnd" and the effect pictures): the effect manager, a
// recording effect renderer, a popup manager and a user effect folder of the
// test's own. Registered, and nothing else:
//   "GoodieHut_Blue": emitter "Glow" at 0.0 s (lifetime 1.5), beam "Ray" at
//                     0.5 s (lifetime 0.75)
//   "Sparkle":        emitter "Emitter0" at 0.0 s, beam "Beam1" at 0.25 s
// MakeEditor makes the editor under the root, its resources loaded and
// initialised (the first effect by name, "GoodieHut_Blue", opened). At the
// end the root's windows go first, then the effects and the managers.
class ParticleEditorTest : public SceneNodeGraphicsTest
{
protected:
    static constexpr const char* BLUE = "GoodieHut_Blue";
    static constexpr const char* SPARKLE = "Sparkle";

    ParticleEditorTest() : m_PreviousFolder(std::filesystem::current_path()), m_Manager(&m_Root)
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        for (const char* pattern : {"*.fxo", "*.png", "*.dds"}) {
            AddResourceFilePath("Gfx", pattern);
        }
        InitializeSceneNodeRegistry();
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"ParticalEditorWnd", "General"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);

        std::error_code error;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_UserFolder = std::filesystem::temp_directory_path(error) /
                       ("sundermoor_pe_" + std::string(info->name()) + "_" +
                        std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_UserFolder, error);
        std::filesystem::create_directories(m_UserFolder, error);
        CreateEffectManager();
        SetUserEffectsFolder((m_UserFolder / "Effects").string() + "/");
        RegisterEffect(BLUE, {{"Glow", false, 0.0f, 1.5f}, {"Ray", true, 0.5f, 0.75f}});
        RegisterEffect(SPARKLE, {{"Emitter0", false, 0.0f, 1.0f}, {"Beam1", true, 0.25f, 1.0f}});
    }

    ~ParticleEditorTest() override
    {
        m_Root.DeleteAllChildren();
        m_Editor = nullptr;
        RunDeferredDeletion(1);
        drawManager.RemoveCompletedTasks();
        SetOrvanePopupManager(nullptr);
        // The queued requests hold their message data.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        DestroyEffectManager();
        ClearEffectSequencers();
        SetBasicGameShell(nullptr);
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(m_PreviousFolder);
        std::error_code error;
        std::filesystem::remove_all(m_UserFolder, error);
    }

    struct SPart
    {
        const char* name;
        bool beam;
        float time;       // the frame's start, seconds
        float lifetime;   // EmitterLifetime, seconds
    };

    // A registered effect of those emitters and beams, one frame each.
    static void RegisterEffect(const char* name, std::initializer_list<SPart> parts)
    {
        SmartPtr<CEffectSequencerBlueprint> effect;
        effect.Attach(GetOrCreateEffectSequencer(name));
        ASSERT_TRUE(effect);
        effect->SetDisplayName(name);
        for (const SPart& part : parts) {
            SmartPtr<CDataDefObject> child;
            child.Attach(effect->CreateChild(part.beam ? CBeamBlueprint::TAG : CEmitterBlueprint::TAG, part.name));
            if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(child.Get())) {
                emitter->SetInternalName(part.name, 1);
                emitter->SetDisplayName(part.name);
                emitter->AddDefaultKeyframes();
                emitter->SetEmitterLifetime(part.lifetime);
                emitter->SetTextureName("Gfx\\Effect\\Shapes\\Dot.png");
            } else if (auto* beam = dynamic_cast<CBeamBlueprint*>(child.Get())) {
                beam->SetInternalName(part.name, 1);
                beam->SetDisplayName(part.name);
                beam->AddDefaultKeyframes();
                beam->SetEmitterLifetime(part.lifetime);
            }
            ASSERT_EQ(effect->AddChild(child.Get()), 1);
            effect->AddFrame(part.name, part.time);
        }
    }

    void SetUserEffectsFolder(const std::string& folder)
    {
        if (IEffectManager* effects = GetEffectManager()) {
            effects->SetUserEffectsPath(folder.c_str());
        }
    }

    void MakeEditor()
    {
        m_Editor = new CParticleEditorWnd(&m_Root);
        m_Editor->LoadResources();
        m_Editor->PollResources();
        m_Editor->Initialize();
    }

    // The effect's file form as the effect writes it; "" when none is
    // registered under the name.
    std::string Snapshot(const char* name) const
    {
        SmartPtr<CEffectSequencerBlueprint> effect;
        effect.Attach(FindEffectSequencer(name));
        if (!effect) {
            return std::string();
        }
        const std::filesystem::path path = m_UserFolder / "snapshot.xml";
        if (FAILED(effect->WriteXML(path.string().c_str(), 1))) {
            return std::string();
        }
        return ReadFile(path);
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The user's saved effect file of that name.
    std::filesystem::path SavedFile(const char* name) const
    {
        return m_UserFolder / "Effects" / (std::string(name) + ".xml");
    }

    // The names of the edited effect's frames, in order.
    std::vector<std::string> FrameNames() const
    {
        std::vector<std::string> names;
        if (const CEffectSequencerBlueprint* effect = m_Editor->GetEditedEffect()) {
            for (const SEffectSequenceFrame& frame : effect->GetFrames()) {
                names.push_back(frame.effectName);
            }
        }
        return names;
    }

    std::filesystem::path m_PreviousFolder;
    CEmptyGameShell m_Shell;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingEffectRenderer m_Renderer;
    CTestLog m_Log;
    std::filesystem::path m_UserFolder;
    CParticleEditorWnd* m_Editor = nullptr;   // the root's child
};
