#pragma once

#include "platform/gfx/GfxRecords.h"
#include "platform/os/HResult.h"
#include "engine/Core/KVLinkedList.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CDrawManagerNode;
class CMWinNode;
class CSpriteWrapper;
class CTexturePainter;
class CTextureWrapper;
class CToolTipData;
class MWin;
struct SMWinLife;

// A window's message callback: message is the code in the high 16 bits and
// a window id (or, inside an edit-field window, a control index) in the low
// 16 bits; param and data are pointer-sized because some messages carry
// addresses. Non-zero means handled, which stops routing. The codes and the
// dispatcher are in MWinMessages.h.
using MWinCallback = intptr_t (*)(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

// A rectangle in the parent's coordinates with inclusive bounds: right is
// x + width - 1 and bottom y + height - 1.
struct SMWinLocalRect
{
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
};

// What a font record of a layout gives a window besides its font key.
struct SMWinFontRecord
{
    std::string face;
    int32_t height = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t antialiased = 0;
    int32_t extra[2] = {0, 0};   // two further words of the record, kept with the font
};

// The base of every window of the GUI: screens, dialogs, popups, controls and
// the shell's anchor window. Windows form one tree. The shell makes the
// anchor window ("mwinAnchor") without a parent; every other window is made
// with its parent and joins its children at once, drawn above the earlier
// ones (the first child is drawn first; hit tests and routing visit the
// children from the last to the first).
//
// A window keeps its position and size relative to its parent, its screen
// rectangles, texts, font keys, colours, flag word and message callback, and
// the links to what draws it: a texture painter (its image states) and a
// window node (refreshed from the window while nodeDirty is set).
//
// Coordinates: positions are 16-bit, relative to the parent; the screen
// rectangle adds every ancestor's position (16-bit sums). Screen and hit
// rectangles have exclusive right and bottom.
//
// Process-wide pointer state (see MWinMessages.h): the anchor window, the
// hover window, the focus-lock window, the keyboard-focus window, the
// mouse-capture window and the dragged window. A window that is deleted
// clears every one of them that points at it.
//
// Closing: Close hides the window and hands it to the deferred deletion
// (MWinDeletionList.h); a later pass detaches and deletes it. Deleting a
// window by hand also works: it leaves its parent, the update registry and
// the pending list. Deleting a window that still has children is a mistake
// that is logged; the children are cut loose (parent null), not deleted.
//
// Threads: main thread, except that the child list is guarded by
// m_ChildLock (re-entrant) so a drawing thread may read it; when two are
// taken, the parent's comes first.
class MWin
{
public:
    // ---- Flag bits (GetFlags); 0x10000 and up belong to the control classes ----
    static constexpr uint32_t FLAG_HIDDEN = 0x8;
    static constexpr uint32_t FLAG_FOCUSED = 0x20;
    // Content that changes by itself (a playing movie, the tooltip window).
    static constexpr uint32_t FLAG_SELF_CHANGING = 0x80;
    static constexpr uint32_t FLAG_NO_FOCUS = 0x2000;
    // Never found under the mouse, never gets the mouse message itself.
    static constexpr uint32_t FLAG_MOUSE_TRANSPARENT = 0x4000;
    // Every child counts as mouse-transparent; the children are not searched.
    static constexpr uint32_t FLAG_SUBTREE_TRANSPARENT = 0x8000;
    static constexpr uint32_t FLAG_TEXT_SHADOW = 0x20000000;

    // ---- stateFlags bits ----
    static constexpr uint32_t STATE_FOCUS_LOCK_CHAIN = 0x1;
    static constexpr uint32_t STATE_HIDDEN_SINCE_SHOWN = 0x4;

    // ---- focusFlags bits ----
    static constexpr uint32_t FOCUS_ON_SHOW = 0x1;
    static constexpr uint32_t FOCUS_NAVIGABLE = 0x2;

    // ---- Image states (SetImageState) and the imageStates bits ----
    static constexpr int32_t IMAGE_NORMAL = 1;
    static constexpr int32_t IMAGE_PRESSED = 2;
    static constexpr int32_t IMAGE_MOUSE_OVER = 3;
    static constexpr int32_t IMAGE_DISABLED = 4;
    static constexpr uint32_t HAS_IMAGE_NORMAL = 0x1;
    static constexpr uint32_t HAS_IMAGE_PRESSED = 0x2;
    static constexpr uint32_t HAS_IMAGE_MOUSE_OVER = 0x4;
    static constexpr uint32_t HAS_IMAGE_DISABLED = 0x8;
    static constexpr uint32_t HAS_IMAGE_EXTRA = 0x10;

    // Control type numbers the base knows (the rest: the control factory).
    static constexpr uint32_t TYPE_PLAIN = 0;
    static constexpr uint32_t TYPE_EDIT_FIELD = 1;

    // The default text format: centred both ways, word break, no clipping.
    static constexpr int32_t DEFAULT_TEXT_FORMAT = 0x111;

    // Attaches the window to the parent (under the parent's lock); null makes
    // a top window, the first of which becomes the anchor window.
    explicit MWin(MWin* parent = nullptr);
    virtual ~MWin();
    MWin(const MWin&) = delete;
    MWin& operator=(const MWin&) = delete;

    // ---- Tree ----
    // Stores the pointer only; returns it.
    virtual MWin* SetParent(MWin* parent);
    // Appends the child (once) and becomes its parent when it has none.
    // 0 on success; E_INVALIDARG (logged) for null, this window, one of its
    // ancestors, or a child of another window.
    virtual HRESULT AddChild(MWin* child);
    // Null beyond the end.
    virtual MWin* GetChild(uint32_t index);
    // Replaces the entry; nothing beyond the end. Parents are left as they are.
    virtual void SetChild(uint32_t index, MWin* child);
    // -1 when the window is not a child.
    virtual int32_t IndexOfChild(MWin* child);
    // 0, or E_FAIL when the window is not a child (nothing changes then).
    // The child's parent becomes null.
    virtual HRESULT RemoveChild(MWin* child);
    MWin* GetParent() const { return m_Parent; }
    // Null beyond the end; read under the lock.
    MWin* GetChildAt(uint32_t index) const;
    uint32_t GetChildCount() const;
    // Under the parent's lock: appends the child, sets its parent and owner;
    // bit 0 of flags also brings it to front. E_INVALIDARG as AddChild.
    static HRESULT AttachChildWindow(MWin* parent, MWin* child, uint32_t flags);
    void MoveChildToFront(MWin* child);
    // The window itself when its id matches, else depth first; null when none.
    MWin* FindDescendantById(uint16_t id);
    // The window itself when its name matches, else depth first; windows a
    // control holds outside the tree (a list's rows) count too.
    virtual MWin* FindDescendantByName(const char* name);
    // Every descendant of the type, not searching below a match.
    void CollectDescendantsOfType(uint32_t type, std::vector<MWin*>& found);
    // Deletes every descendant, deepest first, and empties the child list.
    void DeleteAllChildren();

    // ---- Identity ----
    // Null clears it; the painter learns the name too.
    void SetName(const char* name);
    void SetName(const std::string& name) { SetName(name.c_str()); }
    const std::string& GetName() const { return m_Name; }
    void SetId(uint16_t id) { m_Id = id; }
    uint16_t GetId() const { return m_Id; }
    // A process-wide number of the window, taken at construction (the first
    // window 1). Unlike the 16-bit id, which the control counter hands out
    // again after 65535 controls, it names what must stay the window's own,
    // such as the resource-manager buffers its geometry is drawn from.
    uint32_t GetSerial() const { return m_Serial; }
    void SetControlType(uint32_t type) { m_ControlType = type; }
    uint32_t GetControlType() const { return m_ControlType; }
    // Whose callback hears the window's notifications (the parent at
    // construction); null makes it the parent.
    void SetOwner(MWin* owner);
    MWin* GetOwner() const { return m_Owner; }
    MWin* GetHomeOwner() const { return m_HomeOwner; }
    // A name unique in the run: "<name>_<id>_<n>" and a counter part. Built once.
    const std::string& GetUniqueName();
    // The texture the window is drawn into (CRenderMWinTextureTask): one
    // reference kept, the old one released. A texture's name becomes the
    // unique name; null keeps the name, so that the window's next render
    // finds the same cached texture and surfaces. Main thread.
    void SetRenderTexture(CTextureWrapper* texture);
    // With a reference for the caller; null when none.
    CTextureWrapper* GetRenderTexture() const;

    // ---- Lifecycle ----
    virtual void Initialize() { m_Initialized = 1; }
    virtual bool IsInitialized() const { return m_Initialized != 0; }
    static bool IsInitialized(const MWin* window) { return window != nullptr && window->IsInitialized(); }
    // Hides the window, leaves the update registry and queues it for the
    // deferred deletion; nothing for a window already closing.
    virtual void Close();
    bool IsClosing() const { return m_Closing != 0; }
    uint32_t GetCloseAge() const { return m_CloseAge; }

    // ---- Geometry ----
    // Relative to the parent, in pixels; values beyond 16 bits are cut.
    virtual void SetPosition(int32_t x, int32_t y);
    // A zero side takes the other side's value (logged); sides above 32767
    // are cut to it. The first non-zero size becomes the design size.
    virtual void SetSize(uint16_t width, uint16_t height);
    // The size is taken only when both sides are positive; the rectangles are
    // recomputed only with recalc.
    virtual void SetPositionAndSize(int32_t width, int32_t height, int32_t x, int32_t y, bool recalc);
    // SetPosition less the grab offset of the drag.
    virtual void SetPositionRelative(int32_t x, int32_t y);
    int16_t GetX() const { return m_X; }
    int16_t GetY() const { return m_Y; }
    int16_t GetWidth() const { return m_Width; }
    int16_t GetHeight() const { return m_Height; }
    int16_t GetDesignWidth() const { return m_DesignWidth; }
    int16_t GetDesignHeight() const { return m_DesignHeight; }
    // Both must be positive.
    void SetDesignSize(int16_t width, int16_t height);
    const SMWinLocalRect& GetLocalRect() const { return m_LocalRect; }
    // x, y, x + width, y + height in the parent's coordinates.
    platform::RECT GetBounds() const;
    // px, py within [x - margin, x + width + margin] (and the same for y),
    // relative to the parent.
    bool ContainsPoint(int32_t px, int32_t py, int32_t margin) const;
    // Adds (or subtracts) the position of the window and every ancestor.
    void LocalToScreen(int32_t& x, int32_t& y) const;
    void ScreenToLocal(int32_t& x, int32_t& y) const;
    // Screen rectangle from the positions of the window and its ancestors;
    // the hit rectangle takes it too and the draw rectangle is emptied.
    void CalcScreenRect();
    // CalcScreenRect here and below; hands the screen rectangle to the painter.
    virtual void RecalculateRects();
    // The screen rectangle, computed first when empty.
    const platform::RECT& GetLayoutRect();
    const platform::RECT& GetScreenRect() const { return m_ScreenRect; }
    // The hit rectangle, computed first when empty.
    const platform::RECT& GetHitRect();
    // Replaces the hit rectangle (screen coordinates) until the next
    // CalcScreenRect: a control whose hit area differs from its own
    // rectangle (an open drop-down list).
    void SetHitRect(const platform::RECT& rect) { m_HitRect = rect; }
    // Widens the hit rectangle to cover rect as well.
    void UniteHitRect(const platform::RECT& rect);
    // Widens the hit rectangle to cover every child's, children first.
    virtual void ExpandRectToChildren();
    virtual void SetBoundsRecursive(platform::RECT* rect);
    // The draw rectangle, computed by CalcDrawRect first when empty.
    virtual const platform::RECT& GetDrawRect();
    virtual const platform::RECT& CalcDrawRect();
    bool WasResized() const { return m_Resized != 0; }
    bool WasMoved() const { return m_Moved != 0; }

    // ---- Hit testing ----
    // 0 for a closing window; else whether the screen point lies in the hit
    // rectangle (the painter decides by pixel when pixel hit testing is on).
    virtual bool HitTest(int32_t x, int32_t y);
    // The deepest visible window under the screen point, children from the
    // last to the first; null for a closing, hidden or dragged window, a
    // point outside, or a mouse-transparent window without a child there.
    virtual MWin* FindWindowAtPoint(int32_t x, int32_t y);
    virtual void SetPixelHitTest(bool on) { m_PixelHitTest = on ? 1 : 0; }
    bool GetPixelHitTest() const { return m_PixelHitTest != 0; }
    void SetMouseTransparent(bool transparent);
    bool IsMouseTransparent() const { return (m_Flags & FLAG_MOUSE_TRANSPARENT) != 0; }
    // Children first: a mouse-transparent window whose children are all
    // subtree-transparent (or that has none) becomes subtree-transparent.
    void UpdateSubtreeMouseTransparency();

    // ---- Showing, hiding, disabling ----
    // See MWinMessages.h for what these send. Show does nothing for a
    // closing window; Hide nothing for a hidden one.
    virtual void Show();
    // notifyParent also tells the parent's OnVisibilityChanged.
    virtual void Hide(bool notifyParent = false);
    // Hides the window (with hideSelf) and each direct child.
    virtual void HideRecursive(bool hideSelf);
    // True when the window is hidden, or, with checkParents, any ancestor;
    // also true for a closing window.
    bool IsHidden(bool checkParents) const;
    // As above, and true for a null window.
    static bool IsHidden(const MWin* window, bool checkParents);
    // Nothing when already in that state; grey also greys the window.
    virtual void SetDisabled(bool disabled, bool grey);
    virtual void SetDisabledRecursive(bool disabled, bool grey);
    // Image state 4 when the painter has it, else the painter's alpha 102 (255 to undo).
    virtual void SetGreyed(bool greyed);
    virtual void SetGreyedRecursive(bool greyed);
    bool IsDisabled() const { return m_Disabled != 0; }
    bool IsGreyed() const { return m_Greyed != 0; }
    virtual void OnStateChanged() {}
    virtual void OnVisibilityChanged(bool shown) {}
    // A window gets the wheel message itself only while this is non-zero.
    virtual int32_t GetUserValue() const { return m_UserValue; }
    void SetUserValue(int32_t value) { m_UserValue = value; }
    // Hiding a window under the cursor sends a fresh mouse move (on at construction).
    void SetRefreshHoverOnHide(bool on) { m_RefreshHoverOnHide = on ? 1 : 0; }
    // While held, no window's hiding moves the hover: windows hidden only
    // for a picture taken of the screen (and shown again before the
    // player sees a frame) leave the pointer where it is. Main thread.
    class CHoverRefreshHold
    {
    public:
        CHoverRefreshHold() { ++s_HoverRefreshHolds; }
        ~CHoverRefreshHold() { --s_HoverRefreshHolds; }
        CHoverRefreshHold(const CHoverRefreshHold&) = delete;
        CHoverRefreshHold& operator=(const CHoverRefreshHold&) = delete;
    };

    // Set once the window's texture pack is loaded (by the pack task, on the
    // graphics thread); any thread reads it.
    void SetResourcesLoaded(bool loaded) { m_ResourcesLoaded.store(loaded); }
    // What the window's handles share (CMWinHandle); null only when it
    // could not be allocated.
    SMWinLife* GetLifeRecord() const { return m_Life; }
    bool AreResourcesLoaded() const { return m_ResourcesLoaded.load(); }

    // ---- Flags ----
    uint32_t GetFlags() const { return m_Flags; }
    // ORs the bits in.
    void SetFlags(uint32_t bits) { m_Flags |= bits; }
    void ClearFlags(uint32_t bits) { m_Flags &= ~bits; }
    uint32_t GetStateFlags() const { return m_StateFlags; }
    uint32_t GetFocusFlags() const { return m_FocusFlags; }
    void SetFocusFlags(uint32_t flags) { m_FocusFlags = flags; }
    // Focus navigation: how far above the parent the search starts, and the
    // ids to move to by direction (0 left, 1 right, 2 up, 3 down, 4 enter).
    void SetNavigation(int32_t levelsUp, const uint16_t ids[5]);
    // A block of the "EditFields" pool that a picture frame frees itself (borrowed here).
    void SetPoolBlock(void* block) { m_PoolBlock = block; }
    void* GetPoolBlock() const { return m_PoolBlock; }
    // Where an edit-field window forwards characters and key downs.
    void SetKeyTarget(MWin* target) { m_KeyTarget = target; }
    MWin* GetKeyTarget() const { return m_KeyTarget; }

    // ---- Text and fonts ----
    // Null clears it.
    virtual void SetText(const char* text);
    virtual const char* GetText() const { return m_Text.c_str(); }
    virtual uint32_t GetTextLength() const { return uint32_t(m_Text.size()); }
    virtual void SetFullTextString(const std::string& text);
    virtual void SetFullText(const char* text);
    const std::string& GetFullText() const { return m_FullText; }
    // Null is ignored.
    virtual void SetFontName(const char* name);
    virtual void SetSecondaryFontName(const char* name);
    virtual const char* GetFontName() const { return m_FontName.c_str(); }
    virtual const char* GetSecondaryFontName() const { return m_SecondaryFontName.c_str(); }
    void SetFontRecord(const SMWinFontRecord& record, bool dynamicFont);
    const SMWinFontRecord& GetFontRecord() const { return m_FontRecord; }
    const std::string& GetFontFace() const { return m_FontRecord.face; }
    int32_t GetFontHeight() const { return m_FontRecord.height; }
    bool IsFontBold() const { return m_FontRecord.bold != 0; }
    bool IsFontItalic() const { return m_FontRecord.italic != 0; }
    bool IsFontAntialiased() const { return m_FontRecord.antialiased != 0; }
    bool HasDynamicFont() const { return m_DynamicFont != 0; }
    bool IsDynamicFont() const { return HasDynamicFont(); }
    virtual int32_t GetTextFormatFlags() const { return m_TextFormat; }
    void SetTextFormatFlags(int32_t flags);
    virtual void SetTextColor(uint32_t argb);
    uint32_t GetTextColor() const { return m_TextColor; }
    virtual void SetHighlightColor(uint32_t argb) { m_HighlightColor = argb; }
    uint32_t GetHighlightColor() const { return m_HighlightColor; }
    virtual uint32_t GetTextShadowColor() const { return m_TextShadowColor; }
    void SetTextShadowColor(uint32_t argb);
    virtual bool HasTextShadow() const { return (m_Flags & FLAG_TEXT_SHADOW) != 0; }
    void SetTextShadow(bool on);
    virtual int32_t GetTextShadowOffset() const { return m_TextShadowOffset; }
    virtual void SetTextShadowOffset(int32_t offset) { m_TextShadowOffset = offset; }
    virtual void SetTextOffset(int16_t x, int16_t y);
    int16_t GetTextOffsetX() const { return m_TextOffsetX; }
    int16_t GetTextOffsetY() const { return m_TextOffsetY; }
    void SetEmbossed(bool on);
    bool IsEmbossed() const { return m_Embossed != 0; }
    void SetMouseOver(bool over);
    bool IsMouseOver() const { return m_MouseOver != 0; }

    // ---- Tooltip (MWinToolTip.cpp) ----
    // Makes the window's tooltip (kind 0) on first use, then empties it; a
    // non-empty text becomes its text and windowKind its kind, so null or ""
    // leaves an empty tooltip.
    void SetToolTipText(const char* text, int32_t windowKind);
    // The old one released, the new one (or null) referenced.
    void SetToolTipData(CToolTipData* toolTip);
    // With a reference for the caller; null when the window has none.
    CToolTipData* GetToolTipData() const;
    // A tooltip with built content (not IsEmpty).
    bool HasToolTip() const;
    // Null without a tooltip.
    const char* GetToolTipText() const;

    // ---- Colours ----
    // 0xFF000000 | r << 16 | g << 8 | b; to the painter while tint is on; children too.
    virtual void SetTintColorRGB(int32_t r, int32_t g, int32_t b);
    // To the painter with rgbOnly while tint is on; children with rgbOnly 1.
    virtual void SetTintColor(uint32_t argb, bool rgbOnly);
    virtual void EnableTint(bool on) { m_TintEnabled = on ? 1 : 0; }
    bool IsTintEnabled() const { return m_TintEnabled != 0; }
    uint32_t GetTintColor() const { return m_TintColor; }

    // ---- Z-order and dragging (main thread) ----
    // With on: taken out of the parent's children and appended (topmost).
    virtual void BringToFront(bool on);
    // Moves the window under the anchor window, drawn last.
    virtual void PopOutToRoot();
    // Back under the home owner (when it still exists and is not the parent
    // already), which brings it to front; the position saved when the drag
    // began comes back unless keepPosition is set.
    virtual void ReturnToOwner(bool keepPosition);
    // A screen that may be dragged sets it; 0 at construction.
    void SetDraggable(bool draggable) { m_Draggable = draggable; }
    bool IsDraggable() const { return m_Draggable; }
    bool IsDragging() const { return m_Dragging; }
    // 0 and nothing for a window that is not draggable, else 1. start true
    // begins a drag of this window (not for the anchor window): the grab
    // offset is the cursor less the hit rectangle's corner, a focus lock on
    // or below it is released, and it moves under the anchor window. start
    // false ends it when this window is the one dragged, and it returns home
    // (ReturnToOwner with keepPosition).
    int SetDragging(bool start, bool keepPosition);
    // The window being dragged, or null (borrowed).
    static MWin* GetDraggedWindow();

    // ---- Keyboard focus, focus lock, capture (main thread) ----
    // Null returns null and changes nothing; a closing or hidden window, one
    // that has the focus or has FLAG_NO_FOCUS leaves it unchanged (the focus
    // window is returned). Otherwise the holder loses it (0x8031), the window
    // gains it (0x8030, FLAG_FOCUSED, OnStateChanged) and the previous holder
    // is returned.
    static MWin* SetKeyboardFocus(MWin* window);
    // The holder is told 0x8031 and loses FLAG_FOCUSED; none holds it after.
    static void ClearKeyboardFocus();
    // Borrowed; null when no window holds it.
    static MWin* GetKeyboardFocus();
    static MWin* GetKeyboardFocusWindow() { return GetKeyboardFocus(); }
    // Focus to each window of the subtree with FOCUS_ON_SHOW, parents first:
    // the last in depth-first order keeps it.
    static void AutoFocusSubtree(MWin* window);
    // Clears the focus when it lies in the subtree.
    static void ReleaseFocusInSubtree(MWin* window);
    // Direction 0 left, 1 right, 2 up, 3 down, 4 enter: the window with the
    // navigation id, searched from navLevelsUp above the parent, gets the
    // focus when it is navigable and shown; returned, or null.
    static MWin* FocusNavigate(MWin* window, int32_t direction);
    // Refuses a hidden window ("Unable to lock focus for hidden windows.",
    // null); else releases the old lock, marks the chain up to the anchor
    // and returns the previous lock window.
    static MWin* LockFocus(MWin* window);
    // Only for the lock window: clears the lock and the chain marks.
    static void UnlockFocus(MWin* window);
    // The deepest window at or below start that is on the lock chain; null
    // when start is not on it.
    static MWin* FindFocusLockWindow(MWin* start);
    static MWin* GetFocusLockWindow();
    // Returns the previous capture window.
    static MWin* SetMouseCaptureWindow(MWin* window);
    static MWin* GetMouseCaptureWindow();
    // True when one was set.
    static bool ReleaseMouseCapture();
    // The window that last handled a mouse message routed to the window
    // under the mouse (borrowed).
    static MWin* GetHoverWindow();
    static void SetHoverWindow(MWin* window);
    // The window that stands for the whole screen: the one the shell named
    // (SetAnchorWindow), else the first window made without a parent
    // (borrowed).
    static MWin* GetAnchorWindow();
    // The shell names its root window: a window made without a parent
    // before the shell (a program's own helper window) must not take the
    // anchor's part, or the tooltips and hover refreshes go to a window that
    // is never drawn. Null forgets it.
    static void SetAnchorWindow(MWin* window);

    // ---- Messages ----
    // Null removes it.
    void SetMessageCallback(MWinCallback callback) { m_Callback = callback; }
    MWinCallback GetMessageCallback() const { return m_Callback; }
    bool HasMessageCallback() const { return m_Callback != nullptr; }
    bool HasCallback() const { return HasMessageCallback(); }
    // The window's own callback with the message unchanged; 0 without one.
    intptr_t CallMessageCallback(uint32_t message, uintptr_t param, uintptr_t data);

    // ---- Update registry (MWinTimerList.h) ----
    virtual void RegisterForUpdates();
    virtual void UnregisterFromUpdates();
    bool IsRegisteredForUpdates() const { return m_UpdatesRegistered != 0; }

    // ---- Drawing: node, painter, image states, font sprite ----
    // Initialises the window if needed and makes a new node named after it
    // (the old one released); sets nodeDirty.
    virtual void CreateNode();
    // Walks the visible subtree into the frame's draw tree under parentNode:
    // a node is made when missing or dirty and refreshed from the window
    // while dirty; hidden and closing windows only with force.
    virtual void UpdateNodeTree(CDrawManagerNode* parentNode, bool force);
    // UpdateNodeTree's own step, for windows that hang draw nodes of their
    // own below theirs: the node made when missing or dirty, and its pooled
    // draw node added to parentNode with a reference for the caller, who
    // releases it when the subtree is built; null without a parent or node.
    CDrawManagerNode* AttachOwnDrawNode(CDrawManagerNode* parentNode);
    // A dirty node takes the painter's textures (the window stays dirty
    // while they are not ready) and the window's text properties.
    void RefreshDirtyNode();
    // The window is visible and it or a descendant is dirty.
    virtual bool IsNodeTreeDirty() const;
    // The node with a reference for the caller, or null.
    CMWinNode* GetNode() const;
    bool IsNodeDirty() const { return m_NodeDirty != 0; }
    void SetNodeDirty() { m_NodeDirty = 1; }
    // Image state 0 and 1 and the further states always reach the painter;
    // 2, 3 and 4 only when imageStates holds them; nothing without a painter.
    virtual void SetImageState(int32_t state);
    // The state last accepted by SetImageState (1 at construction).
    int32_t GetImageState() const { return m_ImageState; }
    void SetImageStates(uint32_t bits) { m_ImageStates = bits; }
    uint32_t GetImageStates() const { return m_ImageStates; }
    // The window keeps a reference to the painter; null drops it.
    void SetPainter(CTexturePainter* painter);
    // Borrowed; null for a window that draws nothing.
    CTexturePainter* GetPainter() const { return m_Painter; }
    // The painter of the window or of a descendant reports pending work; a
    // window that draws by other means answers for its own draw data too
    // (a picture drawn into a texture waits for it).
    virtual bool HasPendingPainterWork() const;
    void SetPainterDrawMode(int32_t mode);
    // The sprite of the window or of the nearest ancestor that has one (borrowed).
    CSpriteWrapper* GetEffectiveFont() const;
    // Releases the sprite and takes the resource cache's sprite named after
    // the window (its device object made by the cache); nothing without a cache.
    void CreateFontSprite();
    void ReleaseFontSprite();

protected:
    // Sets the hidden flag and the hidden-since-shown bit only: no
    // mouse-leave, focus or parent notice (a tooltip hiding under the cursor).
    void MarkHiddenQuietly()
    {
        m_Flags |= FLAG_HIDDEN;
        m_StateFlags |= STATE_HIDDEN_SINCE_SHOWN;
    }
    // Appends to the text without copying what is there (long logs).
    void AppendToText(const std::string& more)
    {
        m_Text += more;
        m_NodeDirty = 1;
    }
    // For a window that builds its node tree itself: its node is up to date.
    void ClearNodeDirty() { m_NodeDirty = 0; }
    // Any width, below 0 too: a list grid row of negative width takes the
    // grid's flow back to the left on its line (the info card's title band
    // lies behind the row after it). Such a window draws nothing of its own.
    void SetSignedSize(int16_t width, int16_t height);
    // Own callback of a window: code and this window's id.
    intptr_t NotifySelf(uint32_t code, uintptr_t param, uintptr_t data);
    // The node CreateNode makes, without a reference (a dialog's makes its
    // own kind); null when none can be had.
    virtual CMWinNode* MakeNode();
    // UpdateNodeTree's text step while the window is dirty, after the
    // painter's: the text, the effective font sprite, the screen rectangle,
    // the draw properties and the glow. Controls that draw their text
    // otherwise override it.
    virtual void SetNodeTextProperties(CMWinNode* node);

private:
    friend class CMWinTimerList;
    friend class CMWinDeletionList;

    bool IsSelfOrAncestor(const MWin* window) const;
    void SetFocusLockChain(bool on);
    // The painter's part of the operations above; nothing without a painter.
    void PainterSetName();
    void PainterSetRect();
    void PainterSetState(int32_t state);
    void PainterSetAlpha(uint32_t alpha);
    void PainterSetTint(uint32_t argb, bool rgbOnly);
    bool PainterHitTest(int32_t x, int32_t y);
    void ReleaseDrawing();

    MWin* m_Parent = nullptr;            // borrowed; the parent outlives its children
    mutable std::recursive_mutex m_ChildLock;
    std::vector<MWin*> m_Children;       // z-order: the first is drawn first; borrowed
    int m_Initialized = 0;
    int m_Closing = 0;
    uint32_t m_CloseAge = 0;             // deletion passes seen since closing
    std::string m_Name = "MWin";
    std::string m_RenderTextureName;     // GetUniqueName
    CTextureWrapper* m_RenderTexture = nullptr;   // one reference
    uint32_t m_ControlType = TYPE_PLAIN;
    int16_t m_X = 0;
    int16_t m_Y = 0;
    int16_t m_Width = 2;
    int16_t m_Height = 2;
    int16_t m_DesignWidth = 0;
    int16_t m_DesignHeight = 0;
    SMWinLocalRect m_LocalRect = {0, 1, 0, 1};
    uint16_t m_Id = 0;
    uint32_t m_Serial;
    uint32_t m_StateFlags = 0;
    int m_PixelHitTest = 0;
    std::string m_FontName;
    std::string m_SecondaryFontName;
    int m_MouseOver = 0;
    std::string m_Text;
    std::string m_FullText;
    int m_DynamicFont = 0;
    SMWinFontRecord m_FontRecord;
    int m_Embossed = 0;
    CSpriteWrapper* m_FontSprite = nullptr;   // one reference
    platform::RECT m_DrawRect;
    int32_t m_TextShadowOffset = 0;
    uint32_t m_HighlightColor = 0xFFFFC800u;
    uint32_t m_TextColor = 0;
    uint32_t m_TextShadowColor = 0xFF000000u;
    int32_t m_TextFormat = DEFAULT_TEXT_FORMAT;
    int16_t m_TextOffsetX = 0;
    int16_t m_TextOffsetY = 0;
    platform::RECT m_ScreenRect;
    platform::RECT m_HitRect;
    MWin* m_Owner = nullptr;             // borrowed; the parent unless set
    uint32_t m_Flags = 0;
    uint32_t m_FocusFlags = 0;
    MWinCallback m_Callback = nullptr;
    void* m_PoolBlock = nullptr;
    int32_t m_NavLevelsUp = 0;
    uint16_t m_NavIds[5] = {0, 0, 0, 0, 0};
    MWin* m_KeyTarget = nullptr;         // borrowed
    bool m_Dragging = false;
    bool m_Draggable = false;
    int16_t m_DragSavedX = 0;
    int16_t m_DragSavedY = 0;
    int16_t m_DragGrabX = 0;
    int16_t m_DragGrabY = 0;
    MWin* m_HomeOwner = nullptr;         // borrowed; cleared when that window goes
    int m_RefreshHoverOnHide = 1;
    static inline int s_HoverRefreshHolds = 0;
    int m_Disabled = 0;
    int m_Greyed = 0;
    int m_GreyWithDisable = 0;
    int32_t m_UserValue = 0;
    int m_TintEnabled = 0;
    uint32_t m_TintColor = 0xFFFFFFFFu;
    CMWinNode* m_Node = nullptr;         // one reference
    CToolTipData* m_ToolTip = nullptr;   // one reference
    int m_NodeDirty = 1;
    int m_Resized = 0;
    int m_Moved = 0;
    int m_UpdatesRegistered = 0;
    CTexturePainter* m_Painter = nullptr;   // one reference
    uint32_t m_ImageStates = 0;
    int32_t m_ImageState = IMAGE_NORMAL;
    std::atomic<bool> m_ResourcesLoaded{false};
    SMWinLife* m_Life = nullptr;   // one reference; ended first by the destructor
};

// A singly linked list of windows handed to callers (the list owns its
// nodes, not the windows).
class MWinList : public KVLinkedList
{
public:
    explicit MWinList(MWin* window) : m_Window(window) {}
    ~MWinList() override = default;
    MWin* GetWindow() const { return m_Window; }

private:
    MWin* m_Window;   // borrowed
};

// The next value of the process-wide control counter (never 0).
uint16_t NextControlId();
