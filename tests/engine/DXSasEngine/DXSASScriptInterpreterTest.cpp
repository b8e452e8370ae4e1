/*
 * Runs short effect scripts through the engine and judges them by the trace the Probe command
 * leaves, the null device's call records and the log. DXSASSceneEffect builds an effect's text,
 * Add or AddFile hands it to the engine, and Run executes the chain once. Probe is a plain
 * callback with no access to the fixture, so the trace and the device it reads are globals that
 * SetUp prepares. The trace grows from run to run; a test that compares it after a second run
 * clears it first. The tests go from loops and chaining through clears, draws and failures to the
 * sample effects.
 */
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommand.h"
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Scene.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What the "Probe" commands of a run saw, in order: "effect:option=value".
std::vector<std::string> g_DXSASProbeTrace;
// DXSASProbe dereferences this without a check, so a script with Probe in it may run only after
// SetUp has set it and before TearDown clears it.
platform::CNullGfxDevice* g_DXSASProbeDevice = nullptr;   // borrowed from the fixture

// The trace shows the wrapper's name, not the name the engine finds the effect by. The name loses
// its folders and all from the first dot on: "a/b/Loop.fxo" becomes "Loop". Without a dot, find
// returns npos and substr keeps the whole name.
std::string DXSASProbeTitle(CEffectWrapper* wrapper)
{
    const std::string& name = wrapper->GetName();
    const size_t slash = name.find_last_of('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

// "Probe=Index" records the parameter's value; "Probe=viewports" the
// viewports the device has been given so far; "Probe=colour" and
// "Probe=depth" what the last clear cleared to; any other option itself.
int32_t DXSASProbe(const char* option, uint32_t, CEffectWrapper* wrapper, CDrawManagerNode*)
{
    std::string value = option;
    const platform::SNullGfxCallRecord* clear = &g_DXSASProbeDevice->GetCall(platform::NULL_CALL_CLEAR);
    if (value == "viewports") {
        value += "=" + std::to_string(g_DXSASProbeDevice->GetCall(platform::NULL_CALL_SET_VIEWPORT).count);
    } else if (value == "colour") {
        // Eight hex digits, "=" and the terminator take 10 of the 16 characters. Opaque red reads
        // as "=ffff0000", alpha first.
        char text[16];
        std::snprintf(text, sizeof(text), "=%08x", clear->args[2]);
        value += text;
    } else if (value == "depth") {
        char text[32];
        float depth = 0.0f;
        // The call record keeps the depth as the bits of a float in an integer slot. Copying the
        // bytes gives the float back, where a cast would turn the bit pattern into a huge number.
        std::memcpy(&depth, &clear->args[3], sizeof(depth));
        std::snprintf(text, sizeof(text), "=%g", double(depth));
        value += text;
    } else {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(wrapper->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(option));
        GFXParameterDesc description;
        // An option that names no parameter falls through with value unchanged, which is how a
        // plain marker such as Probe=done ends up as "Loop:done".
        if (parameter && SUCCEEDED(effect->GetParameterDesc(parameter.Get(), &description))) {
            // Two columns are taken for a size and written as whole numbers, such as "512x384",
            // with fractions cut off. Other parameters go through their string form, so an int of
            // 3 gives "=3".
            if (description.columns == 2) {
                const GFXVector4 pair = GetVector4FromParam(effect.Get(), parameter.Get());
                value += "=" + std::to_string(int(pair.x)) + "x" + std::to_string(int(pair.y));
            } else {
                value += "=" + GetStringFromParam(effect.Get(), parameter.Get());
            }
        }
    }
    g_DXSASProbeTrace.push_back(DXSASProbeTitle(wrapper) + ":" + value);
    return 1;
}

// The global parameter of a scene effect with its script, and one technique
// (p0, p1) with scripts of its own, as every effect of these tests needs.
std::string DXSASSceneEffect(const std::string& global, const std::string& technique = "Pass=p0;",
                             const std::string& pass0 = "Draw=Buffer;", const std::string& pass1 = "Draw=Buffer;",
                             const std::string& parameters = "")
{
    // The scripts are pasted into XML attributes as they are, so a double quote in one would end
    // the attribute early. The fixed values are what the expected results rest on: Passes gives
    // three loop rounds, Red clears to ffff0000, Near is depth 0.25, and Half is half the viewport
    // each way. Technique Single has one pass, so pass number 1 is already past its end.
    return R"(<Parameter name="Global" type="float" semantic="STANDARDSGLOBAL" value="0.8">
    <Annotation name="ScriptClass" type="string" value="scene"/>
    <Annotation name="Script" type="string" value=")" +
           global + R"("/>
  </Parameter>
  <Parameter name="Passes" type="int" value="3"/>
  <Parameter name="Zero" type="int" value="0"/>
  <Parameter name="Index" type="int" value="0"/>
  <Parameter name="Count" type="int" value="0"/>
  <Parameter name="Red" type="float" columns="4" value="1 0 0 1"/>
  <Parameter name="Near" type="float" value="0.25"/>
  <Parameter name="Half" type="texture2D" semantic="RenderColorTarget">
    <Annotation name="ViewportRatio" type="float" columns="2" value="0.5 0.5"/>
  </Parameter>
  <Parameter name="Pixel" type="float" columns="2" semantic="ViewportPixelSize"/>
  )" + parameters +
           R"(
  <Technique name="Main">
    <Annotation name="Script" type="string" value=")" +
           technique + R"("/>
    <Pass name="p0"><Annotation name="Script" type="string" value=")" + pass0 + R"("/></Pass>
    <Pass name="p1"><Annotation name="Script" type="string" value=")" + pass1 + R"("/></Pass>
  </Technique>
  <Technique name="Single">
    <Annotation name="Script" type="string" value="Draw=Buffer;"/>
    <Pass name="q0"/>
  </Technique>)";
}

