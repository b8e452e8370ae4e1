// The tile editor's palette rows and grid entries: what a list-grid row
// holds and shows, the simple row's kinds, and a click on an empty grid
// entry.

#include "game/Editors/TileEditor/TileEditorGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorListGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorSimpleListEntryWnd.h"

#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectTriggerDef.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "tests/game/Editors/TileEditor/TileEditorPalettesTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Reads back the picture a row's control really shows, so tests can compare it with the path the
// row reports. The cast gives null both when the control is absent and when it is not a picture
// frame. Either way the placeholder text comes back, which cannot equal "" and so keeps a missing
// control from passing as an empty picture.
std::string PictureOf(const classEditFieldWin& row, uint32_t control)
{
    const auto* frame = dynamic_cast<const classEFFrame*>(row.GetControl(control));
    return frame != nullptr ? frame->GetPictureFile() : "(no picture control)";
}
} // namespace

using TileEditorEntries = TileEditorPalettesTest;

// One row goes through all the steps in turn, so each step starts from the definition the step
// before left behind. Moving a step changes what the later ones prove.
TEST_F(TileEditorEntries, ListGridRowShowsTheThumbOrAnEmptyPicture)
{
    ASSERT_NE(Palette(), nullptr);
    // The test never deletes the row itself. It is handed to the palette here and goes with the
    // palette's entries at the end.
    auto* row = new CTileEditorListGridEntryWnd(Palette());
    Palette()->AddEntry(row, 0, true);
    ASSERT_NE(row->GetControl(CTileEditorListGridEntryWnd::CONTROL_IMAGE), nullptr);

    // A type whose "Thumb" is empty: nothing shows.
    SmartPtr<CPropModelType> bare = MakeLoose<CPropModelType>();
    bare->SetInternalName("Test_Bare", 1);
    bare->SetField("Thumb", "");
    // Stops the test if the type has a thumb after all, since the empty-picture checks below would
    // then mean nothing.
    ASSERT_TRUE(bare->GetThumb().empty());
    EXPECT_EQ(row->SetDefinition(bare.Get()), 1);
    // A real path goes in first, so the empty result below cannot simply be the picture the row
    // started with.
    row->SetImage("Gfx/Thumbs/Other.png");
    row->SetImage("");
    EXPECT_EQ(row->GetImage(), "");
    EXPECT_EQ(PictureOf(*row, CTileEditorListGridEntryWnd::CONTROL_IMAGE), "");
    row->SetTitle("");
    // An empty title falls back to the definition's internal name, and the picture's tooltip
    // carries the same name.
    EXPECT_EQ(row->GetTitle(), "Test_Bare");
    EXPECT_STREQ(row->GetControl(CTileEditorListGridEntryWnd::CONTROL_IMAGE)->GetToolTipText(), "Test_Bare");

    // Test_Stump has one.
    EXPECT_EQ(row->SetDefinition(FindProp("Test_Stump")), 1);
    // With a definition that has a thumb, a null path gives that thumb. The bare type above had
    // none to fall back on, so its picture stayed empty.
    row->SetImage(nullptr);
    EXPECT_EQ(row->GetImage(), "Gfx/Thumbs/Stump.png");

    // Null keeps what is held; a definition of another class leaves none.
    EXPECT_EQ(row->SetDefinition(nullptr), 0);
    EXPECT_EQ(row->PeekDefinition(), FindProp("Test_Stump"));
    SmartPtr<CTileDesignObject> object = MakeLoose<CTileDesignObject>();
    // The answer is 1 although the row ends up holding nothing: 1 does not mean the definition was
    // kept, so PeekDefinition has to be checked as well.
    EXPECT_EQ(row->SetDefinition(object.Get()), 1);
    EXPECT_EQ(row->PeekDefinition(), nullptr);
    EXPECT_EQ(row->SetDefinition(FindSparks()), 1);
    EXPECT_EQ(row->PeekDefinition(), FindSparks());
    // The row lets go of what it holds before the test's own type goes.
    Palette()->RemoveAllEntries();
    // Removing the entries is not enough by itself. The deferred deletion has to run while the
    // local pointers still hold their objects, which they release when the test body ends.
    RunDeferredDeletion(1);
}

