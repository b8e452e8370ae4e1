/*
 * Parses one-statement scripts into commands and checks how the commands turn their text into
 * values, without running them. EvaluateChoice picks an option, by the value of a selector
 * parameter where there is one. Update looks up the parameter, pass, technique or type that the
 * option names and stores the result in the command, where the getters read it. Parameter names
 * are matched without regard to case, technique names exactly.
 */
#include "engine/DXSasEngine/DXSASScriptCommand.h"

#include "engine/Core/Hash.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommands.h"
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"
#include "engine/Renderer/IGFXEffect.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Selector parameters of every kind, values the loops and clears read, and
// one technique with two passes.
const char* const DXSAS_COMMAND_EFFECT = R"(
  <Parameter name="Flag" type="bool" value="true"/>
  <Parameter name="Off" type="bool" value="false"/>
  <Parameter name="Quality" type="int" value="2"/>
  <Parameter name="Three" type="int" value="3"/>
  <Parameter name="Minus" type="int" value="-1"/>
  <Parameter name="Level" type="float" value="1.9"/>
  <Parameter name="Below" type="float" value="-0.5"/>
  <Parameter name="Words" type="string" value="low"/>
  <Parameter name="Passes" type="int" value="3"/>
  <Parameter name="Background" type="float" columns="4" value="0.1 0.2 0.3 0.4"/>
  <Parameter name="Far" type="float" value="0.75"/>
  <Parameter name="Glow" type="texture2D"/>
  <Technique name="Main"><Pass name="p0"/><Pass name="p1"/></Technique>)";

// Gives each test a fresh interpreter and effect, so a parameter value changed by one test does
// not reach the next.
class DXSASScriptCommandTest : public DXSASTestBase
{
protected:
    void SetUp() override
    {
        DXSASTestBase::SetUp();
        m_Interpreter.Attach(CreateDXSASScriptInterpreter());
        m_Wrapper = MakeEffect(DXSAS_COMMAND_EFFECT);
    }

    void TearDown() override
    {
        // The test's own references go before the base class takes down its part.
        m_Wrapper.Reset();
        m_Interpreter.Reset();
        DXSASTestBase::TearDown();
    }

    // The one command of a one-statement script; technique index 0.
    template <class T = CDXSASScriptCommand>
    SmartPtr<T> Command(const char* text)
    {
        SmartPtr<CDXSASScript> script;
        script.Attach(m_Interpreter->ParseScript(m_Engine.Get(), text, m_Wrapper.Get(), 0));
        EXPECT_TRUE(script) << text;
        SmartPtr<T> command;
        if (script) {
            // The cast is unchecked: the caller has to name the class that matches the statement.
            // Attach keeps the reference GetCommand hands over, so the command outlives the local
            // script reference, which ends when this function returns.
            command.Attach(static_cast<T*>(script->GetCommand(0)));
        }
        return command;
    }

    SmartPtr<CDXSASScriptInterpreter> m_Interpreter;
    SmartPtr<CEffectWrapper> m_Wrapper;
};
} // namespace