// The base class supplies the device and the engine; this class adds an initialised engine, the
// Probe command, a scene and a draw-manager node. Tests add effects first and then call Run, and
// an effect added later runs earlier in the chain.
class DXSASScriptInterpreterTest : public DXSASTestBase
{
protected:
    void SetUp() override
    {
        DXSASTestBase::SetUp();
        // The engine's Init takes the screen-space effect from the install
        // folder, found as the game finds it.
        m_PreviousFolder = std::filesystem::current_path();
        // The current folder belongs to the whole process. The old one is saved just above so that
        // TearDown can put it back for the tests that follow.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        // Sizes expected later come from these two numbers, for instance 512x384 for a half-size
        // target.
        GFXViewport viewport;
        viewport.width = 1024;
        viewport.height = 768;
        CTestLog log;
        // A failure here leaves SetUp at once and skips the test body, but TearDown still runs.
        // That is why m_Node starts as null and is checked before its release.
        ASSERT_EQ(m_Engine->Init(viewport), S_OK) << log.Read();
        // This has to come before an effect is added: scripts are parsed on loading, and a keyword
        // that is not registered voids the whole script.
        m_Engine->AddUserDefinedCommandNow("Probe", nullptr, DXSASProbe);
        m_Scene.reset(CreateScene());
        m_Node = TakeNode();
        g_DXSASProbeDevice = device;
        // The trace is a global and outlives the fixture, so lines of the previous test would
        // otherwise show up in this one.
        g_DXSASProbeTrace.clear();
    }

    // Node, scene and the borrowed device pointer go before the base class takes down what they
    // were made with. The folder is restored last.
    void TearDown() override
    {
        if (m_Node != nullptr) {
            m_Node->Release();
        }
        m_Scene.reset();
        g_DXSASProbeDevice = nullptr;
        DXSASTestBase::TearDown();
        std::filesystem::current_path(m_PreviousFolder);
    }

    // Adds the effect body under name (its file titled the same); 1 when
    // it loaded.
    int Add(const char* name, const std::string& body, int32_t enabled = 1)
    {
        SmartPtr<CEffectWrapper> wrapper = MakeEffect(body, name);
        // S_OK does not mean that the effect is usable. A broken effect is also accepted and can
        // be found by name, but its script class stays 0, so the return value below is taken from
        // the class.
        EXPECT_EQ(m_Engine->AddEffectNow(wrapper.Get(), name, enabled), S_OK);
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(m_Engine->FindEffect(name));
        return effect && effect->GetScriptClass() != 0 ? 1 : 0;
    }

    // The effect file at path under name: the engine's result.
    HRESULT AddFile(const std::string& path, const char* name)
    {
        IGFXEffect* object = nullptr;
        // A failed creation is reported but does not end the helper, so object may still be null
        // further down.
        EXPECT_EQ(CreateGFXEffectFromFile(device, &object, path.c_str(), nullptr, 0), S_OK) << path;
        SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
        wrapper->SetName(path);
        wrapper->SetEffect(object);
        // The reference from the create call is given up once the wrapper has been handed the
        // object. Leaving this out would leak one reference per file.
        if (object != nullptr) {
            object->Release();
        }
        return m_Engine->AddEffectNow(wrapper.Get(), name, 1);
    }

