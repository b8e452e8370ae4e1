/*
 * Checks the helpers that convert parameter values, search annotations and turn names into
 * numbers. The fixture's tests work on the effect text below, in which each parameter or
 * annotation stands for one case of a conversion or search. Besides the values, they pin down how
 * a helper fails: what it returns, whether it writes its output argument, and which line it logs.
 * These rules differ from helper to helper, so a change to one should be checked against its own
 * test. The last two tests need no effect.
 */
#include "engine/DXSasEngine/DXSASUtility.h"

#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXFormats.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASEffectFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One parameter of each kind the conversions meet, and annotations that
// the lookups search.
const char* const DXSAS_UTILITY_PARAMETERS = R"(
  <Parameter name="Int7" type="int" value="7"/>
  <Parameter name="Int2" type="int" value="2"/>
  <Parameter name="Int5" type="int" value="5"/>
  <Parameter name="Half" type="float" value="0.5"/>
  <Parameter name="Three" type="float" value="3"/>
  <Parameter name="Pair" type="float" columns="2" value="1 2"/>
  <Parameter name="Up" type="float" value="2.9"/>
  <Parameter name="Down" type="float" value="-2.9"/>
  <Parameter name="Set" type="bool" value="true"/>
  <Parameter name="Word" type="string" value="hello"/>
  <Parameter name="Target" type="texture2D">
    <Annotation name="UIName" type="string" value="first"/>
    <Annotation name="uiname" type="string" value="second"/>
    <Annotation name="MaxSize" type="string" value="2.5"/>
    <Annotation name="Flag" type="bool" value="false"/>
    <Annotation name="Count" type="int" value="3"/>
    <Annotation name="Shape" type="float" value="4"/>
    <Annotation name="Size2" type="float" columns="2" value="5 6"/>
  </Parameter>
  <Parameter name="Other" type="texture2D">
    <Annotation name="MaxSize" type="texture"/>
    <Annotation name="Limit" type="string" value="none"/>
    <Annotation name="Limit" type="float" value="8"/>
  </Parameter>)";

class DXSASUtilityTest : public DXSASEffectFixture
{
protected:
    // The base class goes first, as Load relies on what it sets up. The text is loaded anew for
    // each test, so values written by one test do not reach another.
    void SetUp() override
    {
        DXSASEffectFixture::SetUp();
        Load(DXSAS_UTILITY_PARAMETERS);
    }
};

// Uses the EXPECT form, so a mismatch in one component does not hide those in the others.
void ExpectDXSASVector(const GFXVector4& v, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}
} // namespace

TEST_F(DXSASUtilityTest, TypedReadsConvertByTheParametersType)
{
    IGFXEffect* effect = m_Effect.Get();
    EXPECT_EQ(GetStringFromParam(effect, Parameter("Int7").Get()), "7");
    // A float is printed with six decimals, as by %f.
    EXPECT_EQ(GetStringFromParam(effect, Parameter("Half").Get()), "0.500000");
    EXPECT_EQ(GetStringFromParam(effect, Parameter("Set").Get()), "true");
    EXPECT_EQ(GetStringFromParam(effect, Parameter("Word").Get()), "hello");

    // How a value spreads depends on its type. A float scalar and a bool fill all four components,
    // an int fills x, y and z and leaves w at 0, and a float pair is followed by zeros.
    ExpectDXSASVector(GetVector4FromParam(effect, Parameter("Three").Get()), 3, 3, 3, 3);
    ExpectDXSASVector(GetVector4FromParam(effect, Parameter("Pair").Get()), 1, 2, 0, 0);
    ExpectDXSASVector(GetVector4FromParam(effect, Parameter("Int5").Get()), 5, 5, 5, 0);
    ExpectDXSASVector(GetVector4FromParam(effect, Parameter("Set").Get()), 1, 1, 1, 1);

    // Conversion cuts off the fraction towards zero: -2.9 becomes -2, where rounding down would
    // give -3.
    EXPECT_EQ(GetIntegerFromParam(effect, Parameter("Up").Get()), 2);
    EXPECT_EQ(GetIntegerFromParam(effect, Parameter("Down").Get()), -2);
    EXPECT_FLOAT_EQ(GetFloatFromParam(effect, Parameter("Set").Get()), 1.0f);
    // An int of 2 reads as 0, so a nonzero int does not count as true here in general.
    EXPECT_EQ(GetboolFromParam(effect, Parameter("Int2").Get()), 0);
}

