/*
 * Checks the fog-of-war colour fade and transparency fade through one node that inherits both. A
 * test sets a start value, starts a fade by its state number, feeds it seconds and reads back the
 * value and state. With the default fade time of 1.5 s, an update of 0.75 s moves a value by 0.5.
 * The value is set before the start, because a start toward an end already reached is refused. The
 * warnings for an unusable fade time are counted in a log file that lives as long as its helper
 * object.
 */
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"

#include "engine/Core/DebugLog.h"
#include "engine/SceneNode.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// A scene node carrying both fades, as the map's object graphics do.
class CFadingTestNode final : public CSceneNode, public CFOWColorFadeNode, public CFOWTransparencyFadeNode
{
public:
    CFadingTestNode() = default;
    explicit CFadingTestNode(const GFXColorValue& fogColour) : CFOWColorFadeNode(fogColour) {}

    // The overrides from here to SetKeepAlive pass straight to CSceneNode, so a single base
    // answers interface queries and keeps the reference count and the keep-alive setting.
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }
};

// Counts a text in the log written while it lives.
class CFadeTestLog
{
public:
    CFadeTestLog() : m_Path(m_Folder.File("debug.err")) { SetDebugLogFile(m_Path.c_str()); }
    // The destructor body runs before the members go, so the log stops pointing into the scratch
    // folder before the folder object is destroyed.
    ~CFadeTestLog() { SetDebugLogFile(nullptr); }

    // Reads the whole file again on each call, so a count covers what has been written up to then.
    // A file that cannot be opened reads as empty and gives 0. The search steps on by the length
    // of the text, so matches do not overlap and the text must not be empty, or the loop would
    // never move on.
    int32_t Count(const std::string& text) const
    {
        std::ifstream file(m_Path);
        std::stringstream all;
        all << file.rdbuf();
        const std::string log = all.str();
        int32_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
            ++count;
        }
        return count;
    }

private:
    // Must stay declared before m_Path: members are built in this order, and the path is made from
    // the folder.
    CScratchFolder m_Folder;
    std::string m_Path;
};

// Count looks for these two texts letter by letter, so a change of wording in the logged warnings
// has to be repeated here.
const char* const COLOR_ZERO_TIME_LINE =
    "CFOWColorFadeNode::UpdateFOWColorFade (WARNING): Division by zero, aborting";
const char* const TRANSPARENCY_ZERO_TIME_LINE =
    "CFOWTransparencyFadeNode::UpdateFOWTransparencyFade (WARNING): Division by zero, aborting";

TEST(FOWFadeNode, NewNodeIsClearOpaqueAndIdleWithTheDefaultFadeTimes)
{
    CFadingTestNode node;
    EXPECT_EQ(node.GetFOWColorFadeValue(), 0.0f);
    EXPECT_EQ(node.GetFOWColorFadeState(), FOW_COLOR_FADE_IDLE);
    EXPECT_EQ(node.GetFOWColorFadeTime(), 1.5f);
    EXPECT_EQ(node.GetFOWTransparency(), 0.0f);
    EXPECT_EQ(node.GetFOWTransparencyFadeState(), FOW_TRANSPARENCY_FADE_IDLE);
    EXPECT_EQ(node.GetFOWTransparencyFadeTime(), 1.5f);
    EXPECT_EQ(node.GetFOWTransparencyFadeDelay(), 0.0f);
    const GFXColorValue black = node.GetFOWColor();
    // One sum covers three channels; the alpha is checked apart because it starts at 1.
    EXPECT_EQ(black.r + black.g + black.b, 0.0f);
    EXPECT_EQ(black.a, 1.0f);
    CFadingTestNode grey(FOW_OBJECT_FOG_COLOR);
    EXPECT_EQ(grey.GetFOWColor().g, 0.2f);
}

