// The install's sample data the tile editor builds on: the prop model types
// behind every palette and filter (with the effect marker), their models and
// thumbnails, the effects of the emitter palette, the decals, the editor's
// icons and default ground, and the layouts with every control name the
// editor's windows bind.

#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// The game finds pictures and models by their file name alone (any of the
// image formats for a picture), wherever they lie below Gfx: so does the
// test, letter case ignored.
class CGfxNames
{
public:
    // Walks the whole tree once and keeps a key for each regular file, so later lookups don't
    // touch the disk. If Gfx is absent the error code is set instead of an exception thrown, the
    // loop doesn't start and the set stays empty; Has then answers false for whatever it is asked
    // and the tests fail on names.
    CGfxNames()
    {
        std::error_code error;
        const std::filesystem::path gfx = std::filesystem::path(GetTestDataDir()) / "Gfx";
        // The increment runs before the condition and writes the same error code, so an error from
        // is_regular_file only skips that entry, while an error from the walk itself ends the
        // loop.
        for (std::filesystem::recursive_directory_iterator walk(gfx, error), end; !error && walk != end;
             walk.increment(error)) {
            if (walk->is_regular_file(error)) {
                m_Keys.insert(Key(walk->path().generic_string()));
            }
        }
    }

    // The name goes through the same Key as the files did, so its folders don't count:
    // "Gfx\\Icons\\Partical_Icon.png" becomes "partical_icon|image" and matches that stem in any
    // folder below Gfx. An empty name becomes "|", which no file can have, so it is reported as
    // absent.
    bool Has(const std::string& name) const { return m_Keys.count(Key(name)) != 0; }

private:
    // The stem and the file's kind: every image format is one kind.
    static std::string Key(std::string path)
    {
        // The names in the data use backslashes, which std::filesystem takes as ordinary
        // characters outside Windows; without this step the stem would still hold the folders
        // there.
        std::replace(path.begin(), path.end(), '\\', '/');
        std::string stem = std::filesystem::path(path).stem().string();
        std::string extension = std::filesystem::path(path).extension().string();
        // Both parts are lowered before the extension is compared, so ".DDS" counts as an image
        // too. The lambda takes an unsigned char because tolower is undefined for negative char
        // values.
        for (std::string* text : {&stem, &extension}) {
            std::transform(text->begin(), text->end(), text->begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
        }
        // "Crate.PNG" and "crate.dds" both give "crate|image", whereas any other extension stays
        // in the key. A picture therefore can't stand in for a model of the same stem.
        const bool image = extension == ".png" || extension == ".dds" || extension == ".tga" || extension == ".jpg";
        return stem + "|" + (image ? std::string("image") : extension);
    }

    // Files in different folders with the same stem and kind fall together into one key: the set
    // tells that a name exists, not where or how often.
    std::set<std::string> m_Keys;
};

// Loads the install's prop types and effects afresh for each test on top of the base fixture. The
// effect sequencers are kept outside the definitions, so this class clears them itself, both
// before loading and at the end.
class TileEditorSampleDataTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the loading below fills the definitions it prepares.
        CDefinitionsTest::SetUp();
        ClearEffectSequencers();
        CDefinitionFolderLoader loader;
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        // Only these two folders are read, so what the tests find comes from the props and effects
        // alone. Both paths build on the prefix above, which already ends in a slash.
        loader.AddGroup({{english + "Core Tiles/Props/"}, {english + "Effects/"}});
        // A check that doesn't stop the set-up: a result other than 0 fails the test, yet the
        // loading is still finished and the test body can show which names are absent.
        EXPECT_EQ(loader.LoadAll(false), 0u);
        FinishLoadingAllDefinitions();
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the sequencers go while the base fixture is still up.
        ClearEffectSequencers();
        CDefinitionsTest::TearDown();
    }

    // The tags given together narrow the search, so {"Landscape", "Plant", "Rock"} asks for types
    // that are plant and rock at once. The returned smart pointers hold the types for as long as
    // the caller keeps the vector.
    static std::vector<SmartPtr<CPropModelType>> Tagged(const std::vector<std::string>& tags)
    {
        return CollectPropModelTypes(tags, nullptr);
    }
};

