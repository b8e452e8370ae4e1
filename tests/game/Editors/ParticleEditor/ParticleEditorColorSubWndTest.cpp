// The particle editor's colours tab from the install's layout, over a
// working folder of its own that holds a few colour and shape images (and
// names that must not count): the listing, the files chosen by path, the
// render order and visibility loaded from any number, the techniques, the
// strip numbers typed and loaded, the spinners and check boxes. Then the
// editor's own tab: what it accepts reaches the selected emitter through a
// restarted preview, and what changes nothing restarts nothing.

#include "game/Editors/ParticleEditor/ParticleEditorColorSubWnd.h"

#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorLayoutSuite.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorTestFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// A working folder with two colours and one shape among files the lists
// must pass over: capitals, a bare extension, another format, a folder
// named like an image.
class ColorSubWndFolder
{
public:
    // Two colours and one shape here meet the rules; the other entries each break one. b_glow is
    // written ahead of a_ring so that a listing in order of creation would not pass for one in
    // name order.
    ColorSubWndFolder()
    {
        for (const char* file : {"Gfx/Effect/Colors/b_glow.png", "Gfx/Effect/Colors/a_ring.dds",
                                 "Gfx/Effect/Colors/X.PNG", "Gfx/Effect/Colors/.png",
                                 "Gfx/Effect/Colors/smoke.DDS", "Gfx/Effect/Colors/note.txt",
                                 "Gfx/Effect/Colors/c_ash.png.bak", "Gfx/Effect/Colors/nested.png/inner.png",
                                 "Gfx/Effect/Shapes/spark.png"}) {
            m_Folder.Write(file, "image");
        }
    }
    const std::string& Path() const { return m_Folder.Path(); }

private:
    CScratchFolder m_Folder;
};

class ParticleEditorColorSubWndTest : public ParticleEditorLayoutSuite
{
protected:
    // The folder to return to is read in the initialiser list, before the body moves the working
    // folder to the scratch one. Fatal gtest assertions cannot be used in a constructor, so the
    // setup only builds things and leaves the checks to the tests.
    ParticleEditorColorSubWndTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        // This has to come before the tab is made: the tab lists the images by relative path while
        // it is constructed, and the listing test reads those names without calling Initialize.
        std::filesystem::current_path(m_Images.Path());
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        // The tab is left uninitialised on purpose, so that a test can look at it before its
        // controls exist. Tests that need controls go through Tab().
        m_Tab = new CParticleEditorColorSubWnd(&m_Root);
    }
    // The order matters. The windows are deleted while the shell is still set, and the working
    // folder is put back before m_Images is destroyed, which happens after this body; Windows will
    // not remove a folder that is a process's current one.
    ~ParticleEditorColorSubWndTest() override
    {
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetBasicGameShell(nullptr);
        // With an error code the call reports failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code error;
        std::filesystem::current_path(m_PreviousFolder, error);
    }

    // Creates the controls and hands back the tab. The check is an EXPECT because a fatal
    // assertion needs a function returning void; a failed Initialize is therefore reported and the
    // test goes on.
    CParticleEditorColorSubWnd& Tab()
    {
        m_Tab->Initialize();
        EXPECT_TRUE(m_Tab->IsInitialized());
        return *m_Tab;
    }

    // Calls the tab's handler directly, with the tab itself as the window argument. The control id
    // is cut to 16 bits to fit the message. The tests read the result as 1 for a message the tab
    // took and 0 for one it passed on.
    intptr_t Send(uint32_t code, uint32_t control, uintptr_t data = 0)
    {
        return m_Tab->HandleMessage(m_Tab, MakeMWinMessage(code, uint16_t(control)), 0, data);
    }

    // Typed into an entry and confirmed with Enter.
    void Type(uint32_t control, const char* text)
    {
        m_Tab->SetEntryField(control, text, 0);
        // The tab takes the number over on this message, so a result of 1 also proves that the
        // control is one of its entries.
        EXPECT_EQ(Send(0x802C, control), 1);
    }

    // A std::string must not be built from a null pointer, so a missing control yields a marker
    // text instead. The comparison then fails with a readable message rather than crashing the
    // run.
    std::string Text(uint32_t control) const
    {
        const char* text = m_Tab->GetStaticText(control);
        return text != nullptr ? text : "<no control>";
    }

    std::string Entry(uint32_t control) const
    {
        const char* text = m_Tab->GetEntryFieldText(control);
        return text != nullptr ? text : "<no control>";
    }

    // The cast gives null both for a control that is not there and for one of another type, so
    // either case ends in the marker text.
    std::string Picture(uint32_t control) const
    {
        const auto* frame = dynamic_cast<const classEFFrame*>(m_Tab->GetControl(control));
        return frame != nullptr ? frame->GetPictureFile() : "<no control>";
    }

    // Members are destroyed in reverse order, so the log, declared first, is there before the tab
    // is made and outlives the other members. The layout test depends on that to find what
    // Initialize logged.
    CTestLog m_Log;
    ColorSubWndFolder m_Images;
    std::filesystem::path m_PreviousFolder;
    CEmptyGameShell m_Shell;
    MWin m_Root;
    CParticleEditorColorSubWnd* m_Tab = nullptr;   // the root's tree deletes it
};