TEST_F(DXSASScriptCommandTest, SelectorsChooseAnOptionByTheParameterValue)
{
    struct SCase
    {
        const char* text;
        int result;
        const char* chosen;
        const char* line;   // the one error line, or null for none
    };
    // Flag is true and takes the first option, Off the second. An integer is the option's index:
    // Quality 2 takes high, while Three is one past the last. Level 1.9 is cut to 1 and takes mid,
    // but Below -0.5 is refused although cutting it would give 0, so the sign counts before the
    // fraction is dropped. The unknown selector nosuch takes the first option with no error; words
    // finds Words, but a string can't select.
    const SCase cases[] = {
        {"Pass=p0", 1, "p0", nullptr},
        {"Pass=Flag?p0:p1", 1, "p0", nullptr},
        {"Pass=Off?p0:p1", 1, "p1", nullptr},
        {"Pass=Flag?a:b:c", 0, "",
         "CDXSASScriptCommand ERROR: Bool selector for parameter Flag must have 2 arguments"},
        {"Technique=Quality?low:mid:high", 1, "high", nullptr},
        {"Technique=Three?low:mid:high", 0, "",
         "CDXSASScriptCommand ERROR: Integer selector for parameter Three is too large. Not enough arguments."},
        {"Technique=Minus?low:mid:high", 0, "", "Selector for parameter Minus is negative"},
        {"Technique=Level?low:mid:high", 1, "mid", nullptr},
        {"Technique=Below?low:mid:high", 0, "", "Selector for parameter Below is negative"},
        {"Technique=nosuch?low:mid", 1, "low", nullptr},
        {"Technique=words?low:mid", 0, "", "CDXSASScriptCommand ERROR: Parameter Words has unknown type in EvaluateChoice"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SmartPtr<CDXSASScriptCommand> command = Command(c.text);
        ASSERT_TRUE(command);
        CTestLog log;
        // Starts out filled, so the rows with an empty chosen show that a failure clears the text.
        std::string text = "left over";
        uint32_t hash = 0;
        EXPECT_EQ(command->EvaluateChoice(text, hash), c.result);
        EXPECT_EQ(text, c.chosen);
        // The hash is checked after a success only; these tests expect nothing of it when the
        // choice fails.
        if (c.result == 1) {
            EXPECT_EQ(hash, HashName(c.chosen));
        }
        EXPECT_EQ(log.Count("ERROR"), c.line == nullptr ? 0u : 1u);
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(c.line), 1u);
        }
    }

    // The index form splits a number off the chosen option; -1 asks not to.
    SmartPtr<CDXSASScriptCommand> clear = Command("Clear=Color12");
    int32_t index = 0;
    std::string text;
    uint32_t hash = 0;
    ASSERT_EQ(clear->EvaluateChoice(index, text, hash), 1);
    EXPECT_EQ(text, "Color");
    EXPECT_EQ(index, 12);
    // The hash covers the option as written, number included, not the Color that is left after the
    // split.
    EXPECT_EQ(hash, HashName("Color12"));
    // The index is read as well as written: it went in as 0 and came back as 12, so it has to be
    // set again to ask for the unsplit form.
    index = -1;
    ASSERT_EQ(clear->EvaluateChoice(index, text, hash), 1);
    EXPECT_EQ(text, "Color12");
}