// The palette tests of the tile editor's Structure and Landscape tools.
bool HasTag(const CPropModelType& type, const char* tag)
{
    return type.FindTag(tag);
}
} // namespace

TEST_F(TileEditorSampleDataTest, EveryPaletteAndFilterHasTypesToShow)
{
    // Structure: one type for each of the Kingdom, Umbrant and Misc filters.
    for (const char* filter : {"Kingdom", "Umbrant", "Dungeon"}) {
        // The filter is looked up together with Structure, so a type that carries only the
        // filter's tag doesn't fill the palette. The loop goes on after a failure and names each
        // empty filter in one run.
        EXPECT_FALSE(Tagged({"Structure", filter}).empty()) << filter;
    }
    // Landscape: plants, rocks, one that is both and one that is neither.
    EXPECT_FALSE(Tagged({"Landscape", "Plant"}).empty());
    EXPECT_FALSE(Tagged({"Landscape", "Rock"}).empty());
    EXPECT_FALSE(Tagged({"Landscape", "Plant", "Rock"}).empty());
    // The result is kept in a variable because begin and end must come from the same vector; two
    // calls of Tagged would give iterators into two different ones.
    const auto landscape = Tagged({"Landscape"});
    EXPECT_TRUE(std::any_of(landscape.begin(), landscape.end(), [](const SmartPtr<CPropModelType>& type) {
        return !HasTag(*type, "Plant") && !HasTag(*type, "Rock");
    }));
    for (const char* palette : {"Pedestrian", "Resource", "Tree"}) {
        EXPECT_FALSE(Tagged({palette}).empty()) << palette;
    }

    // The editor's script places Crate0..2 from the Kingdom filter alone.
    SmartPtr<CPropModelType> crate;
    crate.Attach(FindPropModelType("Crate"));
    // The checks below read through the pointer, so the test has to stop here if the type isn't
    // found.
    ASSERT_TRUE(crate);
    EXPECT_TRUE(HasTag(*crate, "Structure") && HasTag(*crate, "Kingdom"));
    EXPECT_EQ(crate->GetDisplayName(), "Crate");
}

TEST_F(TileEditorSampleDataTest, TheEffectMarkerAndEveryTypesArtAreThere)
{
    // The marker drawn at a design's effects: the first Particle and Tool type.
    SmartPtr<CPropModelType> marker;
    // Attach takes over the reference that the search returns, so the smart pointer gives it back
    // at the end of the test.
    marker.Attach(FindPropModelTypeWithTags({"Particle", "Tool"}));
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->GetModel().empty());

    // Every type a palette shows has its model and its thumbnail (the
    // leaves' model is their leaf texture).
    const CGfxNames gfx;
    // A tag without types would pass this loop unnoticed. The palette test covers the first five
    // tags, and the marker found above shows that Particle has at least one type. A type with
    // several of these tags is simply looked up more than once.
    for (const char* tag : {"Structure", "Landscape", "Pedestrian", "Resource", "Tree", "Particle"}) {
        for (const SmartPtr<CPropModelType>& type : Tagged({tag})) {
            // An empty model or thumbnail name fails here as well, since its key matches no file.
            EXPECT_TRUE(gfx.Has(type->GetModel())) << type->GetInternalName() << ": " << type->GetModel();
            EXPECT_TRUE(gfx.Has(type->GetThumb())) << type->GetInternalName() << ": " << type->GetThumb();
        }
    }
}