// The editor over the install's colours and shapes with "GoodieHut_Blue"
// open and its emitter "Glow" picked, which shows the colours tab.
class ParticleEditorColorTabInEditorTest : public ParticleEditorTest
{
protected:
    // Makes the editor and picks row 0 as a user would. ADD_FAILURE stands in for an assertion,
    // which a constructor cannot use; it is not fatal, so the test body still runs and has to
    // check its own pointers.
    ParticleEditorColorTabInEditorTest()
    {
        MakeEditor();
        CCustomListBox* list = m_Editor->GetEmitterList();
        if (list == nullptr || !list->SelectEntryAt(0, false)) {
            ADD_FAILURE() << "no emitter row to pick";
            return;
        }
        // The row message is sent by hand after the selection; handling it is what brings up the
        // colours tab and initialises it, as the first test below asserts.
        m_Editor->HandleMessage(m_Editor, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
    }

    // Looked up afresh on each call instead of being kept, so that a check after a restart reads
    // the blueprint the editor holds at that moment. Null when there are no blueprints or the
    // first is not an emitter.
    const CEmitterBlueprint* Glow() const
    {
        const auto& blueprints = m_Editor->GetBlueprints();
        return blueprints.empty() ? nullptr : dynamic_cast<const CEmitterBlueprint*>(blueprints[0].Get());
    }
};
} // namespace

TEST_F(ParticleEditorColorSubWndTest, OnlyLowerCaseImagesWithANameAreListedInNameOrder)
{
    // Read from m_Tab without Initialize, since the lists do not need controls. It is the case of
    // the extension that counts: X.PNG and smoke.DDS are left out, while the editor test below
    // lists BlueGlow. inner.png shows that subfolders are not entered.
    EXPECT_EQ(m_Tab->GetColorNames(), (Strings{"a_ring", "b_glow"}));
    // Names and files run in step, so one index serves both. The paths come out with backslashes
    // although the files were written with forward slashes.
    EXPECT_EQ(m_Tab->GetColorFiles(),
              (Strings{"Gfx\\Effect\\Colors\\a_ring.dds", "Gfx\\Effect\\Colors\\b_glow.png"}));
    EXPECT_EQ(m_Tab->GetShapeNames(), (Strings{"spark"}));
    EXPECT_EQ(m_Tab->GetShapeFiles(), (Strings{"Gfx\\Effect\\Shapes\\spark.png"}));

    // The same folder named with the other separator, and a folder that is
    // not there, which empties what the lists held.
    Strings names{"stale"};
    Strings files{"stale"};
    std::string backslashed = m_Images.Path() + "\\";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // The folder passed in ends in a separator here and does not in the call below. The files must
    // equal the tab's relative ones, so the given folder does not become part of the paths.
    CParticleEditorColorSubWnd::ListEffectImageFilesIn(backslashed.c_str(), "Colors", names, files);
    EXPECT_EQ(names, m_Tab->GetColorNames());
    EXPECT_EQ(files, m_Tab->GetColorFiles());
    CParticleEditorColorSubWnd::ListEffectImageFilesIn(m_Images.Path().c_str(), "Sparkles", names, files);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(files.empty());
}

