/*
 * Drives the save-map dialog over a scratch user map folder: a name is typed, Save is clicked, and
 * the checks read the view's map name and the files on disk. An accepted dialog hands the name and
 * switches to the view, and SaveEditedMap then writes the XML, so tests that read the file call it
 * after the click. Open has to come before the clicks, since it queues the request and updates the
 * popup manager until the dialog shows. The overwrite switch keeps its state from one opening to
 * the next, so tests that clear it track or restore it.
 */
#include "game/Editors/MapEditor/MapEditorSaveMapWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/PushButton.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapType.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/MapEditor/MapEditorSaveDialogsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class MapEditorSaveMapWndTest : public MapEditorSaveDialogsFixture
{
protected:
    void SetUp() override
    {
        MapEditorSaveDialogsFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the dialog would be built on a half-made world.
        if (HasFatalFailure()) {
            return;
        }
        m_Dialog = new CMapEditorSaveMapWnd(&m_Root);
        g_pMapEditorSaveMapWnd = m_Dialog;
        std::filesystem::create_directories(m_Scratch.File("user/Maps"));
    }

    // The dialog opened as the editor window opens it, the name typed.
    void Open(int32_t noObjects, int32_t randomStart, const char* typed)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(OpenSaveMapDialog(m_Scratch.File("user/Maps/").c_str(), noObjects, randomStart, nullptr), 1);
        ShowQueued(m_Dialog);
        ASSERT_TRUE(m_Dialog->IsInitialized());
        // Typed last, because an opening fills the field from its request and would replace text
        // set earlier.
        m_Dialog->SetEntryField(CMapEditorSaveMapWnd::CONTROL_NAME, typed, 0);
    }

    // A control that is missing or is no PushButton also gives false, so a box expected clear is
    // expected ticked at another point of the same test.
    bool IsTicked(uint32_t control) const
    {
        const auto* box = dynamic_cast<const PushButton*>(m_Dialog->GetControl(control));
        return box != nullptr && box->IsCheckedOrHighlighted();
    }

    CMapEditorSaveMapWnd* m_Dialog = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(MapEditorSaveMapWndTest, TheGuardWatchesTheFileTheSaveWrites)
{
    // The save writes "Custom-<name>.xml" (no map type without an editor
    // window), its name made safe; only that file keeps a map from being
    // overwritten.
    struct SCase
    {
        const char* name;
        const char* file;        // in the user's map folder
        bool directory;
        const char* typed;
        bool kept;               // the save refused, the dialog open
    };
    // The stem is compared without regard to case, the extension exactly. Typed "Isles" aims at
    // Custom-Isles.xml: custom-isles.xml on disk blocks the save and the view keeps "Before",
    // while Custom-Isles.XML does not block it and the view gets "Isles".
    const SCase cases[] = {
        {"stem of another case", "custom-isles.xml", false, "Isles", true},
        {"same case", "Custom-Isles.xml", false, "Isles", true},
        {"upper-case extension", "Custom-Isles.XML", false, "Isles", false},
        {"a directory of that name", "Custom-Isles.xml", true, "Isles", false},
        {"the bare name is not what is written", "Isles.xml", false, "Isles", false},
        {"separators made safe", "Custom-North_South.xml", false, "North/South", true},
        {"an empty name saves as Default", "Custom-Default.xml", false, "", true},
        {"another map", "Custom-Vale.xml", false, "Isles", false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Emptied for each row, or a file left by the row before could block this one.
        std::filesystem::remove_all(m_Scratch.File("user/Maps"));
        std::filesystem::create_directories(m_Scratch.File("user/Maps"));
        if (test.directory) {
            std::filesystem::create_directories(m_Scratch.File(std::string("user/Maps/") + test.file));
        } else {
            m_Scratch.Write(std::string("user/Maps/") + test.file, "<Map/>");
        }
        // A marker: if the view still has this name after the click, the refused save did not
        // reach it.
        m_View->RequestMapSave("Before");
        Open(0, 0, test.typed);
        // The switch is ticked at this point, so one click clears it; the guard refuses only while
        // it is clear.
        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
        ASSERT_EQ(m_Dialog->GetOverwrite(), 0);

        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_SAVE);
        EXPECT_EQ(m_Dialog->IsHidden(false), !test.kept);
        // The view is given the plain name, "Isles", without the "Custom-" that the file name
        // gets.
        const std::string expected = test.typed[0] != '\0' ? test.typed : "Default";
        EXPECT_EQ(m_View->GetMapName(), test.kept ? std::string("Before") : expected);

        // The switch outlives the opening: tick it back for the next case.
        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
        // A refused save leaves the dialog up. ShowQueued returns at once for a visible dialog, so
        // the next row would run on this row's opening.
        m_Dialog->Hide(true);
    }
}