TEST_F(TileEditorSampleDataTest, TheEmitterPaletteDecalsIconsAndGroundAreThere)
{
    // The emitter palette's samples; the registry ignores case, so "fire"
    // finds Fire.
    for (const char* name : {"ash", "Fire", "fire"}) {
        SmartPtr<CEffectSequencerBlueprint> effect;
        effect.Attach(FindEffectSequencer(name));
        ASSERT_TRUE(effect) << name;
        // Being registered isn't enough: an effect that loaded without a single frame would have
        // nothing to play.
        EXPECT_GT(effect->GetFrameCount(), 0u) << name;
    }

    size_t decals = 0;
    // Looks only at the folder itself, not below it. This form of the iterator throws if the
    // folder can't be opened, which also fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GetTestDataDir()) / "Gfx/Decals")) {
        // Unlike CGfxNames this comparison minds letter case and counts nothing but png files, so
        // a decal named ".PNG" or ".dds" adds 0.
        decals += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_GE(decals, 2u);

    const CGfxNames gfx;
    // The paths are written in several forms, with and without a leading "\\Game", but only stem
    // and kind are compared: "\\Game\\Gfx\\tile_icon.png" is looked up as "tile_icon|image", and
    // dark_grass may lie there as any of the four image formats.
    for (const char* picture :
         {"Gfx\\Icons\\Partical_Icon.png", "Gfx\\Screens\\TileEditor\\Location_Icon.png",
          "Gfx\\Screens\\TileEditor\\Animation_Icon.png", "Gfx\\Screens\\TileEditor\\Label_Icon.png",
          "\\Game\\Gfx\\tile_icon.png", "Game\\Gfx\\Terrain\\dark_grass.dds"}) {
        EXPECT_TRUE(gfx.Has(picture)) << picture;
    }
}