TEST_F(ParticleEditorColorSubWndTest, APathChoosesTheImageOfItsBaseNameAndAnUnlistedOneIsKeptAsAnExtraChoice)
{
    // choice 2 is the extra one after the two listed images: named by the
    // path's file name, it gives the path back as it came.
    struct SCase
    {
        const char* path;
        uint32_t choice;
        // Null means the path matches a listed image, in which case the list must stay at two
        // names.
        const char* extraName;
    };
    // The folder is cut off first, then the extension, and the rest is compared with regard to
    // case. For "Gfx/Effect.v2/a_ring" that leaves "a_ring", choice 0; cutting at the last dot
    // first would have left "Effect". "elsewhere\\b_glow.dds" leaves "b_glow", choice 1, and the
    // listed .png is what the tab then answers.
    const SCase cases[] = {
        {"Gfx\\Effect\\Colors\\b_glow.png", 1, nullptr},
        {"Gfx/Effect/Colors/b_glow.png", 1, nullptr},
        {"Gfx/Effect\\Colors/b_glow.png", 1, nullptr},
        {"elsewhere\\b_glow.dds", 1, nullptr},    // the extension plays no part
        {"b_glow", 1, nullptr},                   // nor does a missing one
        {"Gfx/Effect.v2/a_ring", 0, nullptr},     // a dot in a folder is no extension
        {"Gfx\\Effect\\Colors\\B_GLOW.png", 2, "B_GLOW"},
        {"Gfx\\Effect\\Colors\\unknown.png", 2, "unknown"},
        {"Gfx\\Effect\\Colors\\", 2, "Gfx\\Effect\\Colors\\"},   // no file name: the path names it
        {"", 0, nullptr},
    };
    CParticleEditorColorSubWnd& tab = Tab();
    ASSERT_NE(tab.GetColorSpinner(), nullptr);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.path);
        // Puts an extra choice in place before the path under test, so that each case also shows
        // the earlier extra being replaced or dropped.
        tab.SetColorFile("Gfx\\Effect\\Colors\\unknown.png");
        tab.SetColorFile(test.path);
        EXPECT_EQ(tab.GetColorChoice(), test.choice);
        // An earlier extra choice goes; at most one follows the listed two.
        ASSERT_EQ(tab.GetColorNames().size(), test.extraName != nullptr ? 3u : 2u);
        EXPECT_EQ(tab.GetColorSpinner()->GetValue(), int32_t(test.choice));
        if (test.extraName != nullptr) {
            EXPECT_EQ(tab.GetColorNames()[2], test.extraName);
            EXPECT_EQ(tab.GetColorFile(), test.path);
        }
        // The choice must index names and files alike; an extra choice therefore has to be added
        // to both lists and removed from both.
        EXPECT_EQ(tab.GetColorFile(), tab.GetColorFiles()[test.choice]);
        EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_COLOR_VALUE), tab.GetColorNames()[test.choice]);
    }
    // A null path is accepted and treated like an empty one: the first image is chosen and no
    // extra is added.
    tab.SetColorFile(nullptr);
    EXPECT_EQ(tab.GetColorChoice(), 0u);
    EXPECT_EQ(tab.GetColorNames(), (Strings{"a_ring", "b_glow"}));

    // Stepped away from the extra choice and back, the path is still there.
    tab.SetShapeFile("Gfx/Effect/Shapes/retired.png");
    ASSERT_NE(tab.GetShapeSpinner(), nullptr);
    EXPECT_EQ(tab.GetShapeFile(), "Gfx/Effect/Shapes/retired.png");
    // From choice 1, the extra, to choice 0, spark. Stepping leaves the extra in the list; it is
    // the next path loaded that can remove it, as the load of spark further down does.
    tab.GetShapeSpinner()->Decrement();
    EXPECT_EQ(tab.GetShapeFile(), "Gfx\\Effect\\Shapes\\spark.png");
    tab.GetShapeSpinner()->Increment();
    EXPECT_EQ(tab.GetShapeFile(), "Gfx/Effect/Shapes/retired.png");
    tab.SetShapeFile("Gfx/Effect/Shapes/spark.png");
    EXPECT_EQ(tab.GetShapeFile(), "Gfx\\Effect\\Shapes\\spark.png");
    EXPECT_EQ(tab.GetShapeNames(), (Strings{"spark"}));
    EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_SHAPE_VALUE), "spark");
    EXPECT_EQ(Picture(CParticleEditorColorSubWnd::CONTROL_SHAPE_PICTURE), "Gfx\\Effect\\Shapes\\spark.png");
}

