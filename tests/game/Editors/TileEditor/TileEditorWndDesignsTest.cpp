// The tile editor's designs: New, the load dialog's answers, saving under a
// chosen name (into the user's Tiles folder, as a clone edited on), what a
// failed save tells and leaves, the tile size buttons after a load, and the
// editor's own design names.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/TileEditor/TileEditorPalettesTestFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A file that is missing or cannot be read gives an empty string, so a test has to check for that
// before it looks for fields in the text.
std::string ReadDesignsTestFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file below the folder, relative to it, sorted.
std::vector<std::string> ListDesignsTestFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        // Folders are left out, so an empty Tiles folder does not count as something written.
        if (!entry.is_directory()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
    }
    // The order in which a folder is walked is not specified; sorting lets two listings be
    // compared directly.
    std::sort(files.begin(), files.end());
    return files;
}

// The editor over the view with the user's Tiles and Core Tiles folders in
// a scratch folder, which is also the user folder the shadows would go to;
// the presentation records the message boxes.
class TileEditorWndDesignsTest : public TileEditorPalettesTest
{
protected:
    // The environment variable, the two tile folders and the presentation are shared by the whole
    // process. The constructor therefore keeps the old folders and variable before it puts its own
    // in place.
    TileEditorWndDesignsTest()
    {
        const char* previous = std::getenv("SUNDERMOOR_USER_DIR");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        m_PreviousUserDir = previous != nullptr ? previous : "";
        // Tells a variable that was not set from one set to an empty text; the destructor must
        // remove the first and restore the second.
        m_HadUserDir = previous != nullptr;
        ::setenv("SUNDERMOOR_USER_DIR", m_Folder.Path().c_str(), 1);
        m_PreviousUserTiles = CTileDesignManager::GetUserTilesFolder();
        m_PreviousCoreTiles = CTileDesignManager::GetCoreTilesFolder();
        // Only the path is set here. Each test decides whether Tiles is a folder or, for the
        // failing save, a plain file.
        m_Tiles = m_Folder.File("Tiles");
        m_CoreTiles = m_Folder.File("Core Tiles");
        std::filesystem::create_directories(m_CoreTiles);
        CTileDesignManager::SetUserTilesFolder(m_Tiles);
        CTileDesignManager::SetCoreTilesFolder(m_CoreTiles);
        SetGamePresentation(&m_Presentation);
    }

    ~TileEditorWndDesignsTest() override
    {
        // The presentation is a member of this fixture, so it must be withdrawn before it is
        // destroyed.
        SetGamePresentation(nullptr);
        // The registry outlives the fixture. A test that registers a design under another name has
        // to add that name here, or the design stays for the tests that follow.
        for (const char* name : {"Hut", "Shrine"}) {
            // Unloads until the manager finds no more, in case a name was registered more than
            // once.
            while (CTileDesignManager::UnloadTileDesign(name)) {
            }
        }
        CTileDesignManager::SetUserTilesFolder(m_PreviousUserTiles);
        CTileDesignManager::SetCoreTilesFolder(m_PreviousCoreTiles);
        if (m_HadUserDir) {
            ::setenv("SUNDERMOOR_USER_DIR", m_PreviousUserDir.c_str(), 1);
        } else {
            ::unsetenv("SUNDERMOOR_USER_DIR");
        }
    }

    // The load dialog's answer as it reaches the editor.
    void Answer(int32_t action, CCoreRefCount* object, const char* text)
    {
        // Held here for the whole call, so the message lives at least until the editor has dealt
        // with it.
        SmartPtr<CLoadWndReturnMessage> answer(new CLoadWndReturnMessage(action, object, text));
        m_Editor->SetMessageData(answer.Get());
    }

