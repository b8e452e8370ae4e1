#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CLoreBookMessages;
class CLoreBookWnd;

// The lore-book popup (popup kind 53, "LoreBookPopupWnd"): the frame the
// lore book is shown in over the game. Every request that reaches it
// through the popup queue starts a new history; links followed inside the
// book extend it. A left click on the frame itself (outside the book)
// closes it.
//
// Made hidden by the shell's window factory under the root window,
// registered as the kind's window and kept in GetLoreBookPopupWnd (the
// book's one-button rows reach the book through it).
//
// Ownership: the book is made without a parent and becomes the container's
// child once set up (the window tree deletes it); a book never attached is
// deleted by the popup.
//
// Threads: game thread.
class CLoreBookPopupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER_BACK = 0;   // "Lorelbook_Popup_Container_Back"
    static constexpr uint32_t CONTROL_CONTAINER = 1;        // "Lorelbook_Popup_Container"
    static constexpr uint32_t CONTROL_COUNT = 2;
    static constexpr const char* CLASS_NAME = "CLoreBookPopupWnd";
    static constexpr const char* WINDOW_NAME = "LoreBookPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens/LoreBookPopupWnd.zudedo";

    explicit CLoreBookPopupWnd(MWin* parent);
    ~CLoreBookPopupWnd() override;

    // Once: the controls, the popup key map, then the base.
    void Initialize() override;
    // The first time: the book's resources, then the popup's layout.
    void LoadResources() override;
    // 1 once the popup's and the book's resources are in; initialises the
    // popup (and so the book) once its layout is in.
    int PollResources() override;
    int AreResourcesReady() override;
    // A pending first show puts the book's picture back.
    void OnFirstShow() override;
    void SetFirstShowPending(int pending) override;
    void ReleaseResources() override;
    // The request when the data is one (else nothing changes).
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Nothing for null; the book shows the request with a new history.
    virtual void ShowRequest(CLoreBookMessages* request);
    // Forwarded to the book; nothing without one.
    void PerformEntryAction(int32_t action);
    void RefreshPage();
    bool HasPageForObjectKind(int32_t kind) const;
    // The book's ReleaseSubjects (the game shuts down).
    void ReleaseSubjects();

    // Borrowed; null without them.
    CLoreBookWnd* GetBook() const { return m_Book; }

private:
    void BuildControlMap();

    MWin* m_Container = nullptr;
    CLoreBookWnd* m_Book = nullptr;
    // Reads null once the book is gone with the container's children.
    CMWinHandle m_BookLife;
    bool m_BookResourcesStarted = false;
};

// The registered popup, or null.
CLoreBookPopupWnd* GetLoreBookPopupWnd();
