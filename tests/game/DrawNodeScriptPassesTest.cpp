// The game's draw-manager node driven by a view's effect script: each
// "SetRenderMode" command of the script picks the node's mode, and each
// draw of the scene that follows draws that mode's passes.

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/MainMapDrawManagerNode.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace drawnodetest;

namespace
{
class DrawNodeScriptPassesTest : public DXSASTestBase
{
protected:
    void SetUp() override
    {
        DXSASTestBase::SetUp();
        // The engine takes its screen-space effect from the install folder.
        m_PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        GFXViewport viewport;
        viewport.width = 1024;
        viewport.height = 768;
        CTestLog log;
        ASSERT_EQ(m_Engine->Init(viewport), S_OK) << log.Read();
        m_Engine->AddUserDefinedCommandNow("SetRenderMode", nullptr, &SetRenderModeCommand);
    }

    void TearDown() override
    {
        DXSASTestBase::TearDown();
        std::filesystem::current_path(m_PreviousFolder);
    }

    // A scene effect whose global script is script.
    void AddScript(const std::string& script)
    {
        const std::string body = R"(<Parameter name="Global" type="float" semantic="STANDARDSGLOBAL" value="0.8">
    <Annotation name="ScriptClass" type="string" value="scene"/>
    <Annotation name="Script" type="string" value=")" + script + R"("/>
  </Parameter>
  <Technique name="Main"><Pass name="p0"/></Technique>)";
        SmartPtr<CEffectWrapper> wrapper = MakeEffect(body, "Passes");
        ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Passes", 1), S_OK);
    }

    std::filesystem::path m_PreviousFolder;
};
} // namespace

TEST_F(DrawNodeScriptPassesTest, EachSetRenderModeOfTheScriptSelectsThePassesDrawnAfterIt)
{
    SDrawNodeScene s;
    s.Add("T", {IID_TERRAIN_GRAPHIC});
    s.Add("I", {IID_TACTICAL_ICON_GRAPHIC});
    s.Add("Z", {IID_ZOC_GRAPHIC});
    // A pass name no view maps leaves the mode as the last command set it.
    AddScript("SetRenderMode=map_and_icons;ScriptExternal=;SetRenderMode=bloom;ScriptExternal=;"
              "SetRenderMode=render_text_and_units;ScriptExternal=;");
    SmartPtr<CMainMapDrawManagerNode> node;
    node.Attach(CreateMainMapDrawManagerNode(nullptr, m_Engine.Get(), RENDER_MODE_SCENE));
    node->SetScene(&s.scene);
    FillMainMapDrawManagerNode(node.Get(), &s.scene, nullptr);
    CTestLog log;
    device->BeginScene();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    device->EndScene();
    EXPECT_EQ(s.Take(), (Trace{"T/9", "I/1", "T/9", "I/1", "I/4", "Z/4"})) << log.Read();
    EXPECT_EQ(node->GetRenderMode(), RENDER_MODE_RENDER_TEXT_AND_UNITS);
    node.Reset();
}