TEST_F(DXSASUtilityTest, ReadsOfTheWrongTypeLogAndGiveTheFallback)
{
    CTestLog log;
    IGFXEffect* effect = m_Effect.Get();
    EXPECT_FLOAT_EQ(GetFloatFromParam(effect, Parameter("Word").Get()), 0.0f);
    EXPECT_EQ(GetIntegerFromParam(effect, Parameter("Target").Get()), 0);
    ExpectDXSASVector(GetVector4FromParam(effect, Parameter("Word").Get()), 0, 0, 0, 0);
    EXPECT_EQ(GetStringFromParam(effect, Parameter("Target").Get()), "");
    // A null effect is caught as a bad argument and gets a line of its own, which does not name
    // the parameter.
    EXPECT_EQ(GetStringFromParam(nullptr, Parameter("Word").Get()), "");
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Could not convert annotation value to float: Word"), 1u);
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Could not convert annotation value to integer: Target"), 1u);
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Could not convert annotation value to float vector: Word"), 1u);
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Could not convert annotation value to string: Target"), 1u);
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Invalid parameters passed to GetStringFromParam"), 1u);
}

TEST_F(DXSASUtilityTest, SetIntegerParamWritesByType)
{
    IGFXEffect* effect = m_Effect.Get();
    // The new values differ from those in the text (true, 0.5 and 7), so a write that did nothing
    // would show up below.
    SetIntegerParam(effect, Parameter("Set").Get(), 0);
    SetIntegerParam(effect, Parameter("Half").Get(), 4);
    SetIntegerParam(effect, Parameter("Int7").Get(), -3);
    EXPECT_EQ(GetboolFromParam(effect, Parameter("Set").Get()), 0);
    EXPECT_FLOAT_EQ(GetFloatFromParam(effect, Parameter("Half").Get()), 4.0f);
    EXPECT_EQ(GetIntegerFromParam(effect, Parameter("Int7").Get()), -3);

    CTestLog log;
    SetIntegerParam(effect, Parameter("Word").Get(), 1);
    // The line gives the parameter's type as a number; Word is declared as a string, so 5 is the
    // number of that type.
    EXPECT_EQ(log.Count("DXSASUtility ERROR: Could not type-cast parameter to integer: Word.  Type = 5"), 1u);
    EXPECT_STREQ(GetStringFromParam(effect, Parameter("Word").Get()).c_str(), "hello");
}

TEST_F(DXSASUtilityTest, AnnotationStringsTakeTheFirstOfTheNameWithoutRegardToCase)
{
    std::string text = "unchanged";
    // The searched spelling is exactly that of the second annotation, yet "UIName" stands first in
    // the text and wins: position decides, not the closer match.
    EXPECT_EQ(FindAnnotationString(m_Effect.Get(), Parameter("Target").Get(), "uiname", text), 1);
    EXPECT_EQ(text, "first");
    // A float annotation of the name is passed over for the string one.
    EXPECT_EQ(FindAnnotationString(m_Effect.Get(), Parameter("Other").Get(), "limit", text), 1);
    EXPECT_EQ(text, "none");
    text = "unchanged";
    // Shape exists but is a float, so the string search treats it like a missing name: it returns
    // 0 and leaves the text alone.
    EXPECT_EQ(FindAnnotationString(m_Effect.Get(), Parameter("Target").Get(), "Shape", text), 0);
    EXPECT_EQ(FindAnnotationString(m_Effect.Get(), Parameter("Target").Get(), "missing", text), 0);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(DXSASUtilityTest, ScalarAnnotationValues)
{
    struct SCase
    {
        const char* parameter;
        const char* name;
        float value;
        int result;
    };
    // Each call passes -1 as the default. A missing name counts as success in this scalar form,
    // while the vector form returns 0 for it.
    const SCase cases[] = {
        {"Target", "none", -1.0f, 1},        // missing: the default and 1
        {"Target", "maxsize", 2.5f, 1},      // a numeric string
        {"Target", "flag", 0.0f, 1},         // a bool that is false
        {"Target", "count", 3.0f, 1},
        {"Target", "shape", 4.0f, 1},
        {"Other", "maxsize", -1.0f, 0},      // a texture annotation: the default and 0
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + "." + c.name);
        // 99 is neither the default nor an expected value, so an output that was never written is
        // noticed.
        float out = 99.0f;
        EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter(c.parameter).Get(), c.name, out, -1.0f), c.result);
        EXPECT_FLOAT_EQ(out, c.value);
    }
    // A string that does not scan leaves the value as it was.
    float out = 99.0f;
    // The result is 1 even though neither a number nor the default was written, so 1 does not
    // prove that a value was read.
    EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter("Other").Get(), "limit", out, -1.0f), 1);
    EXPECT_FLOAT_EQ(out, 99.0f);
}