TEST_F(ParticleEditorColorSubWndTest, RenderOrderAndVisibilityOutsideTheirNamesLoadAsTheFirst)
{
    struct SCase
    {
        int32_t value;
        int32_t renderOrder;
        const char* renderOrderName;
        int32_t visibility;
        const char* visibilityName;
    };
    // The two ranges differ: 0 to 4 for the render order, 0 to 2 for visibility. The value 3
    // separates them, being Mid3 for the one and out of range, so Always, for the other.
    const SCase cases[] = {
        {0, 0, "Back", 0, "Always"},
        {2, 2, "Mid2", 2, "Except Map Overlay"},
        {3, 3, "Mid3", 0, "Always"},
        {4, 4, "Front", 0, "Always"},
        {7, 0, "Back", 0, "Always"},
        {-1, 0, "Back", 0, "Always"},
    };
    CParticleEditorColorSubWnd& tab = Tab();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.value);
        // Both start at 1 so that falling back to 0 can be told from leaving the old value alone.
        tab.SetRenderOrder(1);
        tab.SetVisibility(1);
        tab.SetRenderOrder(test.value);
        tab.SetVisibility(test.value);
        EXPECT_EQ(tab.GetRenderOrder(), test.renderOrder);
        EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_RENDER_ORDER_VALUE), test.renderOrderName);
        EXPECT_EQ(tab.GetVisibility(), test.visibility);
        EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_VISIBILITY_VALUE), test.visibilityName);
    }
}

TEST_F(ParticleEditorColorSubWndTest, TheTechniqueIsTheLastOfItsNameAndAnUnknownOneKeepsAChoiceInTheList)
{
    CParticleEditorColorSubWnd& tab = Tab();
    // Starts from an empty list, so that the indexes expected below count only the names added
    // here.
    tab.ClearTechniques();
    for (const char* name :
         {"ParticleDefault", "ParticleAdditive", "ParticleAdditive", "ParticleAdditiveExclusive"}) {
        tab.AddTechnique(name);
    }
    // The list is default 0, additive 1, additive 2, exclusive 3. Duplicates are kept and the
    // later one wins, hence 2. The whole name is compared, or the exclusive one at 3 would match
    // as well.
    tab.SetTechnique("ParticleAdditive");
    EXPECT_EQ(tab.GetTechniqueChoice(), 2u);
    EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_TECHNIQUE_VALUE), "ParticleAdditive");
    tab.SetTechnique("ParticleAdditiveExclusive");
    // An unknown name leaves the choice at 3, because 3 is still inside the list of four.
    tab.SetTechnique("NoSuchTechnique");
    EXPECT_EQ(tab.GetTechnique(), "ParticleAdditiveExclusive");

    // From the fourth of a long list to a shorter list that lacks the name:
    // the choice comes back into the list instead of naming nothing.
    tab.ClearTechniques();
    for (const char* name : {"BeamDefault", "BeamAdditive"}) {
        tab.AddTechnique(name);
    }
    tab.SetTechnique("ParticleAdditiveExclusive");
    // The old choice 3 lies outside a list of two. It goes to the first entry, not to the nearest
    // one, which would have been BeamAdditive.
    EXPECT_EQ(tab.GetTechnique(), "BeamDefault");
    ASSERT_NE(tab.GetTechniqueSpinner(), nullptr);
    // A spinner's maximum is the last index, so two techniques give 1.
    EXPECT_EQ(tab.GetTechniqueSpinner()->GetMaximum(), 1);
}

