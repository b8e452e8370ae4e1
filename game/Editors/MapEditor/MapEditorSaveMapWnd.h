#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageData;

// The save-map dialog (popup kind 30, "SaveMapWnd"): the name the edited
// map is saved under and three switches: overwrite an existing map of that
// name, save without the placed objects (the map file's "SpecialMap") and
// randomise the starting locations ("RandomizeStartLocations"). Save hands
// the name and the two map switches to the editor's view, which writes the
// file at its next timer message. Made hidden by the map editor window
// (its parent) and reached through g_pMapEditorSaveMapWnd.
//
// The overwrite switch keeps its value between openings; the other two
// come from every opening's record.
//
// Threads: main thread.
class CMapEditorSaveMapWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_OVERWRITE_TITLE = 2;
    static constexpr uint32_t CONTROL_OVERWRITE = 3;
    static constexpr uint32_t CONTROL_NO_OBJECTS_TITLE = 4;
    static constexpr uint32_t CONTROL_NO_OBJECTS = 5;
    static constexpr uint32_t CONTROL_RANDOM_START_TITLE = 6;
    static constexpr uint32_t CONTROL_RANDOM_START = 7;
    static constexpr uint32_t CONTROL_NAME_TITLE = 8;
    static constexpr uint32_t CONTROL_NAME = 9;
    static constexpr uint32_t CONTROL_CANCEL = 10;
    static constexpr uint32_t CONTROL_SAVE = 11;

    // Starts loading its layout at once.
    explicit CMapEditorSaveMapWnd(MWin* parent);
    ~CMapEditorSaveMapWnd() override;

    // Once: the controls from the layout, their texts, the switches shown.
    void Initialize() override;
    int PollResources() override;
    // A CMapEditorSaveMapMessageData: its folder, its two map switches and,
    // when not empty, its name into the name field. Anything else changes
    // nothing.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Enter saves as the Save button does; Esc cancels.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // The keys Y and N are letters of a name here: they answer nothing and
    // leave the dialog open.
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;

    // Save: refused (the dialog stays open, 0) while overwrite is off and
    // the file the save would write exists; else the view is asked to save
    // and the dialog hides (1).
    int32_t Save();

    // The folder and the file name (before it is made safe) a save of the
    // map named mapName ("" for "Default") writes, as the view's save makes
    // them: a campaign map saved over the core data under its own name in
    // the data's campaign folder, any other as "Custom-<type>-<name>" in the
    // user's map folder (its tactical folder for a tactical map).
    static void GetSaveTarget(const std::string& mapName, std::string& folder, std::string& fileName);
    // 1 when folder holds the map file that fileName is saved as: the name
    // made safe as the map saver makes it, the stem compared ignoring case,
    // ".xml" exactly. Directories do not count, nor does a folder that does
    // not exist.
    static int32_t MapFileExists(const std::string& folder, const std::string& fileName);

    int32_t GetOverwrite() const { return m_Overwrite; }
    int32_t GetNoObjects() const { return m_NoObjects; }
    int32_t GetRandomStart() const { return m_RandomStart; }
    const std::string& GetFolder() const { return m_Folder; }

private:
    void ShowSwitches();

    int32_t m_Overwrite = 1;
    int32_t m_NoObjects = 0;
    int32_t m_RandomStart = 0;
    std::string m_Folder;
};

// Queues the save-map dialog (popup kind 30) with a record of the four
// values (defaultName null or "" for none). 1 when queued, 0 without a
// popup manager.
int OpenSaveMapDialog(const char* folder, int32_t noObjects, int32_t randomStart, const char* defaultName);

// The map editor's save-map dialog; null while none exists.
extern CMapEditorSaveMapWnd* g_pMapEditorSaveMapWnd;
