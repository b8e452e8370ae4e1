/*
 * Tests the lighting window in two ways: its static helpers without any window, and a live window
 * under a plain root. The live tests put values into entry fields and dials, send the apply
 * button's message, then read the outcome from the world's light fallbacks, the log and the
 * window's own controls. With a target set, the same entries read and write the first character of
 * its graphic. The fallbacks, the layout index and cache and the popup list are shared by the
 * whole process, so the fixture puts them back after each test.
 */
#include "game/Screens/LightingWnd.h"

#include "engine/Animation/AnimationNode.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/Dial.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/PopupWindows.h"
#include "game/Shell/WorldLighting.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Builds one layout record as text, one key to a line. An empty parent leaves out both PARENTID
// and CHILD, which makes the record a root. The parent may be empty but not null, since its first
// character is read.
std::string LightingRecord(const char* name, const char* parent, const char* tag, int x, int y, int width, int height)
{
    std::string text = std::string("OBJECT\nOBJID ") + name + "\n";
    if (*parent != '\0') {
        text += std::string("PARENTID ") + parent + "\nCHILD\n";
    }
    text += std::string("TAG ") + tag + "\nX " + std::to_string(x) + "\nY " + std::to_string(y);
    text += "\nEXPANDEDW " + std::to_string(width) + "\nEXPANDEDH " + std::to_string(height) + "\n!OBJECT\n";
    return text;
}

// The main light's log line for yaw 0 and pitch 0. The rim lights log "World Light Rim Direction"
// with an index, so this text never counts them.
const char* const UNIT_DIRECTIONS =
    "World Light Direction From Lighting Window: 1.000000, 0.000000, 0.000000";

// The window as the shell makes it, under a plain root, with the install's
// layouts (after a test's own) and texts; the world's light fallbacks as
// they start.
class LightingWndTest : public ::testing::Test
{
protected:
    LightingWndTest()
    {
        m_Root.SetSize(1024, 768);
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/LightingWnd.str").c_str());
        ResetDefaultWorldLightingFallbacks();
    }
    // The windows go before the layouts they were built from: popups first, then the root's
    // children, then whatever deletion was put off. m_Root is a member and dies only after this
    // body, so it has no children left by then.
    ~LightingWndTest() override
    {
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        ResetDefaultWorldLightingFallbacks();
    }

    // The scan order decides which layout is used. A test's own folder goes in first and wins over
    // the install's layout of the same name. Call it once a test, since a second call would
    // replace m_Window.
    void Open(const std::string& ownLayouts = "")
    {
        if (!ownLayouts.empty()) {
            ScanLayoutFolder(ownLayouts.c_str(), 0);
        }
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Window = new CLightingWnd(&m_Root);
        m_Window->LoadResources();
        m_Window->Show();
    }

    // Hands the click straight to the window's handler, so no mouse position is needed and a
    // control absent from the layout can be pressed too. The id is cut to 16 bits, so it must not
    // exceed 65535.
    void Press(uint32_t control)
    {
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    // Tries the control as static text, then as an entry field. The "(none)" fallback keeps a null
    // from reaching std::string and shows up plainly in a failed comparison.
    std::string Text(uint32_t control) const
    {
        const char* text = m_Window->GetStaticText(control);
        if (text == nullptr) {
            text = m_Window->GetEntryFieldText(control);
        }
        return text != nullptr ? text : "(none)";
    }

    MWin m_Root;
    CLightingWnd* m_Window = nullptr;   // the root's tree deletes it
};
} // namespace