TEST_F(ParticleEditorColorSubWndTest, TheStripNumbersLoadAndTypeAsTheEditorNeedsThem)
{
    // Before the controls exist nothing is taken.
    m_Tab->SetTexturesInStrip(5);
    // Uses m_Tab and not Tab(), as the point is that the setters do nothing until Initialize has
    // run; the getters go on answering 1.
    m_Tab->SetAnimatedStripFPS(5);
    EXPECT_EQ(m_Tab->GetTexturesInStrip(), 1);
    EXPECT_EQ(m_Tab->GetAnimatedStripFPS(), 1);

    CParticleEditorColorSubWnd& tab = Tab();
    constexpr uint32_t STRIP = CParticleEditorColorSubWnd::CONTROL_TEXTURES_IN_STRIP;
    constexpr uint32_t FPS = CParticleEditorColorSubWnd::CONTROL_ANIMATED_STRIP_FPS;
    EXPECT_EQ(Entry(STRIP), "1");
    EXPECT_EQ(Entry(FPS), "1");

    // A blueprint's 0 keeps the strip's count shown, but is a frame rate.
    tab.SetTexturesInStrip(4);
    tab.SetTexturesInStrip(0);
    EXPECT_EQ(tab.GetTexturesInStrip(), 4);
    EXPECT_EQ(Entry(STRIP), "4");
    // Unlike the strip count, a loaded 0 is stored here. Typing 0 into the same entry is another
    // matter and gives 1, as the cases below show.
    tab.SetAnimatedStripFPS(0);
    EXPECT_EQ(tab.GetAnimatedStripFPS(), 0);
    EXPECT_EQ(Entry(FPS), "0");

    struct SCase
    {
        const char* typed;
        int32_t stored;
    };
    // The leading number is read and a result of zero becomes 1. So "7 fps" gives 7, while "text"
    // has no number, reads as 0 and is stored as 1. Negative numbers are not raised: -3 stays -3.
    const SCase cases[] = {{"12", 12}, {"0", 1}, {"text", 1}, {"", 1}, {"7 fps", 7}, {"-3", -3}};
    for (uint32_t control : {STRIP, FPS}) {
        for (const SCase& test : cases) {
            SCOPED_TRACE(std::to_string(control) + " '" + test.typed + "'");
            Type(control, test.typed);
            EXPECT_EQ(control == STRIP ? tab.GetTexturesInStrip() : tab.GetAnimatedStripFPS(), test.stored);
            // The entry is rewritten with the number stored, so that "7 fps" shows as "7"
            // afterwards.
            EXPECT_EQ(Entry(control), std::to_string(test.stored));
        }
    }
}