TEST(FOWFadeNode, ColourFadeStepsAndEndsExactlyAtItsEnd)
{
    struct SCase
    {
        const char* name;
        float start;
        int32_t state;
        float seconds;
        float value;
        int32_t stateAfter;
    };
    // The long updates would overshoot: 2.0 / 1.5 is 1.33, yet the value has to land on 1 or 0. In
    // the "just above 0" case 0.5 - 0.74991 / 1.5 leaves about 0.00006, which already counts as
    // cleared, so the value snaps to 0 and the fade goes idle.
    const SCase cases[] = {
        {"into the fog halfway", 0.0f, FOW_COLOR_FADE_INTO_FOG, 0.75f, 0.5f, FOW_COLOR_FADE_INTO_FOG},
        {"one long update into the fog", 0.0f, FOW_COLOR_FADE_INTO_FOG, 2.0f, 1.0f, FOW_COLOR_FADE_IDLE},
        {"clearing halfway", 1.0f, FOW_COLOR_FADE_CLEARING, 0.75f, 0.5f, FOW_COLOR_FADE_CLEARING},
        {"one long update clearing", 1.0f, FOW_COLOR_FADE_CLEARING, 2.0f, 0.0f, FOW_COLOR_FADE_IDLE},
        {"clearing stops just above 0", 0.5f, FOW_COLOR_FADE_CLEARING, 0.74991f, 0.0f, FOW_COLOR_FADE_IDLE},
        {"an unknown state moves nothing", 0.3f, 5, 1.0f, 0.3f, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFadingTestNode node;
        // A new node stands at 0, where a clearing fade would be refused, so the start value goes
        // in first.
        node.SetFOWColorFadeValue(c.start);
        node.StartFOWColorFade(c.state);
        ASSERT_EQ(node.GetFOWColorFadeState(), c.state);
        node.UpdateFOWColorFade(c.seconds);
        EXPECT_NEAR(node.GetFOWColorFadeValue(), c.value, 1e-6f);
        // A finished fade must hold its end value to the last bit. The tolerance above would also
        // accept a value that merely came close.
        if (c.stateAfter == FOW_COLOR_FADE_IDLE) {
            EXPECT_EQ(node.GetFOWColorFadeValue(), c.value);
        }
        EXPECT_EQ(node.GetFOWColorFadeState(), c.stateAfter);
    }
}

TEST(FOWFadeNode, TransparencyFadeStepsAndEndsExactlyAtItsEnd)
{
    struct SCase
    {
        const char* name;
        float start;
        int32_t state;
        float seconds;
        float value;
        int32_t stateAfter;
    };
    // Transparency runs from 0, opaque, to 1, vanished. The steps are the same as for the colour:
    // 0.75 / 1.5 moves it by 0.5, and 2.0 s would overshoot and is held at the end.
    const SCase cases[] = {
        {"vanishing halfway", 0.0f, FOW_TRANSPARENCY_FADE_VANISHING, 0.75f, 0.5f, FOW_TRANSPARENCY_FADE_VANISHING},
        {"one long update vanishing", 0.0f, FOW_TRANSPARENCY_FADE_VANISHING, 2.0f, 1.0f, FOW_TRANSPARENCY_FADE_IDLE},
        {"appearing halfway", 1.0f, FOW_TRANSPARENCY_FADE_APPEARING, 0.75f, 0.5f, FOW_TRANSPARENCY_FADE_APPEARING},
        {"one long update appearing", 1.0f, FOW_TRANSPARENCY_FADE_APPEARING, 2.0f, 0.0f, FOW_TRANSPARENCY_FADE_IDLE},
        {"an unknown state is stored and moves nothing", 0.3f, 5, 1.0f, 0.3f, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFadingTestNode node;
        node.SetFOWTransparency(c.start);
        node.StartFOWTransparencyFade(c.state);
        ASSERT_EQ(node.GetFOWTransparencyFadeState(), c.state);
        node.UpdateFOWTransparencyFade(c.seconds);
        EXPECT_NEAR(node.GetFOWTransparency(), c.value, 1e-6f);
        if (c.stateAfter == FOW_TRANSPARENCY_FADE_IDLE) {
            EXPECT_EQ(node.GetFOWTransparency(), c.value);
        }
        EXPECT_EQ(node.GetFOWTransparencyFadeState(), c.stateAfter);
    }
}

TEST(FOWFadeNode, AFadeTowardTheEndAlreadyReachedIsRefused)
{
    // Each case starts from a state other than the one asked for, which a
    // refusal keeps.
    struct SCase
    {
        const char* name;
        // Picks the fade under test: true for the colour, false for the transparency.
        bool colour;
        float value;
        int32_t state;
        bool started;
    };
    // The two fades differ in how near counts as reached. The colour refuses within a margin of
    // 0.001 of its end, so 0.9995 is refused and 0.999 still starts. The transparency refuses at
    // exactly 1 or 0, and 0.99999 still starts. Idle and unknown states have no end to reach and
    // are taken at any of the tested values.
    const SCase cases[] = {
        {"colour into the fog at 0.9995", true, 0.9995f, FOW_COLOR_FADE_INTO_FOG, false},
        {"colour into the fog at 0.999", true, 0.999f, FOW_COLOR_FADE_INTO_FOG, true},
        {"colour clearing at 0.0009", true, 0.0009f, FOW_COLOR_FADE_CLEARING, false},
        {"colour clearing at 0.001", true, 0.001f, FOW_COLOR_FADE_CLEARING, true},
        {"colour idle at 1", true, 1.0f, FOW_COLOR_FADE_IDLE, true},
        {"vanishing at 1", false, 1.0f, FOW_TRANSPARENCY_FADE_VANISHING, false},
        {"vanishing at 0.99999", false, 0.99999f, FOW_TRANSPARENCY_FADE_VANISHING, true},
        {"appearing at 0", false, 0.0f, FOW_TRANSPARENCY_FADE_APPEARING, false},
        {"appearing at 0.00001", false, 0.00001f, FOW_TRANSPARENCY_FADE_APPEARING, true},
        {"transparency 5 at 1", false, 1.0f, 5, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFadingTestNode node;
        // No case asks for state 7, so finding it afterwards proves a refusal, and finding the
        // requested state proves a start.
        const int32_t previous = 7;
        int32_t now = 0;
        if (c.colour) {
            node.StartFOWColorFade(previous);
            node.SetFOWColorFadeValue(c.value);
            node.StartFOWColorFade(c.state);
            now = node.GetFOWColorFadeState();
            // Starting a fade, taken or refused, must leave the value alone; updates are what move
            // it.
            EXPECT_EQ(node.GetFOWColorFadeValue(), c.value);
        } else {
            node.StartFOWTransparencyFade(previous);
            node.SetFOWTransparency(c.value);
            node.StartFOWTransparencyFade(c.state);
            now = node.GetFOWTransparencyFadeState();
            EXPECT_EQ(node.GetFOWTransparency(), c.value);
        }
        EXPECT_EQ(now, c.started ? c.state : previous);
    }
}

TEST(FOWFadeNode, DelayedFadeMovesOnlyByTheTimePastTheDelay)
{
    CFadingTestNode node;
    // Traced: the delay goes 0.5, 0.3, 0.1, -0.1 over three updates of 0.2 s. The first two move
    // nothing. The third runs 0.1 s past the delay, and just that part moves the fade, by 0.1 /
    // 1.5.
    node.SetFOWTransparencyFadeDelay(0.5f);
    node.StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
    node.UpdateFOWTransparencyFade(0.2f);
    node.UpdateFOWTransparencyFade(0.2f);
    EXPECT_EQ(node.GetFOWTransparency(), 0.0f);
    node.UpdateFOWTransparencyFade(0.2f);
    EXPECT_NEAR(node.GetFOWTransparency(), 0.1f / 1.5f, 1e-6f);
    // The spent delay stays as it ended: the next fade starts at once.
    EXPECT_NEAR(node.GetFOWTransparencyFadeDelay(), -0.1f, 1e-6f);
    // With the delay spent, the whole 0.3 s counts, which makes 0.4 s of fading in all.
    node.UpdateFOWTransparencyFade(0.3f);
    EXPECT_NEAR(node.GetFOWTransparency(), 0.4f / 1.5f, 1e-6f);

    // A delay that ends on the dot spends the whole update waiting.
    CFadingTestNode exact;
    // 0.25 has an exact binary form, so the subtraction gives a true 0 and the boundary itself is
    // tested.
    exact.SetFOWTransparencyFadeDelay(0.25f);
    exact.StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
    exact.UpdateFOWTransparencyFade(0.25f);
    EXPECT_EQ(exact.GetFOWTransparency(), 0.0f);
    exact.UpdateFOWTransparencyFade(0.75f);
    EXPECT_NEAR(exact.GetFOWTransparency(), 0.5f, 1e-6f);
}

TEST(FOWFadeNode, ZeroFadeTimeHoldsTheFadeAndWarnsOncePerNode)
{
    CFadeTestLog log;
    CFadingTestNode first;
    CFadingTestNode second;
    // Two nodes are needed to tell a warning given once per node from one given once per program.
    for (CFadingTestNode* node : {&first, &second}) {
        node->SetFOWColorFadeTime(0.0f);
        node->SetFOWColorFadeValue(0.4f);
        node->StartFOWColorFade(FOW_COLOR_FADE_INTO_FOG);
        // A negative time takes the same path as zero, and logs the same "Division by zero" text.
        node->SetFOWTransparencyFadeTime(-1.0f);
        node->SetFOWTransparency(0.4f);
        node->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
    }
    // While only the delay is pending nothing is logged.
    first.SetFOWTransparencyFadeDelay(0.5f);
    // Leaves 0.3 s of delay, so the unusable time has not been needed yet.
    first.UpdateFOWTransparencyFade(0.2f);
    EXPECT_EQ(log.Count(TRANSPARENCY_ZERO_TIME_LINE), 0);
    // The colour meets its zero time in all five frames. The transparency still waits in the first
    // frame, with 0.1 s left, and meets its time from the second on. Either way the node adds one
    // line.
    for (int32_t frame = 0; frame < 5; ++frame) {
        first.UpdateFOWColorFade(0.2f);
        first.UpdateFOWTransparencyFade(0.2f);
    }
    second.UpdateFOWColorFade(0.2f);
    second.UpdateFOWTransparencyFade(0.2f);
    EXPECT_EQ(log.Count(COLOR_ZERO_TIME_LINE), 2);
    EXPECT_EQ(log.Count(TRANSPARENCY_ZERO_TIME_LINE), 2);
    EXPECT_EQ(first.GetFOWColorFadeValue(), 0.4f);
    EXPECT_EQ(first.GetFOWColorFadeState(), FOW_COLOR_FADE_INTO_FOG);
    EXPECT_EQ(first.GetFOWTransparency(), 0.4f);
    EXPECT_EQ(first.GetFOWTransparencyFadeState(), FOW_TRANSPARENCY_FADE_VANISHING);
    // A time set again lets the held fade finish.
    first.SetFOWColorFadeTime(1.0f);
    // The fade was held at 0.4, and 1.0 / 1.0 would carry it to 1.4, so it ends at exactly 1.
    first.UpdateFOWColorFade(1.0f);
    EXPECT_EQ(first.GetFOWColorFadeValue(), 1.0f);
    EXPECT_EQ(first.GetFOWColorFadeState(), FOW_COLOR_FADE_IDLE);
}
} // namespace
