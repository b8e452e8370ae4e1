/*
 * Feeds script texts to the interpreter's parser and checks the commands that come out, without
 * running them. The texts go through the Parse helper, which yields a script or null; a text
 * either parses as a whole or gives no script at all. The last test looks at the keyword table and
 * the command factory beneath the parser.
 */
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommand.h"
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Works with an interpreter of its own, so scripts can be parsed without adding an effect to the
// engine.
class DXSASScriptParserTest : public DXSASTestBase
{
protected:
    void SetUp() override
    {
        DXSASTestBase::SetUp();
        m_Interpreter.Attach(CreateDXSASScriptInterpreter());
        ASSERT_TRUE(m_Interpreter);
        // The body given here declares no pass, technique or Mode parameter. Scripts that name
        // them parse all the same, so a name need not be declared in it for the parser to accept
        // it.
        m_Wrapper = MakeEffect("<Parameter name=\"Plain\" type=\"float\"/>");
    }

    void TearDown() override
    {
        // The fixture's own references are dropped before the base class tears down the engine and
        // device.
        m_Wrapper.Reset();
        m_Interpreter.Reset();
        DXSASTestBase::TearDown();
    }

    // Comes back null when the parser gives up on the text, which callers test before use.
    SmartPtr<CDXSASScript> Parse(const char* text, int32_t techniqueIndex = -1)
    {
        SmartPtr<CDXSASScript> script;
        script.Attach(m_Interpreter->ParseScript(m_Engine.Get(), text, m_Wrapper.Get(), techniqueIndex));
        return script;
    }

    SmartPtr<CDXSASScriptInterpreter> m_Interpreter;
    SmartPtr<CEffectWrapper> m_Wrapper;
};

// No option in these tests contains "|", so "a|b|c" can only mean three options. No options and
// one empty option both give an empty string.
std::string DXSASJoinOptions(const CDXSASScriptCommand& command)
{
    std::string joined;
    for (const std::string& option : command.GetOptions()) {
        joined += (joined.empty() ? "" : "|") + option;
    }
    return joined;
}
} // namespace