    static std::string Fixture(const char* file)
    {
        return std::string(GetTestSourceDir()) + "/engine/DXSasEngine/data/" + file;
    }

    // One frame's chain, inside the device's scene as the frame draws it.
    int Run()
    {
        // The result is 1 when a chain ran, even if one of its scripts failed on the way, and 0
        // when no enabled scene effect was there to run. Errors therefore have to be looked for in
        // the log.
        device->BeginScene();
        const int result = m_Engine->Execute(m_Node, m_Scene.get());
        device->EndScene();
        return result;
    }

    // Joins the lines with single blanks, so that a whole run can be compared with one string. An
    // empty trace gives an empty string.
    std::string Trace() const
    {
        std::string joined;
        for (const std::string& line : g_DXSASProbeTrace) {
            joined += (joined.empty() ? "" : " ") + line;
        }
        return joined;
    }

    std::unique_ptr<CScene> m_Scene;
    CDrawManagerNode* m_Node = nullptr;   // the pool's one reference
    std::filesystem::path m_PreviousFolder;
};

} // namespace

TEST_F(DXSASScriptInterpreterTest, LoopsCountDownAndSkipWhenEmpty)
{
    struct SCase
    {
        const char* name;
        const char* script;
        const char* trace;
        // How often "ERROR" must occur in the log of the run.
        size_t errors;
    };
    // The index starts at the count and stops at 1, so three rounds read 3, 2, 1 while the count
    // stays 3. In the third row the inner count of 0 jumps to the first LoopEnd and the outer loop
    // is forgotten: "after" is traced once, not three times. The second LoopEnd then has no loop
    // to end and fails the level before "end".
    const SCase cases[] = {
        {"three passes, the index counting down",
         "LoopByCount=Passes;LoopGetIndex=Index;LoopGetCount=Count;Probe=Index;Probe=Count;LoopEnd=;Probe=done;",
         "Loop:Index=3 Loop:Count=3 Loop:Index=2 Loop:Count=3 Loop:Index=1 Loop:Count=3 Loop:done", 0},
        {"a count of 0 skips to the loop's end", "LoopByCount=Zero;Probe=inside;LoopEnd=;Probe=after;", "Loop:after",
         0},
        {"an inner loop replaces the outer one",
         "LoopByCount=Passes;LoopByCount=Zero;Probe=inside;LoopEnd=;Probe=after;LoopEnd=;Probe=end;", "Loop:after",
         1},
        {"a loop's end without a loop fails the level", "Probe=before;LoopEnd=;Probe=after;", "Loop:before", 1},
    };
    // Each round adds its effect under the same name, and the traces show one effect's output, so
    // the newer takes the older one's place in the chain.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Add("Loop", DXSASSceneEffect(c.script)), 1);
        g_DXSASProbeTrace.clear();
        CTestLog log;
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Trace(), c.trace);
        EXPECT_EQ(log.Count("ERROR"), c.errors);
        // With the total checked above, finding this line once proves that it is the only error.
        if (c.errors != 0) {
            EXPECT_EQ(log.Count("CDXSASScriptInterpreter ERROR: LoopEnd command called before loop was started in "
                                "ExecuteScript"),
                      1u);
        }
    }
}