    // A registered design of that name; the registry holds it.
    static CTileDesign* RegisterDesign(const char* name, uint32_t quadrants, int32_t core)
    {
        CTileDesign* design = CTileDesignManager::CreateTileDesign(name, name, 1);
        EXPECT_NE(design, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the null case is checked
        // by hand.
        if (design == nullptr) {
            return nullptr;
        }
        design->SetSubTileFlags(quadrants);
        design->SetCore(core);
        // Gives up the reference that came with the creation. The returned pointer is good only as
        // long as the registry keeps the design, so a test must not use it after an unload or a
        // replacement.
        design->Release();
        return design;
    }

    // Gives an empty name when there is no view or no design, so a comparison fails instead of
    // crashing.
    std::string ShownName() const
    {
        const CTileDesign* design = m_View != nullptr ? m_View->GetTileDesign() : nullptr;
        return design != nullptr ? design->GetInternalName() : "";
    }

    CTestLog m_Log;
    CScratchFolder m_Folder;
    CRecordingPresentation m_Presentation;
    std::string m_Tiles;
    std::string m_CoreTiles;

private:
    std::string m_PreviousUserDir;
    bool m_HadUserDir = false;
    std::string m_PreviousUserTiles;
    std::string m_PreviousCoreTiles;
};
} // namespace

TEST_F(TileEditorWndDesignsTest, SavingANewDesignAsHutWritesItIntoTilesAndEditsAClone)
{
    ASSERT_NE(m_View, nullptr);
    std::filesystem::create_directories(m_Tiles);
    m_Editor->NewDesign();
    ASSERT_EQ(ShownName(), CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    // Kept to show below that saving registers this very object as Hut rather than a copy of it.
    CTileDesign* edited = m_View->GetTileDesign();
    const uint32_t designs = CTileDesignManager::GetTileDesignCount();

    Answer(CLoadWndReturnMessage::ACTION_SAVE, nullptr, "Hut");

    SmartPtr<CTileDesign> hut;
    hut.Attach(FindTileDesign("Hut"));
    ASSERT_TRUE(hut) << m_Log.Read();
    EXPECT_EQ(hut.Get(), edited);
    EXPECT_STREQ(hut->GetInternalName(), "Hut");
    EXPECT_EQ(hut->GetDisplayName(), "Hut");
    EXPECT_EQ(hut->IsCore(), 0);
    EXPECT_EQ(hut->IsClone(), 0);
    EXPECT_EQ(hut->GetLowResShadow(), "Hut_shadow.png");
    EXPECT_EQ(hut->GetHighResShadow(), "Hut_shadow.png");
    // Only Hut is added: the clone that is edited from now on does not count as a registered
    // design.
    EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), designs + 1);

    const std::string xml = ReadDesignsTestFile(m_Tiles + "/Hut.xml");
    ASSERT_FALSE(xml.empty());
    for (const char* field : {"<LowResShadow>Hut_shadow.png</LowResShadow>",
                              "<HighResShadow>Hut_shadow.png</HighResShadow>", "<IsCore>0</IsCore>"}) {
        EXPECT_NE(xml.find(field), std::string::npos) << field << " in " << xml;
    }
    // A design that is not core must leave nothing in the core folder.
    EXPECT_FALSE(std::filesystem::exists(m_CoreTiles + "/Hut.xml"));

    // Editing goes on in a clone of what was saved.
    EXPECT_EQ(ShownName().rfind("Hut ^CLONE^ ", 0), 0u) << ShownName();
    EXPECT_NE(m_View->GetTileDesign(), hut.Get());
    EXPECT_EQ(m_View->GetTileDesign()->IsClone(), 1);
    EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 0u);
}

TEST_F(TileEditorWndDesignsTest, SavingALoadedCoreDesignUnderItsNameGoesToTheUsersFolder)
{
    ASSERT_NE(m_View, nullptr);
    std::filesystem::create_directories(m_Tiles);
    const std::string coreFile = m_CoreTiles + "/Shrine.xml";
    {
        std::ofstream file(coreFile);
        // A small known text, compared at the end to show that the core file was not rewritten.
        file << "<TileDesigns/>";
    }
    CTileDesign* core = RegisterDesign("Shrine", 15, 1);
    ASSERT_NE(core, nullptr);
    // Loading shows a clone, so the save below works on that clone and not on the registered core
    // design.
    Answer(CLoadWndReturnMessage::ACTION_LOAD, core, "Shrine");
    ASSERT_EQ(ShownName().rfind("Shrine ^CLONE^ ", 0), 0u) << ShownName();

    Answer(CLoadWndReturnMessage::ACTION_SAVE, nullptr, "Shrine");

    SmartPtr<CTileDesign> shrine;
    shrine.Attach(FindTileDesign("Shrine"));
    ASSERT_TRUE(shrine) << m_Log.Read();
    // Compared by address only, because the design that was replaced may no longer exist.
    EXPECT_NE(shrine.Get(), core) << "the registered core design was replaced";
    EXPECT_EQ(shrine->IsCore(), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Tiles + "/Shrine.xml"));
    EXPECT_EQ(ReadDesignsTestFile(coreFile), "<TileDesigns/>") << "the core file is never touched";
}

