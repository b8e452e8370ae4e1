/*
 * Takes a frame popup and its book window through set-up, loading and destruction; the parent link
 * made during set-up later decides whether the frame still has to delete the book.
 */
#include "game/Screens/BookFramePopup.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinHandle.h"

MWin* SetUpBookFrame(classEditFieldWin& frame, const char* className, const char* const* controlNames,
                     uint32_t controlCount, uint32_t containerControl, classEditFieldWin* book)
{
    // The array position becomes the control's number, so containerControl is an index into
    // controlNames as well.
    for (uint32_t index = 0; index < controlCount; ++index) {
        frame.SetControlName(controlNames[index], index);
    }
    if (!frame.HasLayout()) {
        LoadCachedLayout(frame.GetLayoutPath().c_str(), &frame);
    }
    frame.SetControlsReady(true);
    frame.CreateControlsFromLayout();
    frame.WarnMissingControls(className, controlNames, controlCount);
    MWin* container = frame.GetControl(containerControl);
    if (container == nullptr) {
        return nullptr;
    }
    container->Show();
    if (book == nullptr) {
        return container;
    }
    // A repeated set-up finds the book already in place and does not attach it twice.
    if (book->GetParent() != container) {
        MWin::AttachChildWindow(container, book, 0);
    }
    book->SetPosition(0, 0);
    book->Initialize();
    return container;
}

void StartBookFrameResources(classEditFieldWin* book, bool& started)
{
    if (!started && book != nullptr) {
        started = true;
        book->LoadResources();
    }
}

int PollBookFrameResources(classEditFieldWin& frame, classEditFieldWin* book)
{
    if (!frame.IsInitialized() && frame.HasLayout()) {
        frame.Initialize();
    }
    if (book != nullptr && book->PollResources() == 0) {
        return 0;
    }
    // The qualified call runs the base version; a virtual one would re-enter a frame whose
    // override calls this function.
    return frame.classEditFieldWin::PollResources();
}

void DeleteUnattachedBook(classEditFieldWin* book, const CMWinHandle& bookLife)
{
    // The handle is tested first because the book may already be gone with the window tree, and
    // its raw pointer must not be read then.
    if (bookLife.Get() != nullptr && book->GetParent() == nullptr) {
        book->DeleteAllChildren();
        delete book;
    }
}