TEST_F(DXSASScriptInterpreterTest, ChainRunsTheLastEffectFirstAndTheBottomDrawsTheScene)
{
    // Each effect leaves two lines before ScriptExternal and two after it. Nested, that puts Top
    // at 0, 1, 6 and 7 and Bottom at 2 to 5.
    const char* chained = "Probe=before;Probe=viewports;ScriptExternal=;Probe=viewports;Probe=after;";
    ASSERT_EQ(Add("Bottom", DXSASSceneEffect(chained)), 1);
    ASSERT_EQ(Add("Top", DXSASSceneEffect(chained)), 1);
    // Neither a disabled effect nor one of the object class joins the chain.
    ASSERT_EQ(Add("Off", DXSASSceneEffect("Probe=off;"), 0), 1);
    std::string objectClass = DXSASSceneEffect("Probe=object;");
    // 13 is the length of value="scene" with its quotes. The first match is the ScriptClass
    // annotation, because it stands ahead of the texts pasted in by the caller.
    objectClass.replace(objectClass.find("value=\"scene\""), 13, "value=\"object\"");
    ASSERT_EQ(Add("Object", objectClass), 1);

    EXPECT_EQ(Run(), 1);
    // Only the bottom's ScriptExternal draws the scene, which sets the
    // viewport once; the top's runs the bottom.
    ASSERT_EQ(g_DXSASProbeTrace.size(), 8u) << Trace();
    EXPECT_EQ(g_DXSASProbeTrace[0], "Top:before");
    EXPECT_EQ(g_DXSASProbeTrace[2], "Bottom:before");
    // Takes the number behind "=", so "Top:viewports=5" gives 5. The device counts over its whole
    // life, so only differences between two readings mean something.
    const auto viewports = [](const std::string& line) { return std::stoi(line.substr(line.find('=') + 1)); };
    EXPECT_EQ(viewports(g_DXSASProbeTrace[4]), viewports(g_DXSASProbeTrace[3]) + 1);
    EXPECT_EQ(g_DXSASProbeTrace[5], "Bottom:after");
    // Equal counts show that no viewport was set between the bottom's scene and the top's second
    // reading.
    EXPECT_EQ(viewports(g_DXSASProbeTrace[6]), viewports(g_DXSASProbeTrace[4]));
    EXPECT_EQ(g_DXSASProbeTrace[7], "Top:after");

    // With every scene effect switched off there is nothing to run, quietly.
    ASSERT_EQ(m_Engine->EnableEffectNow("Bottom", 0), S_OK);
    ASSERT_EQ(m_Engine->EnableEffectNow("Top", 0), S_OK);
    CTestLog log;
    // The object-class effect is still enabled here, so the 0 also shows that it cannot start a
    // chain by itself.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(log.Read(), "");
}

TEST_F(DXSASScriptInterpreterTest, ClearsUseTheLatestValuesFromRunToRun)
{
    // The script clears before it sets the values as well as after. The first pair of probes thus
    // shows what was in force when the run began, the second pair what the script itself set.
    ASSERT_EQ(Add("Clears", DXSASSceneEffect("Clear=Color;Probe=colour;Clear=Depth;Probe=depth;ClearSetColor=Red;"
                                             "ClearSetDepth=Near;Clear=Color0;Probe=colour;Clear=Depth;Probe=depth;")),
              1);
    EXPECT_EQ(Run(), 1);
    // Before any value is set the clears are transparent black at depth 1.
    EXPECT_EQ(Trace(), "Clears:colour=00000000 Clears:depth=1 Clears:colour=ffff0000 Clears:depth=0.25");
    // Only the trace is reset. The clear values of the first run stay in force, so the second run
    // begins with red and 0.25 instead of 00000000 and 1.
    g_DXSASProbeTrace.clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Trace(), "Clears:colour=ffff0000 Clears:depth=0.25 Clears:colour=ffff0000 Clears:depth=0.25");
}

TEST_F(DXSASScriptInterpreterTest, DrawsAndTargets)
{
    // The technique's passes: a quad, a draw of nothing, and a target whose
    // pixel size reaches the viewport-size parameter.
    ASSERT_EQ(Add("Draws", DXSASSceneEffect("Technique=Main;", "Pass=p0;Pass=p1;", "Draw=Buffer;",
                                            "Draw=Quad;RenderColorTarget0=Half;Probe=Pixel;RenderColorTarget0=;"
                                            "Probe=Pixel;")),
              1);
    // The device's count is cumulative, so the test compares with the count from before the run.
    const uint32_t drawsBefore = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count;
    CTestLog log;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(log.Read(), "");
    // The one draw comes from Draw=Buffer in p0. Draw=Quad in p1 adds no draw call and, as the
    // empty log shows, no complaint.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, drawsBefore + 1);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).result, S_OK);
    // Half has a viewport ratio of 0.5 by 0.5, so 1024 x 768 becomes 512 x 384 while it is the
    // target. The empty RenderColorTarget0 brings back the full size.
    EXPECT_EQ(Trace(), "Draws:Pixel=512x384 Draws:Pixel=1024x768");
}