TEST(LightingWnd, DirectionsTurnTheXAxisByYawThenPitchAndSwatchesRoundChannels)
{
    struct SCase { const char* name; float yaw; float pitch; SDefVector3 direction; };
    const float quarter = 1.5707964f;
    // A positive pitch lifts the x axis towards +y. A positive yaw turns it towards -z, which is
    // why yaw -pi/2 ends at z = 1.
    const SCase cases[] = {
        {"zero dials", 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {"negative zeros", -0.0f, -0.0f, {1.0f, 0.0f, 0.0f}},
        {"pitch up", 0.0f, quarter, {0.0f, 1.0f, 0.0f}},
        {"yaw a quarter", -quarter, 0.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SDefVector3 d = CLightingWnd::ToDirection(c.yaw, c.pitch);
        // The float nearest pi/2 has a cosine that is tiny but not 0, so the components are
        // compared with a tolerance.
        EXPECT_NEAR(d.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-6f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-6f);
    }
    // EXPECT_NEAR takes -0.0 and 0.0 as equal, so the sign bits need a check of their own.
    const SDefVector3 zero = CLightingWnd::ToDirection(-0.0f, -0.0f);
    EXPECT_FALSE(std::signbit(zero.y) || std::signbit(zero.z)) << "a log would read -0.000000";

    // The bytes are alpha, red, green, blue from the top. 0.5 * 255 is 127.5 and rounds to 128,
    // 0x80; truncating would give 0x7F.
    EXPECT_EQ(CLightingWnd::ToSwatchColor(SDefColor{1.0f, 0.0f, 0.5f, 1.0f}), 0xFFFF0080u);
    // Red 2.0 is held at 0xFF and green -1.0 at 0x00, blue 0.2 * 255 is 51 or 0x33, and alpha 0
    // still gives 0xFF.
    EXPECT_EQ(CLightingWnd::ToSwatchColor(SDefColor{2.0f, -1.0f, 0.2f, 0.0f}), 0xFFFF0033u)
        << "clamped, opaque whatever the alpha";
}

TEST_F(LightingWndTest, WithoutTargetZeroDialsLogTheXAxisThreeTimesAndLightTheTerrain)
{
    CTestLog log;
    Open();
    ASSERT_FALSE(m_Window->IsHidden(false)) << "the install's layout";
    EXPECT_EQ(Text(CLightingWnd::CONTROL_TITLE), "Terrain");
    EXPECT_EQ(Text(CLightingWnd::ColorTitle(1)), "Ambient");
    EXPECT_EQ(Text(CLightingWnd::RotationTitle(2)), "Rotation");
    for (uint32_t dial = 0; dial < CLightingWnd::DIAL_COUNT; ++dial) {
        EXPECT_NE(m_Window->GetDial(dial), nullptr) << dial;
    }
    // The terrain set shows: rim colour 1's fallback read back.
    const SDefColor rim1 = GetDefaultWorldTerrainRimLightColor1();
    // The entry shows a whole number, and the cast drops the fraction just as the window does.
    EXPECT_EQ(Text(CLightingWnd::BlueEntry(4)), std::to_string(int32_t(rim1.b * 255.0f)));

    Press(CLightingWnd::CONTROL_APPLY);
    // One press logs three lines, one for the main light and one for each rim light.
    EXPECT_EQ(log.Count(UNIT_DIRECTIONS), 1u);
    EXPECT_EQ(log.Count("World Light Rim Direction 0 From Lighting Window: 1.000000, 0.000000, 0.000000"), 1u);
    EXPECT_EQ(log.Count("World Light Rim Direction 1 From Lighting Window: 1.000000, 0.000000, 0.000000"), 1u);
    EXPECT_EQ(GetDefaultWorldTerrainRimLightDirection0(), (SDefVector3{1.0f, 0.0f, 0.0f}));
    // The window shows the negated dial angle, and negating 0.0f gives -0.0f, which would print
    // with a minus sign.
    EXPECT_EQ(Text(CLightingWnd::RotationValue(1)), "0.0") << "never -0.0";

    Press(CLightingWnd::CONTROL_CLOSE);
    EXPECT_TRUE(m_Window->IsHidden(false));
}

TEST_F(LightingWndTest, ColourEntriesAreClampedTo0To255WithAWarning)
{
    struct SCase { const char* name; const char* red; const char* green; const char* blue; SDefColor colour;
                   uint32_t swatch; size_t warnings; const char* shownRed; const char* shownGreen; };
    // 102 / 255 is 0.4, or 0x66 in the swatch. 300 and -4 are both out of range, so they give two
    // warnings and the entries are rewritten as 255 and 0. "abc" reads as 0 and "12x" as 12; both
    // are in range, so nothing is logged and the typed text stays.
    const SCase cases[] = {
        {"full and none", "255", "0", "102", {1.0f, 0.0f, 0.4f, 1.0f}, 0xFFFF0066u, 0, "255", "0"},
        {"above and below", "300", "-4", "0", {1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u, 2, "255", "0"},
        {"not a number", "abc", "12x", "255", {0.0f, 12.0f / 255.0f, 1.0f, 1.0f}, 0xFF000CFFu, 0, "abc", "12x"},
    };
    Open();
    // One window serves all the cases, so every case writes all three channels and no value is
    // left over from the case before.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case keeps the warnings of the last one out of the count.
        CTestLog log;
        // Light 3 is rim light 0.
        m_Window->SetEntryField(CLightingWnd::RedEntry(3), c.red, 0);
        m_Window->SetEntryField(CLightingWnd::GreenEntry(3), c.green, 0);
        m_Window->SetEntryField(CLightingWnd::BlueEntry(3), c.blue, 0);
        Press(CLightingWnd::CONTROL_APPLY);
        const SDefColor stored = GetDefaultWorldTerrainRimLightColor0();
        EXPECT_FLOAT_EQ(stored.r, c.colour.r);
        EXPECT_FLOAT_EQ(stored.g, c.colour.g);
        EXPECT_FLOAT_EQ(stored.b, c.colour.b);
        EXPECT_EQ(m_Window->GetControl(CLightingWnd::Swatch(3))->GetTintColor(), c.swatch);
        EXPECT_EQ(log.Count("WARNING: CLightingWnd: colour entry"), c.warnings);
        EXPECT_EQ(Text(CLightingWnd::RedEntry(3)), c.shownRed);
        EXPECT_EQ(Text(CLightingWnd::GreenEntry(3)), c.shownGreen);
    }
}

TEST_F(LightingWndTest, ShowPutsEveryDialBackAtZeroAndReadsTheStoredLightsBack)
{
    Open();
    CDial* rim0Vertical = m_Window->GetDial(CLightingWnd::DIAL_VERTICAL_3);
    ASSERT_NE(rim0Vertical, nullptr);
    rim0Vertical->SetAngleRadians(1.0f);
    // The test sends the moved message itself once the angle is set; on it the window rewrites the
    // value text beside the dial.
    m_Window->HandleMessage(m_Window, MakeMWinMessage(CLightingWnd::MSG_DIAL_MOVED, 0), 0, 0);
    EXPECT_EQ(Text(CLightingWnd::CONTROL_VERTICAL_VALUE_3), "-1.0") << "the negated angle";
    m_Window->SetEntryField(CLightingWnd::RedEntry(3), "255", 0);
    m_Window->SetEntryField(CLightingWnd::GreenEntry(3), "0", 0);
    m_Window->SetEntryField(CLightingWnd::BlueEntry(3), "102", 0);
    Press(CLightingWnd::CONTROL_APPLY);
    const SDefVector3 rim0 = GetDefaultWorldTerrainRimLightDirection0();
    EXPECT_NE(rim0, (SDefVector3{1.0f, 0.0f, 0.0f})) << "the dial turned rim direction 0";

    Press(CLightingWnd::CONTROL_CLOSE);
    m_Window->Show();
    ASSERT_FALSE(m_Window->IsHidden(false));
    // Colours come back from the store but angles do not: the dial set to 1 radian reads 0 again
    // although its direction was applied. Applying right after a reopening therefore starts from
    // zero angles.
    for (uint32_t dial = 0; dial < CLightingWnd::DIAL_COUNT; ++dial) {
        SCOPED_TRACE(dial);
        EXPECT_EQ(m_Window->GetDial(dial)->GetAngleRadians(), 0.0f);
        EXPECT_EQ(Text(CLightingWnd::GetDialValueControl(dial)), "0.0");
    }
    EXPECT_EQ(Text(CLightingWnd::RedEntry(3)), "255");
    EXPECT_EQ(Text(CLightingWnd::GreenEntry(3)), "0");
    EXPECT_EQ(Text(CLightingWnd::BlueEntry(3)), "102");
    EXPECT_EQ(m_Window->GetControl(CLightingWnd::Swatch(3))->GetTintColor(), 0xFFFF0066u);
}

TEST_F(LightingWndTest, ALayoutWithoutMostDialsWarnsAndTheRestWorks)
{
    // The log has to exist before Open, because the missing dials are reported while the window is
    // set up.
    CTestLog log;
    CLayoutTestFolder folder;
    const std::string layout = LightingRecord("Lighting_Diologue_Back", "", "Frame", 0, 0, 400, 300) +
                               LightingRecord("Lighting_Diologue_Title", "Lighting_Diologue_Back", "StaticText", 0, 0, 200, 20) +
                               LightingRecord("Lighting_Diologue_Rotation_Dial_2", "Lighting_Diologue_Back", "Dial", 10, 30, 64, 64) +
                               LightingRecord("Lighting_Diologue_Apply_Button", "Lighting_Diologue_Back", "Button", 10, 250, 80, 24);
    // The pack must be on disk before Open scans the folder.
    folder.WritePack("LightingWnd.zudedo", layout);
    Open(folder.Path());
    ASSERT_FALSE(m_Window->IsHidden(false)) << "a window short of controls still opens";
    EXPECT_EQ(log.Count("WARNING: CLightingWnd: layout"), 5u) << "one line a missing dial";
    EXPECT_EQ(Text(CLightingWnd::CONTROL_TITLE), "Terrain");
    CDial* diffuse = m_Window->GetDial(CLightingWnd::DIAL_ROTATION_2);
    ASSERT_NE(diffuse, nullptr);
    // A quarter turn clockwise: the diffuse light's yaw is its negative.
    diffuse->SetAngleRadians(1.5707964f);
    // No moved message was sent for this dial, so apply has to take the angle from the dial itself
    // and not from an earlier notice.
    Press(CLightingWnd::CONTROL_APPLY);
    // This text stops before the numbers and so counts any direction. Together with the next check
    // it shows that the light was logged once and not along the x axis.
    EXPECT_EQ(log.Count("World Light Direction From Lighting Window: "), 1u);
    EXPECT_EQ(log.Count(UNIT_DIRECTIONS), 0u) << "the one dial there turned the light";
    EXPECT_EQ(log.Count("World Light Rim Direction 1 From Lighting Window: 1.000000, 0.000000, 0.000000"), 1u)
        << "a missing dial reads 0";
}

TEST_F(LightingWndTest, AGroupOfCharactersIsReadAndLitThroughItsFirstCharacter)
{
    Open();
    SmartPtr<CBasicGameObject> target(new CBasicGameObject());
    target->SetName("Sir Test");
    SmartPtr<CAnimationNode> first(new CAnimationNode("first.hkb", "none.fxo", 0, 1));
    SmartPtr<CAnimationNode> second(new CAnimationNode("second.hkb", "none.fxo", 0, 1));
    // Light 1 is the ambient one. 0.2, 0.4 and 0.6 times 255 give the 51, 102 and 153 expected
    // below; the second character's 0.1 could give none of them.
    first->SetLightAmbient(0.2f, 0.4f, 0.6f, 1.0f);
    second->SetLightAmbient(0.1f, 0.1f, 0.1f, 1.0f);
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    group->AddMember(first.Get(), offset, 0.0f, 0);
    group->AddMember(second.Get(), offset, 0.0f, 0);

    m_Window->SetTarget(target.Get());
    m_Window->SetTargetGraphic(group.Get());
    // Show is what reads the lights back, so the window is closed and shown again to pick up a
    // target set while it was open.
    Press(CLightingWnd::CONTROL_CLOSE);
    m_Window->Show();
    EXPECT_EQ(Text(CLightingWnd::CONTROL_TITLE), "Sir Test");
    EXPECT_EQ(Text(CLightingWnd::RedEntry(1)), "51");
    EXPECT_EQ(Text(CLightingWnd::GreenEntry(1)), "102");
    EXPECT_EQ(Text(CLightingWnd::BlueEntry(1)), "153");

    m_Window->SetEntryField(CLightingWnd::RedEntry(1), "255", 0);
    Press(CLightingWnd::CONTROL_APPLY);
    float ambient[4];
    first->GetLightAmbient(ambient);
    EXPECT_FLOAT_EQ(ambient[0], 1.0f);
    second->GetLightAmbient(ambient);
    EXPECT_FLOAT_EQ(ambient[0], 0.1f) << "only the first character is lit";
    // The fixture deletes the window only after this body ends, so the window lets go of both
    // objects while the smart pointers here still hold them.
    m_Window->SetTargetGraphic(nullptr);
    m_Window->SetTarget(nullptr);
}