TEST_F(MapEditorSaveMapWndTest, TheGuardNamesTheMapTypeAsTheSaveDoes)
{
    SmartPtr<CMapType> large;
    // The type has to exist before its index is looked up below; Attach takes over the reference
    // the call hands out.
    large.Attach(FindOrCreateMapType("Large"));
    ASSERT_TRUE(large);
    const int32_t index = CMapEditorWnd::FindMapTypeIndex("Large");
    ASSERT_GE(index, 0);
    // The type part of the file name comes from the editor window, so none may be there before the
    // one made here.
    ASSERT_EQ(g_pMapEditorWnd, nullptr);
    auto* editor = new CMapEditorWnd(nullptr);
    editor->SetNewMapParameters(index, 0, 0, 0);

    std::string folder;
    std::string fileName;
    // The name comes back without an extension: "Custom-", the type "Large", a hyphen and the
    // typed "Isles".
    CMapEditorSaveMapWnd::GetSaveTarget("Isles", folder, fileName);
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(m_Scratch.File("user/Maps")));
    EXPECT_EQ(fileName, "Custom-Large-Isles");

    // The old guard's "Isles.xml" no longer stops a save; the real file does.
    m_Scratch.Write("user/Maps/Isles.xml", "<Map/>");
    Open(0, 0, "Isles");
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
    EXPECT_EQ(m_Dialog->Save(), 1);
    m_Scratch.Write("user/Maps/Custom-Large-Isles.xml", "<Map/>");
    // No click on the switch here: it is still clear from the opening before.
    Open(0, 0, "Isles");
    // Made after the opening, so that the count covers the refused save alone.
    CTestLog log;
    EXPECT_EQ(m_Dialog->Save(), 0);
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    // Ticked again, the same save goes through.
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
    EXPECT_EQ(m_Dialog->Save(), 1);

    // The editor was built with a null parent, so no root deletes it and the test has to.
    editor->DeleteAllChildren();
    delete editor;
}

TEST_F(MapEditorSaveMapWndTest, AFolderThatIsNotThereHoldsNoMap)
{
    EXPECT_EQ(CMapEditorSaveMapWnd::MapFileExists(m_Scratch.File("nowhere"), "Custom-Isles"), 0);
    m_Scratch.Write("user/Maps/Custom-Isles.xml", "<Map/>");
    EXPECT_EQ(CMapEditorSaveMapWnd::MapFileExists(m_Scratch.File("user/Maps"), "Custom-Isles"), 1);
    // "Custom-Isle" is only the beginning of the stored stem; the whole stem must match.
    EXPECT_EQ(CMapEditorSaveMapWnd::MapFileExists(m_Scratch.File("user/Maps"), "Custom-Isle"), 0);
}

TEST_F(MapEditorSaveMapWndTest, TheSwitchesReachTheSavedMapFile)
{
    // The opening's values are shown; a tick changes what the file says.
    Open(0, 1, "Marsh");
    EXPECT_TRUE(IsTicked(CMapEditorSaveMapWnd::CONTROL_OVERWRITE));
    EXPECT_FALSE(IsTicked(CMapEditorSaveMapWnd::CONTROL_NO_OBJECTS));
    EXPECT_TRUE(IsTicked(CMapEditorSaveMapWnd::CONTROL_RANDOM_START));
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_NO_OBJECTS);
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_RANDOM_START);
    EXPECT_TRUE(IsTicked(CMapEditorSaveMapWnd::CONTROL_NO_OBJECTS));
    EXPECT_FALSE(IsTicked(CMapEditorSaveMapWnd::CONTROL_RANDOM_START));

    // The click passes the switches on; the file is written by SaveEditedMap below.
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_SAVE);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    ASSERT_EQ(m_View->SaveEditedMap(), 1);

    // The loader is pointed at the scratch folders, so it reads the file this test has just
    // written.
    SMapFolders folders;
    folders.dataFolder = m_Scratch.Path() + "/Data";
    folders.userFolder = m_Scratch.Path() + "/user";
    SmartPtr<CMapSaver> image;
    image.Attach(LoadMapFileFrom("Custom-Marsh", 0, nullptr, folders));
    ASSERT_TRUE(image);
    // Both values are the opposite of the opening's: no objects went from 0 to 1, random start
    // from 1 to 0. A save that ignored the clicks would fail both checks.
    EXPECT_EQ(image->GetSpecialMap(), 1);
    EXPECT_EQ(image->GetRandomizeStartLocations(), 0);

    // The next opening takes the record's values again.
    Open(0, 0, "");
    EXPECT_FALSE(IsTicked(CMapEditorSaveMapWnd::CONTROL_NO_OBJECTS));
    EXPECT_EQ(std::string(m_Dialog->GetEntryFieldText(CMapEditorSaveMapWnd::CONTROL_NAME)), "");
}