TEST_F(TileEditorEntries, SimpleRowTakesOnlyWhatItsKindAllows)
{
    ASSERT_NE(Palette(), nullptr);
    SmartPtr<CTileDesign> design;
    // The name given here is used twice more: as the expected fallback title of the design row,
    // and to unload the design at the end.
    design.Attach(CTileDesignManager::CreateTileDesign("Test_EntryDesign", "Entry Design", 1));
    ASSERT_TRUE(design);
    CDataDefObject* prop = FindProp(BOULDER);
    CDataDefObject* sequence = FindSparks();
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(sequence, nullptr);

    // One attempt to give a definition to a fresh row of a given kind. The answer and what the row
    // holds afterwards are stated separately, because a row could report one and do the other.
    struct SCase
    {
        const char* name;
        int32_t kind;
        CDataDefObject* definition;
        int answer;
        bool keepsDefinition;
    };
    // The kind alone decides. The same prop is refused by the none and effect kinds and taken by
    // both prop kinds, and the none kind refuses even null.
    const SCase cases[] = {
        {"none refuses a prop", CTileEditorSimpleListEntryWnd::KIND_NONE, prop, 0, false},
        {"none refuses an effect", CTileEditorSimpleListEntryWnd::KIND_NONE, sequence, 0, false},
        {"none refuses a design", CTileEditorSimpleListEntryWnd::KIND_NONE, design.Get(), 0, false},
        {"none refuses null", CTileEditorSimpleListEntryWnd::KIND_NONE, nullptr, 0, false},
        {"prop kind takes a prop", CTileEditorSimpleListEntryWnd::KIND_PROP_MODEL, prop, 1, true},
        {"other prop kind takes a prop", CTileEditorSimpleListEntryWnd::KIND_PROP_MODEL_OTHER, prop, 1, true},
        {"prop kind refuses an effect", CTileEditorSimpleListEntryWnd::KIND_PROP_MODEL, sequence, 0, false},
        {"effect kind takes an effect", CTileEditorSimpleListEntryWnd::KIND_EFFECT_SEQUENCE, sequence, 1, true},
        {"effect kind refuses a prop", CTileEditorSimpleListEntryWnd::KIND_EFFECT_SEQUENCE, prop, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case means a refusal must leave null. A reused row could still show
        // the definition an earlier case gave it.
        auto* row = new CTileEditorSimpleListEntryWnd(Palette());
        Palette()->AddEntry(row, 0, false);
        row->SetKind(c.kind);
        EXPECT_EQ(row->SetDefinition(c.definition), c.answer);
        EXPECT_EQ(row->PeekDefinition(), c.keepsDefinition ? c.definition : nullptr);
        // Holds for the design offered to the none kind too: a refused design must not end up in
        // the row's design slot either.
        EXPECT_EQ(row->PeekTileDesign(), nullptr);
    }
    // Ties the two samples to their classes, so the table's outcomes speak for prop types and
    // effect blueprints rather than for whatever the lookups returned.
    EXPECT_EQ(prop->GetTypeID(), CPropModelType::TYPE_ID);
    EXPECT_EQ(sequence->GetTypeID(), CEffectSequencerBlueprint::TYPE_ID);

    // A design row stands for the registered design of the name.
    auto* designRow = new CTileEditorSimpleListEntryWnd(Palette());
    Palette()->AddEntry(designRow, 0, false);
    designRow->SetKind(CTileEditorSimpleListEntryWnd::KIND_TILE_DESIGN);
    EXPECT_EQ(designRow->SetDefinition(design.Get()), 1);
    EXPECT_EQ(designRow->PeekTileDesign(), design.Get());
    designRow->SetImage("");
    // A design row given no image path shows the default icon.
    EXPECT_EQ(designRow->GetImage(), CTileEditorSimpleListEntryWnd::DEFAULT_ICON);
    designRow->SetTitle("");
    // The fallback title is the design's internal name, not its display name "Entry Design".
    EXPECT_STREQ(designRow->GetStaticText(CTileEditorSimpleListEntryWnd::CONTROL_TITLE), "Test_EntryDesign");

    // Rows go before the design leaves the registry.
    Palette()->RemoveAllEntries();
    RunDeferredDeletion(1);
    // The test's own pointer is dropped before the unload, and the unload keeps the name from
    // staying registered for later tests in the same process.
    design.Reset();
    CTileDesignManager::UnloadTileDesign("Test_EntryDesign");
}

TEST_F(TileEditorEntries, ClickOnAGridEntryHoldingNothingOnlyMarksTheClick)
{
    ASSERT_NE(Grid(), nullptr);
    ASSERT_NE(m_View, nullptr);
    auto* entry = new CTileEditorGridEntryWnd(Grid());
    // Owner and view are set before any message is sent, as the checks below look for the click's
    // effects in both.
    entry->SetOwner(m_Editor);
    entry->SetView(m_View);
    Grid()->AddEntry(entry, 0, true);
    // Mode and held object are noted first, so the later checks show that the click changed
    // nothing without assuming what the fixture starts with.
    const int32_t mode = m_View->GetMode();
    CTileDesignObject* held = m_View->GetHeldObject();

    EXPECT_EQ(entry->HandleMessage(entry, MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, 0), 1);
    EXPECT_EQ(entry->HandleMessage(entry, MakeMWinMessage(MWIN_RIGHT_CLICK, 0), 0, 0), 1);
    // Checked before the left click, so the flag found set further down can only come from that
    // click and not from the move or the right click.
    EXPECT_EQ(m_Editor->IsGridEntryClicked(), 0);
    // Answered 0: the grid goes on to select the entry.
    EXPECT_EQ(entry->HandleMessage(entry, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
    EXPECT_EQ(m_Editor->IsGridEntryClicked(), 1);
    EXPECT_EQ(m_View->GetMode(), mode);
    EXPECT_EQ(m_View->GetHeldObject(), held);
    EXPECT_EQ(m_View->GetSelectedEffectEntry(), nullptr);

    // An effect entry shows the effect icon for an empty path.
    SmartPtr<CEffectTriggerDef> effect = MakeLoose<CEffectTriggerDef>();
    entry->SetEffect(effect.Get(), "");
    // Only the file name is searched for, which leaves the folder open. The placeholder for a
    // missing picture control does not contain it, so that case fails as well.
    EXPECT_NE(PictureOf(*entry, CTileEditorGridEntryWnd::CONTROL_PICTURE).find("Partical_Icon.png"),
              std::string::npos);
}
