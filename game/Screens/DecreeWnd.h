#pragma once

#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// One row of the decree popup ("DecreeEntry"): a title and picture, a
// "next" title and picture, and a number the popup acts on. Sized to its
// back control.
//
// Threads: main thread.
class CDecreeEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_PICTURE = 2;
    static constexpr uint32_t CONTROL_NEXT_TITLE = 3;
    static constexpr uint32_t CONTROL_NEXT_PICTURE = 4;
    static const char* const LAYOUT_FILE;   // "screens\DecreeEntryWnd.zudedo"

    // The row layout loaded at once; a missing layout leaves an empty row.
    explicit CDecreeEntryWnd(CCustomListBox* list);

    // Stores the six fields and shows the four visible ones; null texts
    // count as empty, an empty picture shows none.
    void SetDecree(const char* key, const char* title, const char* picture, const char* nextTitle,
                   const char* nextPicture, int32_t value);
    const std::string& GetKey() const { return m_Key; }
    const std::string& GetTitle() const { return m_Title; }
    int32_t GetValue() const { return m_Value; }

    // Consumes 0x8004 and 0x800A; everything else goes on unanswered.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    std::string m_Key;
    std::string m_Title;
    std::string m_Picture;
    std::string m_NextTitle;
    std::string m_NextPicture;
    int32_t m_Value = 0;
};

// The decree popup (popup kind 46, "DecreeWnd"): a list with Accept and
// Cancel. Its one filling is a developer's list of unit animations, opened
// from the map's cheat keys (OpenDebugAnimationList, which asks for -CHEAT):
// mode 0 lists the animation names of table "AnimationNames" (0 to 160
// without 49), and Accept makes the first selected unit play the chosen
// one; mode 1 is an empty list. The payload is a CMessageBoxData whose
// style is the mode.
//
// Made without a parent by the shell's window factory, which attaches it
// under the root; registered as the kind's window and kept in the
// program-wide GetDecreeWnd.
//
// Ownership: the list owns its rows; clearing it closes them. The payload
// is not kept.
//
// Threads: main thread.
class CDecreeWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_LIST = 2;
    static constexpr uint32_t CONTROL_DESCRIPTION_TITLE = 3;
    static constexpr uint32_t CONTROL_ACCEPT = 4;
    static constexpr uint32_t CONTROL_CANCEL = 5;
    static constexpr const char* CLASS_NAME = "CDecreeWnd";
    static const char* const LAYOUT_FILE;   // "screens\DecreeWnd.zudedo"

    static constexpr int32_t MODE_ANIMATIONS = 0;
    static constexpr int32_t MODE_EMPTY = 1;
    static constexpr int32_t MODE_NONE = 2;
    // The animation rows: 0 to LAST_ANIMATION without SKIPPED_ANIMATION,
    // the one type no animation may be given.
    static constexpr int32_t LAST_ANIMATION = 160;
    static constexpr int32_t SKIPPED_ANIMATION = 49;

    // Hidden, without a parent; registers as the kind's window and the
    // global.
    CDecreeWnd();
    // Unregisters, and clears the global when it is this window.
    ~CDecreeWnd() override;

    void Initialize() override;
    void Hide(bool notifyParent = false) override;
    void Show() override;
    // The row layout loaded and its texture pack queued once, before the
    // window's own.
    void LoadResources() override;
    // 0 until the row layout's textures are in and the window's own are.
    int PollResources() override;
    // Initialises when needed, empties the list and fills by the record's
    // mode; a record that is not a CMessageBoxData fills nothing.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    // The list emptied before the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Accept: in the animation mode with a row selected, the first
    // selected unit (of any player) plays the row's animation; then the
    // window hides.
    void Accept();

    int32_t GetListMode() const { return m_ListMode; }
    // Borrowed; null before Initialize or with a layout without it.
    CCustomListBox* GetList() const { return m_List; }

private:
    void FillAnimations();

    CCustomListBox* m_List = nullptr;   // control 2
    int32_t m_ListMode = MODE_NONE;
    bool m_RowPackQueued = false;
};

// The registered window, or null.
CDecreeWnd* GetDecreeWnd();