TEST_F(MapEditorSaveMapWndTest, AnEmptyNameSavesAsDefault)
{
    Open(0, 0, "");
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_SAVE);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_View->GetMapName(), "Default");
    ASSERT_EQ(m_View->SaveEditedMap(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_Scratch.File("user/Maps/Custom-Default.xml")));
}

TEST_F(MapEditorSaveMapWndTest, NamesWithSeparatorsWriteNoFileOutsideTheFolder)
{
    // The first round starts with the overwrite switch ticked, and each round ticks it again at
    // its end, so the first save of a name is never held up by the guard.
    for (const char* name : {"../../Escaped", "Sub/Folder", "..\\Back", "C:Drive"}) {
        SCOPED_TRACE(name);
        Open(0, 0, name);
        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_SAVE);
        ASSERT_EQ(m_View->SaveEditedMap(), 1);
        // The path is taken from the view, so the test does not depend on which characters replace
        // the separators.
        const std::filesystem::path written(m_View->GetLastSavedMapPath());
        EXPECT_EQ(written.parent_path(), std::filesystem::path(m_Scratch.File("user/Maps")));
        EXPECT_TRUE(std::filesystem::exists(written));
        // Saved once, the same name is guarded where it was written.
        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
        Open(0, 0, name);
        EXPECT_EQ(m_Dialog->Save(), 0);
        Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_OVERWRITE);
        m_Dialog->Hide(true);
    }
    // The whole scratch tree is searched, since a stray file could lie beside the map folder as
    // well as above it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Scratch.Path())) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(m_Scratch.File("user/Maps")))
                << entry.path();
        }
    }
}

TEST_F(MapEditorSaveMapWndTest, TheKeysYAndNTypeAndEnterSaves)
{
    Open(0, 0, "Nyvale");
    // The handlers behind the Y and N keys are called directly; they must leave the dialog open,
    // or typing "Nyvale" would close it.
    m_Dialog->OnResult3(m_Dialog, 0, 0);
    m_Dialog->OnResult4(m_Dialog, 0, 0);
    EXPECT_FALSE(m_Dialog->IsHidden(false)) << "Y and N are letters of a name";
    // Enter reaches the dialog as a message from the name field and has to end as a click on Save
    // does.
    m_Dialog->HandleMessage(m_Dialog, MakeMWinMessage(EntryField::MSG_ENTER, CMapEditorSaveMapWnd::CONTROL_NAME), 0,
                            0);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_View->GetMapName(), "Nyvale");
}

TEST_F(MapEditorSaveMapWndTest, CancelAndAMissingViewSaveNothing)
{
    m_View->RequestMapSave("Before");
    Open(0, 0, "Isles");
    Click(m_Dialog, CMapEditorSaveMapWnd::CONTROL_CANCEL);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_View->GetMapName(), "Before");

    // Only the global pointer is cleared; m_View still exists, so its map name can be checked
    // afterwards.
    CurrentMapEditorView = nullptr;
    Open(0, 0, "Isles");
    EXPECT_EQ(m_Dialog->Save(), 1) << "without a view Save only closes the dialog";
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_View->GetMapName(), "Before");
}

TEST_F(MapEditorSaveMapWndTest, ADefaultNameFillsTheField)
{
    // Open is not used here because it types a name of its own over the default.
    ASSERT_EQ(OpenSaveMapDialog("", 0, 0, "Campaign One"), 1);
    m_Manager.Update();
    EXPECT_EQ(std::string(m_Dialog->GetEntryFieldText(CMapEditorSaveMapWnd::CONTROL_NAME)), "Campaign One");

    // With no popup manager to queue the request, the call reports 0.
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenSaveMapDialog("", 0, 0, nullptr), 0);
}
