// The tile editor's palettes and component grid: the Structure and
// Landscape filters by tag, the effect sequences in case-free order, the
// decal textures by name without folders or hidden files, a palette pick
// that the grid's own click holds back, and grid entries removed by name.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/EffectTriggerDef.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/TileEditor/TileEditorGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorListGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorSimpleListEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "tests/game/Editors/TileEditor/TileEditorPalettesTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace
{
using Titles = std::vector<std::string>;

// The working folder for the life of a scope.
class CScopedWorkingFolder
{
public:
    explicit CScopedWorkingFolder(const std::filesystem::path& folder)
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CScopedWorkingFolder() { std::filesystem::current_path(m_Previous); }

private:
    std::filesystem::path m_Previous;
};

void Touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

} // namespace

class TileEditorWndPalettes : public TileEditorPalettesTest
{
protected:
    // Filter bytes chosen by their buttons and the palette they list.
    struct SFilterCase
    {
        const char* name;
        uint8_t filters[4];
        Titles titles;
    };

    // Each case's filters chosen on the tool's own filter bytes: the bytes
    // then read as chosen and the palette lists the case's titles.
    void ExpectFilterCases(const uint8_t* filters, std::span<const SFilterCase> cases)
    {
        for (const SFilterCase& c : cases) {
            SCOPED_TRACE(c.name);
            ChooseFilters(filters, c.filters);
            for (uint32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(filters[i], c.filters[i]) << "filter " << i;
            }
            EXPECT_EQ(PaletteTitles(), c.titles);
        }
    }

    // Flips the tool's filters that differ from the wanted ones, by their
    // buttons (56..59).
    void ChooseFilters(const uint8_t* current, const uint8_t (&wanted)[4])
    {
        for (uint32_t i = 0; i < 4; ++i) {
            if ((current[i] != 0) != (wanted[i] != 0)) {
                Press(CTileEditorWnd::CONTROL_FILTER_1 + i);
            }
        }
    }
};

TEST_F(TileEditorWndPalettes, StructureFiltersListByKingdomUmbrantAndDungeonTags)
{
    ASSERT_NE(Palette(), nullptr);
    // Filters: Kingdom, Umbrant, Misc, Favorites.
    const SFilterCase cases[] = {
        {"all on", {1, 1, 1, 1}, {"Crate", "Hut", "Vault"}},
        {"kingdom", {1, 0, 0, 0}, {"Crate"}},
        {"umbrant and misc", {0, 1, 1, 0}, {"Hut", "Vault"}},
        {"only favorites", {0, 0, 0, 1}, {}},
        {"all off", {0, 0, 0, 0}, {}},
    };
    Press(CTileEditorWnd::CONTROL_STRUCTURE);
    EXPECT_EQ(m_Editor->GetCurrentTool(), CTileEditorWnd::CONTROL_STRUCTURE);
    ExpectFilterCases(m_Editor->GetStructureFilters(), cases);
}

TEST_F(TileEditorWndPalettes, LandscapeTypeThatIsPlantAndRockShowsUnderEitherNeverUnderOther)
{
    ASSERT_NE(Palette(), nullptr);
    // Filters: Plants, Rocks, Other, Favorites.
    const SFilterCase cases[] = {
        {"plants", {1, 0, 0, 1}, {"Bush", "Mossrock"}},
        {"rocks", {0, 1, 0, 1}, {"Boulder", "Mossrock"}},
        {"other", {0, 0, 1, 1}, {"Stump"}},
        {"plants and rocks: one row each", {1, 1, 0, 0}, {"Boulder", "Bush", "Mossrock"}},
        {"all", {1, 1, 1, 0}, {"Boulder", "Bush", "Mossrock", "Stump"}},
        {"none", {0, 0, 0, 1}, {}},
    };
    Press(CTileEditorWnd::CONTROL_LANDSCAPE);
    ExpectFilterCases(m_Editor->GetLandscapeFilters(), cases);
    // The Landscape filters are the Landscape tool's own: the Structure
    // palette still lists by its own.
    Press(CTileEditorWnd::CONTROL_STRUCTURE);
    EXPECT_EQ(PaletteTitles(), (Titles{"Crate", "Hut", "Vault"}));
}

