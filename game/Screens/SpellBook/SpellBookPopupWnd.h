#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CSpellBookWnd;

// The spell-book popup (popup kind 57, "SpellBookPopupWnd"): the frame the
// one spell book is shown in. It owns the book (made by its constructor
// without a parent), puts it into its container control and passes every
// operation that matters on to it: the payload, showing, hiding (which drops
// the book's tactical caster), refreshing, the first-show mark and the
// release of resources. Its layout "LoreBookPopupWnd" is the lore book's
// popup frame as well.
//
// Made hidden by the shell's window factory under the root window,
// registered as the kind's window and kept in the program-wide
// GetSpellBookPopupWnd.
//
// Ownership: the book is a child of the container once set up (the window
// tree deletes it); a book never attached is deleted by the popup.
//
// Threads: game thread.
class CSpellBookPopupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER_BACK = 0;
    static constexpr uint32_t CONTROL_CONTAINER = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;
    // The book's close button, shown in the popup.
    static constexpr uint32_t BOOK_CLOSE_BUTTON = 12;
    static constexpr const char* CLASS_NAME = "CSpellBookPopupWnd";
    static constexpr const char* WINDOW_NAME = "SpellBookPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\LoreBookPopupWnd.zudedo";

    // Hidden, a child of the parent (may be null); makes the book; registers
    // as the kind's window and the global.
    explicit CSpellBookPopupWnd(MWin* parent);
    // Unregisters, clears the global when it is this window; deletes the
    // book when it never got a parent.
    ~CSpellBookPopupWnd() override;

    // Once: SetupControls, the popup key map, then the base.
    void Initialize() override;
    // The book's Hide (always, also when it is hidden already), then the base.
    void Hide(bool notifyParent = false) override;
    // The book's Show, then the base.
    void Show() override;
    // The first time: the popup's own layout and the book's resources are
    // started (the book's rows' layouts with it).
    void LoadResources() override;
    // 1 once the popup's and the book's resources are ready; initialises
    // the popup (and so the book) once its layout is in.
    int PollResources() override;
    // Nothing for a null payload or without a book; else initialises when
    // needed and hands the payload to the book.
    void SetMessageData(CMessageData* data) override;
    // The book's Refresh.
    void Refresh() override;
    // Clears the popup's first-show mark.
    void OnFirstShow() override;
    // Passed to the book, then the base.
    void SetFirstShowPending(int pending) override;
    // The book's ReleaseResources, then the popup's first-show mark is
    // cleared; the popup keeps its own layout and pictures.
    void ReleaseResources() override;

    // The controls from the layout; the container shown and the book put
    // into it at (0, 0), initialised, its close button and itself shown.
    // Without the container only the controls are made.
    void SetupControls();

    // Borrowed; null without them.
    CSpellBookWnd* GetBook() const { return m_Book; }
    MWin* GetContainer() const { return m_Container; }

private:
    MWin* m_Container = nullptr;      // control 1
    CSpellBookWnd* m_Book = nullptr;  // the container's child once set up
    // Reads null once the book is gone with the container's children (the
    // window tree deletes them before the popup's own destructor runs).
    CMWinHandle m_BookLife;
    bool m_BookResourcesStarted = false;
};

// The registered popup, or null.
CSpellBookPopupWnd* GetSpellBookPopupWnd();