TEST_F(DXSASScriptParserTest, StatementsBecomeCommands)
{
    // Each row: the text, then its first command's type, index, selector
    // and options ("|" between them), and how many commands it makes.
    struct SCase
    {
        const char* text;
        int32_t type;
        int32_t index;
        const char* selector;
        const char* options;
        // A count of 0 means that the text parses into an empty script, and the columns for the
        // first command are then not looked at.
        int32_t count;
    };
    // Digits at the end of the keyword are the index, 0 if there are none: Pass10 gives 10. Text
    // before the first "?" is the selector, and after it both "?" and ":" part the options, so
    // Mode?a?b:c gives a, b and c. With nothing behind it, as in Mode?, Mode is the option itself
    // and the selector stays empty. Line breaks vanish even inside words, and empty statements
    // make no command.
    const SCase cases[] = {
        {"Pass=p0;", DXSAS_COMMAND_PASS, 0, "", "p0", 1},
        {"RenderColorTarget1=Glow;", DXSAS_COMMAND_RENDERCOLORTARGET, 1, "", "Glow", 1},
        {"Pass10=p0", DXSAS_COMMAND_PASS, 10, "", "p0", 1},
        {"technique=t0;", DXSAS_COMMAND_TECHNIQUE, 0, "", "t0", 1},
        {"Pass=p0;\r\nPass=p1;\n", DXSAS_COMMAND_PASS, 0, "", "p0", 2},
        {"Pa\nss=p\r\n0;", DXSAS_COMMAND_PASS, 0, "", "p0", 1},
        {";;Pass=p0", DXSAS_COMMAND_PASS, 0, "", "p0", 1},
        {"Pass=Mode?", DXSAS_COMMAND_PASS, 0, "", "Mode", 1},
        {"Pass=Mode?p0", DXSAS_COMMAND_PASS, 0, "Mode", "p0", 1},
        {"Pass=Mode?p0:p1", DXSAS_COMMAND_PASS, 0, "Mode", "p0|p1", 1},
        {"Technique=Mode?a?b:c", DXSAS_COMMAND_TECHNIQUE, 0, "Mode", "a|b|c", 1},
        {"Pass=B=C", DXSAS_COMMAND_PASS, 0, "", "C", 1},
        {"RenderColorTarget0=;", DXSAS_COMMAND_RENDERCOLORTARGET, 0, "", "", 1},
        {"ScriptExternal", DXSAS_COMMAND_SCRIPTEXTERNAL, 0, "", "", 1},
        {"Clear=Color0;ClearSetDepth=D;Draw=Buffer;LoopEnd=;", DXSAS_COMMAND_CLEAR, 0, "", "Color0", 4},
        {";", -1, 0, "", "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTestLog log;
        SmartPtr<CDXSASScript> script = Parse(c.text);
        ASSERT_TRUE(script);
        EXPECT_EQ(log.Count("ERROR"), 0u);
        ASSERT_EQ(script->GetCommandCount(), c.count);
        // An empty script is valid but has no first command to look at.
        if (c.count == 0) {
            continue;
        }
        SmartPtr<CDXSASScriptCommand> command;
        command.Attach(script->GetCommand(0));
        EXPECT_EQ(command->GetType(), c.type);
        EXPECT_EQ(command->GetIndex(), c.index);
        EXPECT_EQ(command->GetSelector(), c.selector);
        EXPECT_EQ(DXSASJoinOptions(*command), c.options);
        // A freshly parsed command reports that it still has to be updated.
        EXPECT_EQ(command->NeedsUpdate(), 1);
    }
}

TEST_F(DXSASScriptParserTest, OneBadStatementVoidsTheScript)
{
    struct SCase
    {
        const char* text;
        const char* line;
    };
    // In the first row a good statement comes before the bad one and does not save the script.
    // Mode?: has a selector but only an empty option list, unlike Mode? in the test above. An
    // empty text counts as invalid input, whereas a lone ";" is a script of no commands.
    const SCase cases[] = {
        // The blank stays part of the keyword, which then matches nothing.
        {"Pass=p0;Pass = p0;", "CDXSASScriptInterpreter ERROR: Failed to allocate new command handler: out of memory "
                               "or unrecognized command type"},
        {"Bogus=1;", "Failed to allocate new command handler"},
        {"Pass=Mode?:", "CDXSASScriptInterpreter ERROR: No options specified in the following command: Pass=Mode?:"},
        {"", "CDXSASScriptInterpreter ERROR: ParseScript received invalid parameters"},
    };
    // Taken before the first parse, so the count at the end can show that nothing of the voided
    // scripts remains.
    const size_t commandsBefore = GetDXSASObjectCount(EDXSASRegistry::ScriptCommands);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTestLog log;
        EXPECT_FALSE(Parse(c.text));
        EXPECT_EQ(log.Count(c.line), 1u);
    }
    CTestLog log;
    // The raw result is compared directly, as there is no object to release when it is null.
    EXPECT_EQ(m_Interpreter->ParseScript(nullptr, "Pass=p0", m_Wrapper.Get(), -1), nullptr);
    EXPECT_EQ(log.Count("CDXSASScriptInterpreter ERROR: Invalid engine passed to ParseScript"), 1u);
    // What a voided script had made is left to the registries alone and
    // goes at the next collection.
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::ScriptCommands), commandsBefore);
}

TEST_F(DXSASScriptParserTest, KeywordsInTypeOrder)
{
    // The position in the list is the command type. The loop runs up to DXSAS_COMMAND_UNKNOWN and
    // uses the type as index, so a new type needs its keyword here at the same place.
    const char* const keywords[] = {
        "LoopByType",    "LoopByCount",   "LoopGetCount",    "LoopGetIndex",      "LoopUpdate",
        "LoopEnd",       "RenderColorTarget", "RenderDepthStencilTarget", "RenderPort", "Technique",
        "Pass",          "Draw",          "ScriptSignature", "ScriptExternal",    "Clear",
        "ClearSetColor", "ClearSetDepth", "ClearSetStencil", "GeometryList",      "Hint",
    };
    for (int32_t type = 0; type < DXSAS_COMMAND_UNKNOWN; ++type) {
        EXPECT_EQ(GetDXSASCommandTypeFromString(keywords[type]), type) << keywords[type];
    }
    EXPECT_EQ(GetDXSASCommandTypeFromString("CLEARSETCOLOR"), DXSAS_COMMAND_CLEARSETCOLOR);
    // Blanks are not trimmed, which is why "Pass = p0" fails in the parser.
    EXPECT_EQ(GetDXSASCommandTypeFromString("Pass "), DXSAS_COMMAND_UNKNOWN);
    EXPECT_EQ(GetDXSASCommandTypeFromString(nullptr), DXSAS_COMMAND_UNKNOWN);
    // No command is made for an unknown keyword, and no line is written.
    CTestLog log;
    EXPECT_EQ(CreateDXSASScriptCommand(DXSAS_COMMAND_UNKNOWN, m_Wrapper.Get(), "Bogus", -1), nullptr);
    EXPECT_EQ(CreateDXSASScriptCommand(22, m_Wrapper.Get(), "Bogus", -1), nullptr);
    // The factory stays silent, so the error for an unknown keyword is the parser's own to write.
    EXPECT_EQ(log.Read(), "");
}
