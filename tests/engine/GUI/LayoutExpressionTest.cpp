#include "engine/GUI/LayoutExpression.h"

#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const SLayoutExpressionSource EXPRESSION_SOURCE{"Test.zudedo", "Thing", "Object.Width"};

int32_t EvalTestExpression(const std::string& text, ELayoutNameMatch match = ELayoutNameMatch::Prefix)
{
    SLayoutNameValues values;
    values.parentWidth = 300;
    values.width = 100;
    values.screenWidth = 1024;
    return EvaluateLayoutExpression(text, values, match, EXPRESSION_SOURCE);
}
} // namespace

TEST(LayoutExpression, OperatorsRunLeftToRightWithoutPrecedence)
{
    struct SCase
    {
        const char* text;
        int32_t value;
    };
    const SCase cases[] = {
        {"2+3*4", 20},          // (2+3)*4
        {"2*3+4*5", 50},
        {"10-3-2", 5},
        {"(2+3)*(4+5)", 45},
        {"7%2", 3},             // 3.5, truncated
        {"-5", -5},
        {"10*-2", -2},          // the unary minus applies the pending "*" to its 0 first
        {"= 1 +\t2", 3},        // after the "=", blanks and tabs ignored
        {"Object.Parent.Object.Width-20", 280},
        {"(System.ScreenWidth-Object.Width)/2", 462},
        {"object.parent.object.width", 300},   // any case at load
        {"Object.W*2", 200},    // a prefix stands for the first name it begins
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EvalTestExpression(c.text), c.value);
    }
}

TEST(LayoutExpression, BadExpressionsGiveZeroOrWarnings)
{
    CTestLog log;
    // A prefix is replaced by the whole number, not cut to its length.
    EXPECT_EQ(SubstituteLayoutNames("S/2", SLayoutNameValues{.screenWidth = 1024}, ELayoutNameMatch::Prefix, EXPRESSION_SOURCE),
              "1024/2");
    EXPECT_EQ(EvalTestExpression("Object.Bogus+1"), EvalTestExpression("Object.Bogus+1"));
    EXPECT_EQ(log.Count("WARNING: Layout Test.zudedo: object Thing: Object.Width names 'Object.Bogus'"), 2u);
    EXPECT_EQ(EvalTestExpression("Object.Parent.Object.Width/0"), 0);
    EXPECT_EQ(log.Count("WARNING: Layout Test.zudedo: object Thing: Object.Width divides by zero"), 1u);
    EXPECT_EQ(EvalTestExpression(std::string(60, '9')), 0);
    EXPECT_EQ(EvalTestExpression("99999999"), 0);
    EXPECT_EQ(log.Count("out of range; 0 used"), 2u);
    // On re-layout names must be exact.
    EXPECT_EQ(EvalTestExpression("Object.Parent.Object.Width-20", ELayoutNameMatch::Exact), 280);
    EvalTestExpression("object.width", ELayoutNameMatch::Exact);
    EXPECT_EQ(log.Count("names 'object.width'"), 1u);
}

TEST(LayoutExpression, ReLayoutMovesTheWindowFromCurrentRectangles)
{
    CEmptyGameShell shell;
    SetBasicGameShell(&shell);
    MWin parent;
    parent.SetPosition(0, 0);
    parent.SetSize(400, 300);
    MWin child(&parent);
    child.SetPosition(10, 10);
    child.SetSize(100, 50);

    SLayoutRecord record;
    record.scripts["Object.Right"] = "Object.Parent.Object.Width-10";
    record.scripts["Object.Height"] = "Object.Parent.Object.Height/2";
    record.scripts["Object.Parent.Left"] = "999";   // never re-applied
    record.ApplyScripts(&child);
    EXPECT_EQ(child.GetX(), 290);   // right edge at 390, width kept
    EXPECT_EQ(child.GetY(), 10);
    EXPECT_EQ(child.GetWidth(), 100);
    EXPECT_EQ(child.GetHeight(), 150);

    // Right before width: the right edge stays only while the width does.
    record.scripts.clear();
    record.scripts["Object.Right"] = "380";
    record.scripts["Object.Width"] = "(System.ScreenWidth-1000)*5";
    record.ApplyScripts(&child);
    EXPECT_EQ(child.GetX(), 280);
    EXPECT_EQ(child.GetWidth(), 120);
    SetBasicGameShell(nullptr);
}