TEST_F(DXSASUtilityTest, VectorAnnotationValuesWriteTheirColumns)
{
    const GFXVector4 fallback{-1, -2, -3, -4};
    // The nines mark the components that the lookup does not write.
    GFXVector4 out{9, 9, 9, 9};
    EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter("Target").Get(), "shape", out, fallback), 1);
    // A single float goes to x, y and z and keeps the caller's w, unlike GetVector4FromParam,
    // which fills w as well.
    ExpectDXSASVector(out, 4, 4, 4, 9);
    out = GFXVector4{9, 9, 9, 9};
    EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter("Target").Get(), "size2", out, fallback), 1);
    // With two columns only x and y are written: 5 6 turns 9 9 9 9 into 5 6 9 9.
    ExpectDXSASVector(out, 5, 6, 9, 9);
    // A string of the name is no vector: logged, passed over, then the
    // float of the same name is taken.
    CTestLog log;
    // out still holds 5 6 9 9 from the lookup before, so the 9 expected in w is left over from
    // there.
    EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter("Other").Get(), "limit", out, fallback), 1);
    ExpectDXSASVector(out, 8, 8, 8, 9);
    // The logged name is spelled as in the effect, "Limit", not as in the search.
    EXPECT_EQ(log.Count("Unknown vector format found for annotation in FindAnnotationValue: Limit"), 1u);
    // For a missing name the whole fallback is copied, w included, and the result is 0.
    EXPECT_EQ(FindAnnotationValue(m_Effect.Get(), Parameter("Target").Get(), "none", out, fallback), 0);
    ExpectDXSASVector(out, -1, -2, -3, -4);
}

TEST_F(DXSASUtilityTest, SemanticTypeCheck)
{
    // Sets just the three members that the cases vary.
    auto desc = [](uint32_t type, uint32_t rows, uint32_t columns) {
        GFXParameterDesc d;
        d.type = type;
        d.rows = rows;
        d.columns = columns;
        return d;
    };
    struct SCase
    {
        const char* semantic;
        GFXParameterDesc description;
        int fits;
    };
    // world takes a 4 x 4 float matrix but no three-column row. diffuse takes three floats or a
    // texture, but not two floats. random takes one int, not two. A render target semantic does
    // not accept a float vector.
    const SCase cases[] = {
        {"world", desc(GFXPT_FLOAT, 4, 4), 1},
        {"world", desc(GFXPT_FLOAT, 1, 3), 0},
        {"diffuse", desc(GFXPT_FLOAT, 1, 3), 1},
        {"diffuse", desc(GFXPT_TEXTURE2D, 0, 0), 1},
        {"diffuse", desc(GFXPT_FLOAT, 1, 2), 0},
        {"random", desc(GFXPT_INT, 1, 1), 1},
        {"random", desc(GFXPT_INT, 1, 2), 0},
        {"viewportpixelsize", desc(GFXPT_FLOAT, 1, 2), 1},
        {"fxcomposer_resetpulse", desc(GFXPT_BOOL, 1, 1), 1},
        {"standardsglobal", desc(GFXPT_FLOAT, 1, 1), 1},
        {"rendercolortarget", desc(GFXPT_FLOAT, 1, 4), 0},
    };
    IGFXEffect* effect = m_Effect.Get();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.semantic);
        EXPECT_EQ(CheckSemanticParameterType(effect, GetDXSASSemanticFromString(c.semantic), c.description), c.fits);
    }
    EXPECT_EQ(CheckSemanticParameterType(effect, DXSAS_SEMANTIC_USER_DEFINED, desc(GFXPT_STRING, 1, 1)), 1);
    EXPECT_EQ(CheckSemanticParameterType(effect, DXSAS_SEMANTIC_NONE, desc(GFXPT_FLOAT, 4, 4)), 0);
    EXPECT_EQ(CheckSemanticParameterType(effect, 67, desc(GFXPT_FLOAT, 4, 4)), 0);
    // Opened only now, so the one line counted comes from the call without an effect.
    CTestLog log;
    EXPECT_EQ(CheckSemanticParameterType(nullptr, 66, desc(GFXPT_FLOAT, 4, 4)), 0);
    EXPECT_EQ(log.Count("CDXSASUtility ERROR: Type-checking failed because parameters were invalid"), 1u);
}