TEST_F(DXSASScriptCommandTest, UpdatesResolveTheirArguments)
{
    SmartPtr<CDXSASScriptLoopByCount> loop = Command<CDXSASScriptLoopByCount>("LoopByCount=Passes");
    ASSERT_EQ(loop->Update(), 1);
    EXPECT_EQ(loop->GetCount(), 3);
    // Resolved once: a new value is seen only after the command is marked.
    Parameter(m_Wrapper.Get(), "Passes")->SetInt(5);
    ASSERT_EQ(loop->Update(), 1);
    EXPECT_EQ(loop->GetCount(), 3);
    loop->SetNeedsUpdate(1);
    ASSERT_EQ(loop->Update(), 1);
    EXPECT_EQ(loop->GetCount(), 5);

    SmartPtr<CDXSASScriptPass> pass = Command<CDXSASScriptPass>("Pass=p1");
    // No pass number is known until the first update.
    EXPECT_EQ(pass->GetPassNumber(), -1);
    ASSERT_EQ(pass->Update(), 1);
    EXPECT_EQ(pass->GetPassNumber(), 1);
    // A name that matches no pass keeps the number found before.
    pass->SetOptions({"P1"});
    ASSERT_EQ(pass->Update(), 1);
    EXPECT_EQ(pass->GetPassNumber(), 1);

    SmartPtr<CDXSASScriptTechnique> technique = Command<CDXSASScriptTechnique>("technique=Main");
    ASSERT_EQ(technique->Update(), 1);
    EXPECT_STREQ(technique->PeekTechnique()->GetName(), "Main");
    EXPECT_EQ(technique->NeedsUpdate(), 1);   // resolved again on every run

    struct SDrawCase
    {
        const char* text;
        int32_t type;
    };
    // Draw names match in any case, and an unknown one such as Quad becomes DRAW_OTHER while
    // Update still returns 1.
    const SDrawCase draws[] = {{"Draw=Buffer", CDXSASScriptDraw::DRAW_BUFFER},
                               {"Draw=buffer", CDXSASScriptDraw::DRAW_BUFFER},
                               {"Draw=SCENE", CDXSASScriptDraw::DRAW_SCENE},
                               {"Draw=Geometry", CDXSASScriptDraw::DRAW_GEOMETRY},
                               {"Draw=Quad", CDXSASScriptDraw::DRAW_OTHER}};
    for (const SDrawCase& c : draws) {
        SmartPtr<CDXSASScriptDraw> draw = Command<CDXSASScriptDraw>(c.text);
        ASSERT_EQ(draw->Update(), 1);
        EXPECT_EQ(draw->GetDrawType(), c.type) << c.text;
    }

    SmartPtr<CDXSASScriptClear> clear = Command<CDXSASScriptClear>("Clear=Depth0");
    // The 0 is split off as an index, as with Color12 above, which leaves Depth to be matched.
    ASSERT_EQ(clear->Update(), 1);
    EXPECT_EQ(clear->GetClearType(), CDXSASScriptClear::CLEAR_DEPTH);
    // The four columns fill x to w with 0.1 to 0.4, so checking y and w shows that the vector was
    // read in order and to its end.
    SmartPtr<CDXSASScriptClearSetColor> color = Command<CDXSASScriptClearSetColor>("ClearSetColor=background");
    ASSERT_EQ(color->Update(), 1);
    EXPECT_FLOAT_EQ(color->GetColor().y, 0.2f);
    EXPECT_FLOAT_EQ(color->GetColor().w, 0.4f);
    SmartPtr<CDXSASScriptClearSetValue> depth = Command<CDXSASScriptClearSetValue>("ClearSetDepth=Far");
    ASSERT_EQ(depth->Update(), 1);
    EXPECT_FLOAT_EQ(depth->GetValue(), 0.75f);

    SmartPtr<CDXSASScriptRenderColorTarget> target = Command<CDXSASScriptRenderColorTarget>("RenderColorTarget0=Glow");
    ASSERT_EQ(target->Update(), 1);
    EXPECT_STREQ(target->PeekParameter()->GetName(), "Glow");
    // An empty option lets go of the target parameter: the default target.
    target->SetOptions({""});
    // Marked so that the next update reads the new option rather than keeping Glow.
    target->SetNeedsUpdate(1);
    ASSERT_EQ(target->Update(), 1);
    EXPECT_EQ(target->PeekParameter(), nullptr);
}

TEST_F(DXSASScriptCommandTest, UpdatesThatCannotResolveFail)
{
    struct SCase
    {
        const char* text;
        int result;
        int marked;   // afterwards: 1 when the next run tries again
        const char* line;
    };
    // Names are resolved in Update and not in parsing, so these statements all give a command. A
    // missing parameter leaves the command marked, so the next run looks again; the last two rows
    // end unmarked, one after a failure and one after a success.
    const SCase cases[] = {
        {"LoopByCount=Missing", 0, 1,
         "CDXSASScriptLoopByCount ERROR: Could not get parameter handle for Missing in Update"},
        {"LoopGetIndex=Missing", 0, 1,
         "CDXSASScriptLoopGetIndex ERROR: Could not get the handle of parameter Missing in Update"},
        {"RenderColorTarget=Missing", 0, 1,
         "CDXSASScriptRenderColorTarget ERROR: Could not get the handle of parameter Missing in Update"},
        {"ClearSetColor=Missing", 0, 1,
         "CDXSASScriptClearSetColor ERROR: Failed to find handle for parameter Missing in Update"},
        // Technique names compare exactly.
        {"Technique=main", 0, 0, "CDXSASScriptTechnique ERROR: Could not find technique with name main in Update"},
        // An unknown clear updates, and fails only when it runs.
        {"Clear=Colour", 1, 0, "CDXSASScriptClear ERROR: Unrecognized clear type Colour in Update"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SmartPtr<CDXSASScriptCommand> command = Command(c.text);
        ASSERT_TRUE(command);
        CTestLog log;
        EXPECT_EQ(command->Update(), c.result);
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_EQ(command->NeedsUpdate(), c.marked);
    }
}