TEST_F(DXSASScriptInterpreterTest, AFailedDrawEndsWhatItBegan)
{
    // p1 runs the single-pass technique's script with pass number 1, one
    // past its passes: the draw fails after its technique began. The global
    // script then runs that technique with pass 0, whose draw must begin
    // again.
    ASSERT_EQ(Add("Draws", DXSASSceneEffect("Technique=Main;Technique=Single;", "Pass=p1;", "Draw=Buffer;",
                                            "Technique=Single;")),
              1);
    const uint32_t drawsBefore = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count;
    CTestLog log;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(log.Count("CDXSASScriptInterpreter ERROR: Invalid pass number 1 used for Draw command in ExecuteScript"),
              1u);
    // If the failed draw had left its technique begun, the second Technique=Single could not begin
    // it again and this line would appear.
    EXPECT_EQ(log.Count("Failed to begin effect"), 0u);
    // Main's script names only p1, so the Draw=Buffer of p0 never runs. The single draw counted is
    // the one of the second Technique=Single.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, drawsBefore + 1);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).result, S_OK);
}

TEST_F(DXSASScriptInterpreterTest, FailingLevelsPopAndTheCallerGoesOn)
{
    // LoopEnd fails inside Main's script, so "lost" is skipped, but the global script that called
    // it carries on with "after".
    ASSERT_EQ(Add("Levels", DXSASSceneEffect("Technique=Main;Probe=after;", "Probe=technique;LoopEnd=;Probe=lost;")),
              1);
    CTestLog log;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Trace(), "Levels:technique Levels:after");
    EXPECT_EQ(log.Count("ERROR"), 1u);

    // Every level the failure passed through has left the stack.
    SmartPtr<CDXSASScriptInterpreter> interpreter;
    // An interpreter of the test's own, since its call stack is to be inspected after the run. It
    // works on the effects already added to the engine.
    interpreter.Attach(CreateDXSASScriptInterpreter());
    g_DXSASProbeTrace.clear();
    EXPECT_EQ(interpreter->RunScript(m_Scene.get(), m_Engine.Get()), 1);
    EXPECT_EQ(Trace(), "Levels:technique Levels:after");
    EXPECT_EQ(interpreter->GetCallDepth(), 0u);
    // With nothing on the call stack there is no script to continue, so a direct ExecuteScript
    // returns 0 and logs why.
    EXPECT_EQ(interpreter->ExecuteScript(m_Scene.get(), m_Engine.Get()), 0);
    EXPECT_EQ(log.Count("Failed to get valid instruction pointer from call stack"), 1u);
}

TEST_F(DXSASScriptInterpreterTest, SelfNamingScriptsStopAtTheDepthLimit)
{
    // Naming itself twice a level would run 2^32 times unless reaching the
    // limit ends the whole run.
    const std::string twice = DXSASSceneEffect("Technique=Main;Probe=after;", "Technique=Main;Technique=Main;");
    for (int effect = 0; effect < 2; ++effect) {
        // Empties the chain so that the second round runs the built effect alone.
        m_Engine->ClearEffects();
        if (effect == 0) {
            ASSERT_EQ(AddFile(Fixture("SelfNaming.fxo"), "SelfNaming"), S_OK);
        } else {
            ASSERT_EQ(Add("Twice", twice), 1);
        }
        // The second run must report the same single error, which shows that the aborted one left
        // no levels behind.
        for (int run = 0; run < 2; ++run) {
            // The number tells the four runs apart: 0 and 1 are the file, 2 and 3 the effect built
            // here.
            SCOPED_TRACE(effect * 2 + run);
            CTestLog log;
            EXPECT_EQ(Run(), 1);
            EXPECT_EQ(log.Count("CDXSASScriptInterpreter ERROR: Scripts nest deeper than 32 levels at a Technique "
                                "command; the run stops here"),
                      1u);
            EXPECT_EQ(log.Count("ERROR"), 1u);
        }
    }
    // The trace is not cleared between the runs, so this covers all four of them.
    EXPECT_EQ(Trace(), "");
}

TEST_F(DXSASScriptInterpreterTest, UserCommandsAreKeywordsOnceRegistered)
{
    SmartPtr<CEffectWrapper> wrapper = MakeEffect(DXSASSceneEffect("Probe=x;"), "User");
    SmartPtr<CDXSASScript> script;
    // The lower-case spelling still finds the command registered as "Probe", so case does not
    // matter for user commands.
    script.Attach(m_Engine->ParseScript("probe=Index;", wrapper.Get(), -1));
    ASSERT_TRUE(script);
    SmartPtr<CDXSASScriptCommand> command;
    command.Attach(script->GetCommand(0));
    EXPECT_EQ(command->GetType(), DXSAS_COMMAND_USER_DEFINED);

    m_Engine->ClearUserDefinedCommands();
    CTestLog log;
    // The same statement that parsed a moment ago now yields no script, because its keyword is no
    // longer known.
    script.Attach(m_Engine->ParseScript("Probe=Index;", wrapper.Get(), -1));
    EXPECT_FALSE(script);
    EXPECT_EQ(log.Count("Failed to allocate new command handler"), 1u);
}