TEST_F(ParticleEditorColorSubWndTest, ASpinnerStepChangesTheChoiceTheGettersAnswer)
{
    CParticleEditorColorSubWnd& tab = Tab();
    // A bare file name is enough to choose an image. This fixes the choice at 0, which makes the
    // step to 1 a real change.
    tab.SetColorFile("a_ring.dds");
    CSpinner* colors = tab.GetColorSpinner();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->GetMaximum(), 1);
    colors->SetValue(1);
    // SetValue is paired with a message sent by hand, whereas Increment below needs none. The tab
    // reads the new value from the spinner, as the message itself carries no data.
    EXPECT_EQ(Send(CSpinner::MSG_CHANGED, CParticleEditorColorSubWnd::CONTROL_COLOR_SPINNER), 1);
    EXPECT_EQ(tab.GetColorChoice(), 1u);
    EXPECT_EQ(tab.GetColorFile(), "Gfx\\Effect\\Colors\\b_glow.png");
    EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_COLOR_VALUE), "b_glow");
    EXPECT_EQ(Picture(CParticleEditorColorSubWnd::CONTROL_COLOR_PICTURE), "Gfx\\Effect\\Colors\\b_glow.png");

    CSpinner* order = tab.GetRenderOrderSpinner();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetMaximum(), 4);
    order->Increment();   // tells the tab itself
    EXPECT_EQ(tab.GetRenderOrder(), 1);
    EXPECT_EQ(Text(CParticleEditorColorSubWnd::CONTROL_RENDER_ORDER_VALUE), "Mid1");

    // A step no spinner sent is not the tab's.
    EXPECT_EQ(Send(CSpinner::MSG_CHANGED, CParticleEditorColorSubWnd::CONTROL_TEXTURES_IN_STRIP), 0);
}

TEST_F(ParticleEditorColorSubWndTest, ACheckBoxPressTurnsItsSwitchAndTheSettersShowTheirValue)
{
    CParticleEditorColorSubWnd& tab = Tab();
    using Getter = int32_t (CParticleEditorColorSubWnd::*)() const;
    // The order must follow the control ids counting up from CONTROL_IS_INDEFINITE, because the
    // loop uses one index for both. A new check box needs its getter at the same place here, or
    // the loop reads past the end.
    const Getter getters[] = {&CParticleEditorColorSubWnd::GetIsIndefinite,
                              &CParticleEditorColorSubWnd::GetEnableDepthBias,
                              &CParticleEditorColorSubWnd::GetAnimatedStrip,
                              &CParticleEditorColorSubWnd::GetAnimatedStripStartRandom,
                              &CParticleEditorColorSubWnd::GetLocalParticles};
    for (uint32_t box = 0; box < CParticleEditorColorSubWnd::CHECK_BOX_COUNT; ++box) {
        SCOPED_TRACE(box);
        const uint32_t control = CParticleEditorColorSubWnd::CONTROL_IS_INDEFINITE + box;
        auto* button = dynamic_cast<PushButton*>(tab.GetControl(control));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->HasHoverImage());
        // Two clicks take the switch from 0 to 1 and back to 0, with the button's look following
        // each time. The boxes end unticked, which the setter checks after the loop build on.
        EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, control), 1);
        EXPECT_EQ((tab.*getters[box])(), 1);
        EXPECT_TRUE(button->IsCheckedOrHighlighted());
        EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, control), 1);
        EXPECT_EQ((tab.*getters[box])(), 0);
        EXPECT_FALSE(button->IsCheckedOrHighlighted());
    }
    tab.SetIsIndefinite(1);
    tab.SetLocalParticles(1);
    EXPECT_EQ(tab.GetIsIndefinite(), 1);
    EXPECT_EQ(tab.GetLocalParticles(), 1);
    EXPECT_TRUE(tab.IsControlChecked(CParticleEditorColorSubWnd::CONTROL_LOCAL_PARTICLES));
    // Checks a box that was not set, to show that the setters above touched their own box alone.
    EXPECT_FALSE(tab.IsControlChecked(CParticleEditorColorSubWnd::CONTROL_ANIMATED_STRIP));
}