TEST_F(TileEditorWndDesignsTest, AFailedSaveIsToldAndLeavesTheRegistryAsItWas)
{
    ASSERT_NE(m_View, nullptr);
    // Tiles is a file: nothing can be written into it.
    {
        std::ofstream file(m_Tiles);
        file << "not a folder";
    }
    // Registered beforehand, so a save that removed the old Hut before writing the file would be
    // noticed.
    CTileDesign* oldHut = RegisterDesign("Hut", 15, 0);
    ASSERT_NE(oldHut, nullptr);
    m_Editor->NewDesign();
    CTileDesign* edited = m_View->GetTileDesign();
    ASSERT_NE(edited, nullptr);
    const uint32_t designs = CTileDesignManager::GetTileDesignCount();
    // Taken after the plain file Tiles was made, so that file is in both listings and only
    // leftovers of the save would differ.
    const std::vector<std::string> filesBefore = ListDesignsTestFiles(m_Folder.Path());

    EXPECT_EQ(m_Editor->SaveDesignAs("Hut"), 0);

    EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 1u);
    EXPECT_NE(m_Log.Read().find("WARNING: Failed to save out tile design Hut"), std::string::npos);
    EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), designs);
    SmartPtr<CTileDesign> hut;
    hut.Attach(FindTileDesign("Hut"));
    EXPECT_EQ(hut.Get(), oldHut);
    // The view goes on with the design as it was.
    EXPECT_EQ(m_View->GetTileDesign(), edited);
    EXPECT_EQ(ShownName(), CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    // The name and the display name must both read as before, although a successful save changes
    // them to the chosen name.
    EXPECT_EQ(edited->GetDisplayName(), CTileEditorViewWindow::NEW_DESIGN_DISPLAY_NAME);
    EXPECT_EQ(ListDesignsTestFiles(m_Folder.Path()), filesBefore);
}

TEST_F(TileEditorWndDesignsTest, NamesNoFileCanHaveAreToldAndWriteNothing)
{
    ASSERT_NE(m_View, nullptr);
    std::filesystem::create_directories(m_Tiles);
    m_Editor->NewDesign();
    const uint32_t designs = CTileDesignManager::GetTileDesignCount();
    size_t told = 0;
    // A step up to the parent folder, a subfolder, no name at all, a leading space, and a name
    // that already carries the extension.
    for (const char* name : {"../Hut", "a/b", "", " Hut", "Hut.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_Editor->SaveDesignAs(name), 0);
        // Counts up by one for each name, so every refusal must show exactly one message box.
        EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), ++told);
        EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), designs);
        EXPECT_EQ(ShownName(), CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    }
    // Lists the whole scratch folder and not just Tiles, because "../Hut" would have landed one
    // level above it.
    EXPECT_TRUE(ListDesignsTestFiles(m_Folder.Path()).empty());
}

TEST_F(TileEditorWndDesignsTest, NewShowsAnUnregisteredEditableDesignAt2x2)
{
    ASSERT_NE(m_View, nullptr);
    // Selects 1x1 first, so that the 2x2 expected after New is a real change and not just the
    // starting state.
    Press(CTileEditorWnd::CONTROL_TILE_SIZE_1X1);
    Press(CTileEditorWnd::CONTROL_NEW);
    const CTileDesign* shown = m_View->GetTileDesign();
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->GetInternalName(), CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    EXPECT_EQ(shown->GetDisplayName(), CTileEditorViewWindow::NEW_DESIGN_DISPLAY_NAME);
    SmartPtr<CTileDesign> registered;
    registered.Attach(FindTileDesign(CTileEditorViewWindow::EDITABLE_DESIGN_NAME));
    // A design may well be registered under the editable name, but the one shown after New must be
    // another object.
    EXPECT_NE(registered.Get(), shown);
    EXPECT_TRUE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_2X2));
    EXPECT_FALSE(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_1X1));
}