TEST(DXSASUtility, NameLookups)
{
    EXPECT_EQ(GetDXSASTextureFormatFromString("a8r8g8b8"), 21u);
    EXPECT_EQ(GetDXSASTextureFormatFromString("x8r8g8b8"), 22u);
    // The table spells this name without the underscore of the constant; "D32F_LOCKABLE", written
    // with one, is not found and gives 0, the same answer as for null.
    EXPECT_EQ(GetDXSASTextureFormatFromString("D16LOCKABLE"), GFXFMT_D16_LOCKABLE);
    // This name stands for a four-character code, not for one of the small format numbers.
    EXPECT_EQ(GetDXSASTextureFormatFromString("MULTI2ARGB8"), GFXMakeFourCC('M', 'E', 'T', '1'));
    EXPECT_EQ(GetDXSASTextureFormatFromString("D32F_LOCKABLE"), 0u);
    EXPECT_EQ(GetDXSASTextureFormatFromString(nullptr), 0u);

    EXPECT_EQ(GetDXSASUIWidgetTypeFromString("Slider"), DXSAS_UIWIDGET_SLIDER);
    EXPECT_EQ(GetDXSASUIWidgetTypeFromString("knob"), DXSAS_UIWIDGET_NONE);
    EXPECT_EQ(GetDXSASUIWidgetTypeFromString(""), DXSAS_UIWIDGET_NONE);

    // The longer name below begins with this one but has its own number, so names have to match as
    // a whole and not just at the start.
    EXPECT_EQ(GetDXSASSemanticFromString("WorldViewProjection"), 18);
    EXPECT_EQ(GetDXSASSemanticFromString("worldviewprojectiontranspose"), 64);
    EXPECT_EQ(GetDXSASSemanticFromString(""), DXSAS_SEMANTIC_NONE);
    EXPECT_EQ(GetDXSASSemanticFromString(nullptr), DXSAS_SEMANTIC_NONE);
}

TEST(DXSASUtility, TheLogWritesWhileLoggingIsOff)
{
    CTestLog log;
    // The file name is kept so that logging can be switched on again; passing null below switches
    // it off.
    const std::string file = GetDebugLogFile();
    SetDebugLogFile(nullptr);
    // This message has to reach the file although logging is off, while the one from
    // EchoDebugMessage must not.
    DXSASLogMessage("DXSAS %s", "written");
    EchoDebugMessage("switched off");
    DXSASLogMessage("%s", "");
    // The setting is not tied to this test and would otherwise stay off for whatever logs next.
    SetDebugLogFile(file.c_str());
    const std::string text = log.Read();
    EXPECT_NE(text.find("Debug Message:  DXSAS written\n"), std::string::npos);
    EXPECT_EQ(text.find("switched off"), std::string::npos);
    // The line break directly after the prefix matches only the empty message, which still gets a
    // line of its own.
    EXPECT_NE(text.find("Debug Message:  \n"), std::string::npos);
}