// Needs no definitions, so it uses no fixture and sets up the shell, the layout index and the
// cache itself. The order is shell, log, scan, load, checks, then clearing.
TEST(TileEditorSampleLayouts, EveryLayoutHoldsTheControlsItsWindowBinds)
{
    struct SLayout
    {
        const char* name;
        std::vector<const char*> controls;
    };
    // The names are compared letter for letter, so spellings such as "Tile_Edit_LOD_Overide_Title"
    // and "Title_Edit_Grid_Entry" have to stay as the layouts have them.
    const SLayout layouts[] = {
        {"TileEditWnd",
         {"Tile_Edit_Screen_Back", "Tile_Edit_MainMap", "Tile_Edit_Screen_Title", "Tile_Edit_Loading_Title",
          "Tile_Edit_New_Button", "Tile_Edit_New_Button_Title", "Tile_Edit_Load_Button",
          "Tile_Edit_Load_Button_Title", "Tile_Edit_Save_Map_Button", "Tile_Edit_Save_Map_Title",
          "Tile_Edit_Options_Button", "Tile_Edit_Options_Title", "Tile_Edit_Close_Button",
          "Tile_Edit_Pointer_Button", "Tile_Edit_Structure_Button", "Tile_Edit_Landscape_Button",
          "Tile_Edit_Particle_Button", "Tile_Edit_Pedestrians_Button", "Tile_Edit_Placeholders_Button",
          "Tile_Edit_Trees_Button", "Tile_Edit_Decal_Button", "Tile_Edit_Attributes_Back",
          "Tile_Edit_Attributes_Rollout_Back", "Tile_Edit_Attributes_Title", "Tile_Edit_Tile_Size_Button_1",
          "Tile_Edit_Tile_Size_Button_Title_1", "Tile_Edit_Tile_Size_Button_3",
          "Tile_Edit_Tile_Size_Button_Title_3", "Tile_Edit_Colors_Title", "Tile_Edit_Color_Primary_Title",
          "Tile_Edit_Color_Primary_Button_Swatch", "Tile_Edit_Color_Secondary_Title",
          "Tile_Edit_Color_Secondary_Button", "Tile_Edit_Color_Roof_Title", "Tile_Edit_Color_Roof_Button",
          "Tile_Edit_Attributes_Back_Rollup_Button", "Tile_Edit_Attributes_Rollout_Button",
          "Tile_Edit_Tools_Container", "Tile_Edit_Tools_Sheet", "Tile_Edit_Tools_Rollout_Back",
          "Tile_Edit_Tools_Title", "Tile_Edit_Tools_Value", "Tile_Edit_Tools_Favorite_Button",
          "Tile_Edit_Tools_Refresh_Button", "Tile_Edit_Tools_Clear_Button", "Tile_Edit_Tools_Button_1",
          "Tile_Edit_Tools_Button_Image_1", "Tile_Edit_Tools_Button_2", "Tile_Edit_Tools_Button_Image_2",
          "Tile_Edit_Tools_Button_3", "Tile_Edit_Tools_Button_Image_3", "Tile_Edit_Tools_Container_Rollup_Button",
          "Tile_Edit_Tools_Rollout_Back_Button", "Tile_Edit_List_Container", "Tile_Edit_List_Title",
          "Tile_Edit_List_Back", "Tile_Edit_Filter_Button_1", "Tile_Edit_Filter_Button_2",
          "Tile_Edit_Filter_Button_3", "Tile_Edit_Filter_Button_4", "Tile_Edit_Component_Grid_Back",
          "Tile_Edit_Component_Grid", "Tile_Edit_Component_Grid_Back_Button",
          "Tile_Edit_Component_Grid_Next_Button", "Tile_Edit_LOD_Spinner_Title", "Tile_Edit_LOD_Spinner",
          "Tile_Edit_LOD_Zoom_Title", "Tile_Edit_LOD_Zoom_Checkbox", "Tile_Edit_LOD_Overide_Title",
          "Tile_Edit_LOD_Overide_Checkbox", "Tile_Edit_Debug_Tile", "Tile_Edit_Thumbnail_Guide"}},
        {"TileEditSimpleEntryWnd",
         {"TileBuilder_Simple_Entry_Back", "TileBuilder_Simple_Entry_Image", "TileBuilder_Simple_Entry_Title"}},
        {"TileEditListGridEntryWnd", {"TileBuilder_Grid_Entry_Back", "TileBuilder_Grid_Entry_Image"}},
        {"TileEditGridEntryWnd", {"Title_Edit_Grid_Entry", "Title_Edit_Grid_Entry_Picture"}},
        {"TileEditTransformSubWnd",
         {"Tile_Edit_Transform_Sheet", "Tile_Edit_Transform_Scale_Title", "Tile_Edit_Transform_Scale_Slider",
          "Tile_Edit_Transform_ShiftX_Title", "Tile_Edit_Transform_ShiftX_Slider",
          "Tile_Edit_Transform_ShiftY_Title", "Tile_Edit_Transform_ShiftY_Slider",
          "Tile_Edit_Transform_ShiftZ_Title", "Tile_Edit_Transform_ShiftZ_Slider",
          "Tile_Edit_Transform_RotateX_Title_1", "Tile_Edit_Transform_RotateX_Dial",
          "Tile_Edit_Transform_RotateY_Title_1", "Tile_Edit_Transform_RotateY_Dial",
          "Tile_Edit_Transform_RotateZ_Title_1", "Tile_Edit_Transform_RotateZ_Dial"}},
        {"TileEditAnimationSubWnd",
         {"Tile_Edit_Animation_Sheet", "Tile_Edit_Animation_X_Title", "Tile_Edit_Animation_X_Slider",
          "Tile_Edit_Animation_Y_Title", "Tile_Edit_Animation_Y_Slider", "Tile_Edit_Animation_Z_Title",
          "Tile_Edit_Animation_Z_Slider"}},
        {"TileEditEmitterSubWnd",
         {"Tile_Edit_Emitter_Sheet", "Tile_Edit_Emitter_Scale_Title", "Tile_Edit_Emitter_Scale_Slider",
          "Tile_Edit_Emitter_ShiftX_Title", "Tile_Edit_Emitter_ShiftX_Slider", "Tile_Edit_Emitter_ShiftY_Title",
          "Tile_Edit_Emitter_ShiftY_Slider", "Tile_Edit_Emitter_ShiftZ_Title", "Tile_Edit_Emitter_ShiftZ_Slider",
          "Tile_Edit_Emitter_Edit_Button_Title", "Tile_Edit_Emitter_Edit_Button",
          "Tile_Edit_Emitter_New_Button_Title", "Tile_Edit_Emitter_New_Button"}},
        {"TileEditMiscSubWnd",
         {"Tile_Edit_Misc_Sheet", "Tile_Edit_Misc_Zoom_Title", "Tile_Edit_Misc_Zoom_Slider",
          "Tile_Edit_Misc_Height_Title", "Tile_Edit_Misc_Height_Spinner"}},
        {"TileEditOptionsWnd",
         {"Tile_Edit_Options_Back", "Tile_Edit_Options_Screen_Title", "Tile_Edit_Options_List_Title",
          "Tile_Edit_Options_List_Checkbox", "Tile_Edit_Snap_Title", "Tile_Edit_Snap_Spinner",
          "Tile_Edit_Environment_Title", "Tile_Edit_Environment_Spinner", "Tile_Edit_Option_Apply_Button"}},
    };
    // The control types the windows take their controls as.
    const std::pair<const char*, int32_t> types[] = {
        {"Tile_Edit_MainMap", LAYOUT_TYPE_UNKNOWN},   // the user type "TileEditorViewWindow"
        {"Tile_Edit_List_Back", LAYOUT_TYPE_CUSTOM_LIST_BOX},
        {"Tile_Edit_Component_Grid", LAYOUT_TYPE_LIST_GRID},
        {"Tile_Edit_LOD_Spinner", LAYOUT_TYPE_SPINNER},
        {"Tile_Edit_LOD_Zoom_Checkbox", LAYOUT_TYPE_BUTTON},
        {"Tile_Edit_Color_Roof_Button", LAYOUT_TYPE_BUTTON},
        {"Tile_Edit_Transform_Scale_Slider", LAYOUT_TYPE_SLIDER},
        {"Tile_Edit_Transform_RotateY_Dial", LAYOUT_TYPE_DIAL},
        {"Tile_Edit_Misc_Zoom_Slider", LAYOUT_TYPE_SPINNER},
        {"Tile_Edit_Environment_Spinner", LAYOUT_TYPE_SPINNER},
        {"Tile_Edit_Options_List_Checkbox", LAYOUT_TYPE_BUTTON},
    };

    CEmptyGameShell shell;   // a 1024 x 768 screen
    SetBasicGameShell(&shell);
    // Made before the scan, so that the check for "ERROR" near the end covers indexing as well as
    // loading.
    CTestLog log;
    // Layouts are asked for by name alone below, which needs the folder to be indexed first.
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    // Points into the vectors that the layout cache owns, so the entries may be used only until
    // ClearLayoutCache.
    std::map<std::string, const SLayoutRecord*> records;
    for (const SLayout& layout : layouts) {
        const std::vector<SLayoutRecord>* loaded = LoadCachedLayout(layout.name);
        ASSERT_NE(loaded, nullptr) << layout.name;
        std::set<std::string> names;
        for (const SLayoutRecord& record : *loaded) {
            names.insert(record.name);
            // A name that occurs in more than one layout keeps the record of the last one loaded,
            // whereas the names set starts empty for each layout.
            records[record.name] = &record;
        }
        for (const char* control : layout.controls) {
            EXPECT_EQ(names.count(control), 1u) << layout.name << " lacks " << control;
        }
    }
    for (const auto& [name, type] : types) {
        // Stops before at() would throw for a name that none of the layouts has.
        ASSERT_EQ(records.count(name), 1u) << name;
        EXPECT_EQ(records.at(name)->controlType, type) << name;
    }
    EXPECT_EQ(records.at("Tile_Edit_MainMap")->tag, "TileEditorViewWindow");
    // The view fills the screen between the panels, and nothing drawn in
    // the window pass covers it: the screen's back has no picture.
    EXPECT_EQ(records.at("Tile_Edit_MainMap")->width, 1024 - 352);
    EXPECT_EQ(records.at("Tile_Edit_MainMap")->height, 768 - 144);
    std::string image;
    EXPECT_EQ(records.at("Tile_Edit_Screen_Back")->GetStateImage(LAYOUT_STATE_NORMAL, image), "");
    EXPECT_EQ(log.Read().find("ERROR"), std::string::npos) << log.Read();
    // Comes after the last use of the records, whose pointers end with the cache.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    // The shell is a local object, so the global pointer to it must be reset before the test
    // returns.
    SetBasicGameShell(nullptr);
}