TEST_F(TileEditorWndDesignsTest, TheEditableDesignIsShownItselfAndOthersAsClones)
{
    ASSERT_NE(m_View, nullptr);
    SmartPtr<CTileDesign> editable;
    editable.Attach(FindTileDesign(CTileEditorViewWindow::EDITABLE_DESIGN_NAME));
    ASSERT_TRUE(editable);
    // The registered editable design is shown directly, so edits go into that object; Hut below
    // gets a clone and stays as it is.
    m_Editor->LoadDesignIntoView(editable.Get());
    EXPECT_EQ(m_View->GetTileDesign(), editable.Get());

    CTileDesign* hut = RegisterDesign("Hut", 15, 0);
    m_Editor->LoadDesignIntoView(hut);
    ASSERT_NE(m_View->GetTileDesign(), nullptr);
    EXPECT_NE(m_View->GetTileDesign(), hut);
    EXPECT_EQ(ShownName().rfind("Hut ^CLONE^ ", 0), 0u);

    // An answer whose object is no design, and a delete answer, change
    // nothing.
    const std::string before = ShownName();
    // A plain message object that is not a tile design, sent as a load answer to show that the
    // editor checks the type.
    SmartPtr<CMessageData> other(new CMessageData());
    Answer(CLoadWndReturnMessage::ACTION_LOAD, other.Get(), "Hut");
    Answer(CLoadWndReturnMessage::ACTION_DELETE, hut, "Hut");
    EXPECT_EQ(ShownName(), before);
    SmartPtr<CTileDesign> still;
    still.Attach(FindTileDesign("Hut"));
    // The delete answer must not unload the design either: the registry still returns the same
    // object.
    EXPECT_EQ(still.Get(), hut);
}

TEST_F(TileEditorWndDesignsTest, OneQuadrantSelects1x1AndMoreSelect2x2)
{
    ASSERT_NE(m_View, nullptr);
    struct SCase
    {
        uint32_t quadrants;
        bool oneByOne;
    };
    // The single bits 1, 2, 4 and 8 are one quadrant each. 3 and 6 have two bits set and 15 has
    // four, so it is the number of bits that decides and not the size of the value.
    const SCase cases[] = {{1, true}, {2, true}, {4, true}, {8, true}, {3, false}, {6, false}, {15, false}};
    CTileDesign* hut = RegisterDesign("Hut", 15, 0);
    ASSERT_NE(hut, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE("quadrants " + std::to_string(c.quadrants));
        // Changed on the registered design before each load, so the buttons must follow the flags
        // as they are at that moment.
        hut->SetSubTileFlags(c.quadrants);
        m_Editor->LoadDesignIntoView(hut);
        EXPECT_EQ(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_1X1), c.oneByOne);
        EXPECT_EQ(m_Editor->IsControlChecked(CTileEditorWnd::CONTROL_TILE_SIZE_2X2), !c.oneByOne);
    }
}

// Needs no fixture, since the name check is static and uses neither an editor nor a view.
TEST(TileEditorWndDesignNames, TheEditorsOwnDesignsAreKnownByTheirMarksAsWritten)
{
    struct SCase
    {
        const char* name;
        bool own;
    };
    // The marks count only in lower case. The map editor mark may stand alone, at the end or
    // before a number, and the editable name may be followed by a clone mark. An empty name and a
    // null pointer are not the editor's own.
    const SCase cases[] = {
        {"tb_editable_tiledesign", true},
        {"tb_editable_tiledesign ^CLONE^ _1", true},
        {"Road_mapeditortd", true},
        {"Road_mapeditortd_12", true},
        {"_mapeditortd", true},
        {"TB_EDITABLE_TILEDESIGN", false},
        {"Road_MapEditorTD", false},
        {"Road_MAPEDITORTD_2", false},
        {"Hut", false},
        {"", false},
        {nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(CTileEditorWnd::IsEditorTileDesignName(c.name), c.own);
    }
}
