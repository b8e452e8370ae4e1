#pragma once

class MWin;
struct SMWinLife;

// A window pointer that outlives the window safely: a task, a popup queue
// or a screen's control table keeps one instead of a bare MWin*, and once
// the window is deleted the handle reads null. Every window has one life
// record, made with it and shared by its handles; the window's deletion
// clears it, the last handle frees it.
//
// Threads: handles are made, copied and read (Get) on the main thread,
// where windows are deleted. Code on another thread (the graphics thread's
// tasks) uses the window only inside a CUse, which holds the window's
// deletion off while it lasts: inside it, touch only MWin's own members,
// without virtual calls (a derived part may already be gone), and take no
// lock the main thread could hold while deleting a window.
class CMWinHandle
{
public:
    CMWinHandle() = default;
    // Null gives an empty handle.
    explicit CMWinHandle(MWin* window);
    CMWinHandle(const CMWinHandle& other);
    CMWinHandle& operator=(const CMWinHandle& other);
    ~CMWinHandle();

    // Main thread: the window, or null when it has been deleted or none was given.
    MWin* Get() const;
    // The handle of another window (or none).
    void Reset(MWin* window = nullptr);
    // True for a handle never given a window (or reset to none); false for
    // one whose window has been deleted since.
    bool IsEmpty() const { return m_Life == nullptr; }
    // Both refer to one window (or are both empty).
    bool operator==(const CMWinHandle& other) const { return m_Life == other.m_Life; }

    class CUse
    {
    public:
        explicit CUse(const CMWinHandle& handle);
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;
        // Null when the window is gone.
        MWin* Get() const { return m_Window; }

    private:
        SMWinLife* m_Life;
        MWin* m_Window;
    };

private:
    SMWinLife* m_Life = nullptr;   // one reference
};

// For MWin alone: its life record (one reference for the window; null when
// it could not be allocated, and the window's handles are then empty), and
// the end of it in the window's destructor, which waits for every CUse.
SMWinLife* BeginMWinLife(MWin* window);
void EndMWinLife(SMWinLife* life);