TEST_F(ParticleEditorColorSubWndTest, ThePointerAndOtherControlsNoticesAreTakenAndTheRestPassed)
{
    // Called only to create the controls; the messages go through Send.
    Tab();
    for (uint32_t code : {0x8004u, 0x8006u, 0x800Au, 0x8017u, 0x8023u, 0x8056u, 0x8057u, 0x8301u, 0x8405u}) {
        EXPECT_EQ(Send(code, 3), 1) << std::hex << code;
    }
    // A click from a control that is no check box still counts as taken. Spinner and entry
    // messages differ here: from a control of the wrong kind they are passed on with 0.
    EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, CParticleEditorColorSubWnd::CONTROL_COLOR_SPINNER + 1), 1);
    for (uint32_t code : {0x8008u, 0x802Du, 0x8500u}) {
        EXPECT_EQ(Send(code, 3), 0) << std::hex << code;
    }
    EXPECT_EQ(Send(0x802C, CParticleEditorColorSubWnd::CONTROL_COLOR_VALUE), 0);
}

TEST_F(ParticleEditorColorSubWndTest, EveryControlOfTheLayoutIsThereAndTheTitlesHaveTheirTexts)
{
    CParticleEditorColorSubWnd& tab = Tab();
    // The ids run without gaps from 0 to CONTROL_COUNT - 1, so a control added to the layout needs
    // the count raised to be covered.
    for (uint32_t control = 0; control < CParticleEditorColorSubWnd::CONTROL_COUNT; ++control) {
        EXPECT_NE(tab.GetControl(control), nullptr) << control;
    }
    EXPECT_EQ(m_Log.Read().find("the layout has no control"), std::string::npos);
    const auto text = [](const char* key) {
        return std::string(CParticleEditorColorSubWnd::GetTableString("ParticalEditorWnd", key, 0, 0));
    };
    EXPECT_EQ(Text(0), text("ParticleEditor_ColorSubWnd_Setting1"));
    EXPECT_EQ(Text(11), text("ParticleEditor_ColorSubWnd_LocalParticles"));
    // The comparison above would also hold if the table and the control both gave an empty text,
    // so one title is checked to have content.
    EXPECT_NE(Text(11), "");
}

TEST_F(ParticleEditorColorTabInEditorTest, AnAcceptedChangeReachesTheEmitterAndNoChangeRestartsNothing)
{
    CParticleEditorColorSubWnd* tab = m_Editor->GetColorSubWnd();
    ASSERT_NE(tab, nullptr);
    // Nothing in this test calls Initialize; picking the emitter row in the fixture has done it.
    ASSERT_TRUE(tab->IsInitialized());
    ASSERT_NE(Glow(), nullptr);
    ASSERT_EQ(tab->GetColorNames(), (Strings{"BlueGlow", "GreenGlow"}));
    const auto send = [tab](uint32_t code, uint32_t control) {
        return tab->HandleMessage(tab, MakeMWinMessage(code, uint16_t(control)), 0, 0);
    };
    const auto type = [tab, send](uint32_t control, const char* text) {
        tab->SetEntryField(control, text, 0);
        send(0x802C, control);
    };

    struct SCase
    {
        const char* name;
        std::function<void()> edit;
        // Whether the edit must restart the preview. An edit that leaves the value as it was must
        // not.
        bool restarts;
        std::function<bool(const CEmitterBlueprint&)> holds;
    };
    // The cases run in this order and build on each other: the second 3 is no change only because
    // the first was stored, and the second colour step has nowhere to go only because the first
    // reached GreenGlow. The lambdas are merely stored here, so the spinners are not used until
    // the assertions below have passed.
    const SCase cases[] = {
        {"animated strip ticked",
         [&] { send(MWIN_BUTTON_CLICKED, CParticleEditorColorSubWnd::CONTROL_ANIMATED_STRIP); }, true,
         [](const CEmitterBlueprint& glow) { return glow.GetAnimatedStrip() == 1; }},
        {"three textures typed", [&] { type(CParticleEditorColorSubWnd::CONTROL_TEXTURES_IN_STRIP, "3"); }, true,
         [](const CEmitterBlueprint& glow) { return glow.GetTexturesInStrip() == 3; }},
        {"three typed again", [&] { type(CParticleEditorColorSubWnd::CONTROL_TEXTURES_IN_STRIP, "3"); }, false,
         [](const CEmitterBlueprint& glow) { return glow.GetTexturesInStrip() == 3; }},
        {"the next colour", [&] { tab->GetColorSpinner()->Increment(); }, true,
         [](const CEmitterBlueprint& glow) {
             return glow.GetColorInterpTextureName() == "Gfx\\Effect\\Colors\\GreenGlow.png";
         }},
        {"past the last colour", [&] { tab->GetColorSpinner()->Increment(); }, false,
         [](const CEmitterBlueprint& glow) {
             return glow.GetColorInterpTextureName() == "Gfx\\Effect\\Colors\\GreenGlow.png";
         }},
        {"the front render order", [&] {
             // 4 is the last render order, Front. The message follows because it is what makes the
             // tab take the spinner's value.
             tab->GetRenderOrderSpinner()->SetValue(4);
             send(CSpinner::MSG_CHANGED, CParticleEditorColorSubWnd::CONTROL_RENDER_ORDER_SPINNER);
         },
         true, [](const CEmitterBlueprint& glow) { return glow.GetRenderOrder() == 4; }},
    };
    ASSERT_NE(tab->GetColorSpinner(), nullptr);
    ASSERT_NE(tab->GetRenderOrderSpinner(), nullptr);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A restart shows as a change in the renderer's clear count. Only the difference is
        // tested, not how many clears one restart makes.
        const uint32_t restarts = m_Renderer.GetClearCount();
        test.edit();
        EXPECT_EQ(m_Renderer.GetClearCount() != restarts, test.restarts);
        EXPECT_TRUE(test.holds(*Glow()));
    }
}