TEST_F(TileEditorWndPalettes, FiltersChangeOnlyWithStructureOrLandscapeTool)
{
    Press(CTileEditorWnd::CONTROL_TREES);
    const uint8_t structure[4] = {m_Editor->GetStructureFilters()[0], m_Editor->GetStructureFilters()[1],
                                  m_Editor->GetStructureFilters()[2], m_Editor->GetStructureFilters()[3]};
    m_Editor->ToggleFilter(0);
    m_Editor->ToggleFilter(4);
    m_Editor->ToggleFilter(-1);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Editor->GetStructureFilters()[i], structure[i]);
        EXPECT_EQ(m_Editor->GetLandscapeFilters()[i], 1);
    }
    // The pointer empties the palette and puts it away.
    Press(CTileEditorWnd::CONTROL_PEDESTRIANS);
    EXPECT_EQ(PaletteTitles(), (Titles{"Walker"}));
    Press(CTileEditorWnd::CONTROL_POINTER);
    EXPECT_EQ(Palette()->GetEntryCount(), 0u);
    const MWin* panel = m_Editor->GetControl(CTileEditorWnd::CONTROL_LIST_CONTAINER);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsHidden(false));
}

// The registry knows a name in one letter case only ("fire" finds "Fire"),
// so case-free order is shown with names that differ otherwise.
TEST_F(TileEditorWndPalettes, EffectSequencesAreListedWithoutRegardToCase)
{
    ASSERT_NE(Palette(), nullptr);
    const char* const names[] = {"bolt", "Fire", "ash", "Beacon"};
    for (const char* name : names) {
        RegisterSequence(name);
    }
    // The same sequence as "Fire": no second row.
    RegisterSequence("fire");
    Press(CTileEditorWnd::CONTROL_PARTICLE);
    EXPECT_EQ(PaletteTitles(), (Titles{"ash", "Beacon", "bolt", "Fire", "Sparks"}));
    for (uint32_t i = 0; i < Palette()->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CTileEditorSimpleListEntryWnd*>(Palette()->GetEntry(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetKind(), CTileEditorSimpleListEntryWnd::KIND_EFFECT_SEQUENCE);
        EXPECT_EQ(row->GetImage(), "Gfx\\Icons\\Partical_Icon.png");
    }
    for (const char* name : names) {
        UnregisterEffectSequencer(name);
    }
}

TEST_F(TileEditorWndPalettes, DecalsAreSortedByNameWithoutFoldersOrHiddenFiles)
{
    ASSERT_NE(Palette(), nullptr);
    const std::string unique = std::to_string(reinterpret_cast<uintptr_t>(this));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sundermoor_decals_" + unique);
    std::filesystem::remove_all(folder);
    for (const char* file : {"Gfx/Decals/b.png", "Gfx/Decals/A.png", "Gfx/Decals/.hidden.png", "Gfx/Decals/c.dds",
                             "Gfx/Decals/sub/inside.png", "Gfx/Terrain/Decals/a2.png", "Gfx/Terrain/Decals/.x.dds",
                             "Gfx/Decals/notes.txt"}) {
        Touch(folder / file);
    }
    // A folder whose name the mask matches is no decal either.
    std::filesystem::create_directories(folder / "Gfx/Decals/folder.png");
    {
        CScopedWorkingFolder inFolder(folder);
        Press(CTileEditorWnd::CONTROL_DECALS);
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(PaletteTitles(), (Titles{"Gfx/Decals/A.png", "Gfx/Decals/b.png", "Gfx/Decals/c.dds",
                                       "Gfx/Terrain/Decals/a2.png"}));
    for (uint32_t i = 0; i < Palette()->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CTileEditorListGridEntryWnd*>(Palette()->GetEntry(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsDecal(), 1);
        EXPECT_EQ(row->GetImage(), row->GetTitle());
        // Laid out once all are in: the rows show.
        EXPECT_FALSE(row->IsHidden(false));
    }

    // Picking a decal row names it as the design's decal, and leaves the
    // panels' edits (here the offset) alone: a decal starts no placement.
    ASSERT_NE(m_View, nullptr);
    ASSERT_NE(m_View->GetTileDesign(), nullptr);
    m_View->SetEffectOffset(1.0f, 2.0f, 3.0f);
    CCustomListBoxEntry* row = FindPaletteRow("Gfx/Decals/b.png");
    ASSERT_NE(row, nullptr);
    Palette()->SetSelectedEntry(row, false, false);
    NotifyListSelection();
    EXPECT_EQ(m_View->GetTileDesign()->GetDecalName(), "Gfx/Decals/b.png");
    EXPECT_FLOAT_EQ(m_View->GetOffset().y, 2.0f);
}

TEST_F(TileEditorWndPalettes, PickWhileGridEntryClickedStartsNothingAndClearsTheMark)
{
    ASSERT_NE(Palette(), nullptr);
    ASSERT_NE(m_View, nullptr);
    Press(CTileEditorWnd::CONTROL_STRUCTURE);
    CCustomListBoxEntry* crate = FindPaletteRow("Crate");
    ASSERT_NE(crate, nullptr);
    Palette()->SetSelectedEntry(crate, false, false);

    m_Editor->MarkGridEntryClicked();
    ASSERT_EQ(m_Editor->IsGridEntryClicked(), 1);
    NotifyListSelection();
    EXPECT_EQ(m_View->GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(m_Editor->IsGridEntryClicked(), 0);

    // The same notice without the mark is the palette's pick.
    NotifyListSelection();
    EXPECT_EQ(m_View->GetMode(), CTileEditorViewWindow::MODE_PLACING_OBJECT);
}

TEST_F(TileEditorWndPalettes, RemovingByNameTakesTheFirstEntryWhateverItsCase)
{
    ASSERT_NE(Grid(), nullptr);
    std::vector<SmartPtr<CTileDesignObject>> objects;
    for (const char* name : {"Crate0", "CRATE0", "Bush0"}) {
        SmartPtr<CTileDesignObject> object = MakeLoose<CTileDesignObject>();
        object->SetInternalName(name, 1);
        m_Editor->AddObjectEntry(object.Get());
        objects.push_back(object);
    }
    std::vector<SmartPtr<CEffectTriggerDef>> effects;
    for (const char* name : {"fire0", "Fire0"}) {
        SmartPtr<CEffectTriggerDef> effect = MakeLoose<CEffectTriggerDef>();
        effect->SetInternalName(name, 1);
        m_Editor->AddEmitterEntry(effect.Get());
        effects.push_back(effect);
    }
    const auto held = [this]() {
        std::vector<const void*> found;
        for (uint32_t i = 0; i < Grid()->GetEntryCount(); ++i) {
            const auto* entry = dynamic_cast<const CTileEditorGridEntryWnd*>(Grid()->GetEntry(i));
            found.push_back(entry == nullptr          ? nullptr
                            : entry->GetObject() != nullptr ? static_cast<const void*>(entry->GetObject())
                                                            : static_cast<const void*>(entry->GetEffect()));
        }
        return found;
    };
    ASSERT_EQ(held().size(), 5u);

    SmartPtr<CTileDesignObject> probe = MakeLoose<CTileDesignObject>();
    probe->SetInternalName("crate0", 1);
    m_Editor->RemoveObjectEntry(probe.Get());
    EXPECT_EQ(held(), (std::vector<const void*>{objects[1].Get(), objects[2].Get(), effects[0].Get(),
                                                effects[1].Get()}));
    SmartPtr<CEffectTriggerDef> effectProbe = MakeLoose<CEffectTriggerDef>();
    effectProbe->SetInternalName("FIRE0", 1);
    m_Editor->RemoveEmitterEntry(effectProbe.Get());
    EXPECT_EQ(held(), (std::vector<const void*>{objects[1].Get(), objects[2].Get(), effects[1].Get()}));

    // An effect's name never removes an object's entry, nor the reverse.
    SmartPtr<CTileDesignObject> objectProbe = MakeLoose<CTileDesignObject>();
    objectProbe->SetInternalName("Fire0", 1);
    m_Editor->RemoveObjectEntry(objectProbe.Get());
    EXPECT_EQ(held().size(), 3u);

    m_Editor->SelectObjectEntry(objects[2].Get(), false);
    EXPECT_EQ(Grid()->GetSelectedEntry(), Grid()->GetEntry(1));
    m_Editor->ClearComponentGrid();
    EXPECT_EQ(Grid()->GetEntryCount(), 0u);
    // The entries go later, but let go of what they held at once: the
    // design emptied next finds its objects held by nobody else.
    objects[2]->AddRef();
    EXPECT_EQ(objects[2]->Release(), 1);
}

// A click on an entry whose object the view then selects in the grid brings
// no selection notice from the grid: the click must leave no mark that
// would swallow the next pick in the palette.
TEST_F(TileEditorWndPalettes, ClickedObjectEntryKeepsItsSelectionAndTheNextPickWorks)
{
    ASSERT_NE(Grid(), nullptr);
    ASSERT_NE(m_View, nullptr);
    Press(CTileEditorWnd::CONTROL_STRUCTURE);
    CCustomListBoxEntry* crate = FindPaletteRow("Crate");
    ASSERT_NE(crate, nullptr);
    Palette()->SetSelectedEntry(crate, false, false);

    SmartPtr<CTileDesignObject> object = MakeLoose<CTileDesignObject>();
    object->SetInternalName("Crate0", 1);
    m_Editor->AddObjectEntry(object.Get());
    CCustomListBoxEntry* entry = Grid()->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->HandleMessage(entry, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
    EXPECT_EQ(m_View->GetMode(), CTileEditorViewWindow::MODE_OBJECT_SELECTED);
    EXPECT_EQ(m_View->GetHeldObject(), object.Get());
    // The grid's own click handling: it selects (and tells) only a row not
    // selected yet.
    if (!entry->IsSelected()) {
        Grid()->SetSelectedEntry(entry, true, true);
    }
    EXPECT_EQ(m_Editor->IsGridEntryClicked(), 0);
    EXPECT_EQ(Grid()->GetSelectedEntry(), entry);

    NotifyListSelection();
    EXPECT_EQ(m_View->GetMode(), CTileEditorViewWindow::MODE_PLACING_OBJECT);
    EXPECT_EQ(Grid()->GetSelectedEntry(), nullptr);
}

TEST_F(TileEditorWndPalettes, TheWindowsTextsComeFromItsOwnTable)
{
    // The window is named "TileEditWnd"; its texts are "TileEditorWnd"'s.
    EXPECT_STREQ(m_Editor->GetStaticText(CTileEditorWnd::CONTROL_SCREEN_TITLE),
                 classEditFieldWin::GetTableString("TileEditorWnd", "WindowTitle", 0, 0));
    EXPECT_STREQ(m_Editor->GetStaticText(CTileEditorWnd::CONTROL_SCREEN_TITLE), "Tile Editor");
    auto* spinner = dynamic_cast<CSpinner*>(m_Editor->GetControl(CTileEditorWnd::CONTROL_LOD_SPINNER));
    ASSERT_NE(spinner, nullptr);
    spinner->SetSelectedIndex(0);
    EXPECT_STREQ(spinner->GetSelectedText(), "Nearest (7)");
}