TEST_F(DXSASScriptInterpreterTest, BrokenEffectsAreLeftOutOfTheChain)
{
    // Added first, this is the bottom of the chain. A broken effect that joined would run ahead of
    // it and could disturb its trace.
    ASSERT_EQ(Add("Good", DXSASSceneEffect("Probe=good;ScriptExternal=;")), 1);
    struct SCase
    {
        const char* file;
        const char* line;
    };
    // The first script fails on "Pass = p0": the blank counts as part of the keyword. The log
    // quotes the script after a line break, which is why the expected text contains one.
    const SCase cases[] = {
        {"BrokenScript.fxo", "CDXSASEffect ERROR: Failed to parse global script:\nScriptExternal=;Pass = p0;"},
        {"UnknownFormat.fxo", "CDXSASEffect ERROR: Init failed while loading texture information"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        CTestLog log;
        EXPECT_EQ(AddFile(Fixture(c.file), c.file), S_OK);
        EXPECT_GE(log.Count(c.line), 1u);
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(m_Engine->FindEffect(c.file));
        // The lookup still finds the broken effect by name; only its class of 0 keeps it out of
        // the chain.
        EXPECT_EQ(effect->GetScriptClass(), 0);
    }
    // A script of no command is no entry point either.
    CTestLog log;
    // ";;" parses without an error into a script of no commands, so it is the effect that has to
    // turn it down.
    EXPECT_EQ(Add("Empty", DXSASSceneEffect(";;")), 0);
    EXPECT_GE(log.Count("CDXSASEffect ERROR: Failed to find STANDARDSGLOBAL entry point"), 1u);

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Trace(), "Good:good");
}

TEST_F(DXSASScriptInterpreterTest, SampleEffectsLoadAndRunTheirChains)
{
    for (const char* name : {"Blur", "Sepia"}) {
        CTestLog log;
        ASSERT_EQ(AddFile(std::string(GetTestDataDir()) + "/Gfx/fx/fxo/" + name + ".fxo", name), S_OK);
        EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    }
    SmartPtr<CDXSASEffect> sepia;
    sepia.Attach(m_Engine->FindEffect("Sepia"));
    ASSERT_EQ(sepia->GetScriptClass(), CDXSASScript::CLASS_SCENE);
    // The tone ramp is a 64 x 64 texture its function filled; the mix is a
    // tunable value within 0..1.
    EXPECT_EQ(sepia->GetTextureCount(), 3u);
    EXPECT_EQ(m_Engine->SetEffectUIParameterValueNow("Sepia", "Amount", 0.5f), 1);
    // A value outside the range is refused with 0, where the accepted 0.5 gave 1.
    EXPECT_EQ(m_Engine->SetEffectUIParameterValueNow("Sepia", "Amount", 1.5f), 0);

    struct SCase
    {
        const char* name;
        int32_t blur;
        int32_t sepia;
        int32_t wide;
        uint32_t quads;   // Blur: three rings and the stretch; Sepia: one
    };
    // The draws add up: 4 for Blur and 1 for Sepia make 5. Wide changes the blur but not its
    // number of quads.
    const SCase cases[] = {
        {"both", 1, 1, 0, 5},
        {"both, wide", 1, 1, 1, 5},
        {"blur alone", 1, 0, 0, 4},
        {"sepia alone", 0, 1, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Switches and parameter values last from one case to the next, so every case sets all
        // three. Setting Wide must succeed even while Blur is disabled.
        ASSERT_EQ(m_Engine->EnableEffectNow("Blur", c.blur), S_OK);
        ASSERT_EQ(m_Engine->EnableEffectNow("Sepia", c.sepia), S_OK);
        ASSERT_EQ(m_Engine->SetEffectUIParameterValueNow("Blur", "Wide", c.wide), 1);
        const uint32_t drawsBefore = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count;
        CTestLog log;
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, drawsBefore + c.quads);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).result, S_OK);
        // The scene itself is the draw-manager node's to draw; nothing else
        // may fail.
        EXPECT_EQ(log.Count("ERROR"), log.Count("RenderScene")) << log.Read();
    }
}