// A blueprint's colour and shape that are none of the listed images stay
// its own through the tab's next apply (every restart applies the tab).
TEST_F(ParticleEditorColorTabInEditorTest, AnUnlistedColourAndShapeSurviveTheNextRestart)
{
    CParticleEditorColorSubWnd* tab = m_Editor->GetColorSubWnd();
    ASSERT_NE(tab, nullptr);
    ASSERT_FALSE(m_Editor->GetBlueprints().empty());
    auto* glow = dynamic_cast<CEmitterBlueprint*>(m_Editor->GetBlueprints()[0].Get());
    ASSERT_NE(glow, nullptr);
    // Written straight into the blueprint, past the tab, as if the emitter had been loaded with
    // these files. The shape also lies in a folder the tab does not list.
    glow->SetColorInterpTextureName("Gfx\\Effect\\Colors\\Retired.png");
    glow->SetTextureName("Gfx\\Effect\\Old\\Spark.png");
    // Loads the blueprint's values into the tab. Without this step the tab would still hold the
    // earlier colour and shape, and the restart would apply those over the two names just set.
    m_Editor->ShowSelectedEmitter();
    EXPECT_EQ(tab->GetColorNames().back(), "Retired");
    m_Editor->RestartPreview();
    ASSERT_NE(Glow(), nullptr);
    // The full path has to return exactly as it was set. The list shows only "Retired", so a path
    // rebuilt from that name could lose its folder or extension.
    EXPECT_EQ(Glow()->GetColorInterpTextureName(), "Gfx\\Effect\\Colors\\Retired.png");
    EXPECT_EQ(Glow()->GetTextureName(), "Gfx\\Effect\\Old\\Spark.png");

    // Another choice still replaces it.
    ASSERT_NE(tab->GetColorSpinner(), nullptr);
    // Index 0 is BlueGlow. Changing the colour applies the whole tab again, so the shape is
    // checked as well: its unlisted path must survive a change made to another field.
    tab->GetColorSpinner()->SetValue(0);
    tab->HandleMessage(tab, MakeMWinMessage(CSpinner::MSG_CHANGED, CParticleEditorColorSubWnd::CONTROL_COLOR_SPINNER),
                       0, 0);
    EXPECT_EQ(Glow()->GetColorInterpTextureName(), "Gfx\\Effect\\Colors\\BlueGlow.png");
    EXPECT_EQ(Glow()->GetTextureName(), "Gfx\\Effect\\Old\\Spark.png");
}
