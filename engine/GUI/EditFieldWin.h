#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/KeyMapManager.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMessageData;
class CTextureWrapper;
class CToolTipData;
class MemManager;
struct SLayoutRecord;

// The window every screen, dialog, popup and nested panel derives from. It
// is built from a layout: one control per layout record, made through the
// control factory, kept in a table by the control index the screen gave each
// control name. The controls' messages carry their ids; the window turns the
// id into the index before its HandleMessage sees the message, so a screen
// never holds a pointer to a control. It also loads its layout's texture
// pack, registers its key map while shown (Escape and Enter; popups also Y
// and N) and runs OnFirstShow on its first show.
//
// A screen's constructor, in this order: fill the control names (SetControlName),
// SetLayoutFile, LoadCachedLayout into the window, SetControlsReady, then
// CreateControlsFromLayout.
//
// Ownership: the window owns its message data (one reference) and, when it
// copied them, its layout records; otherwise it borrows the layout cache's
// records, which outlive every window. Controls are children: the tree
// deletes them.
//
// Threads: main thread.
class classEditFieldWin : public MWin
{
public:
    static constexpr uint32_t CONTROL_TYPE = MWin::TYPE_EDIT_FIELD;

    // Hidden, at 0, 0 with the shell's screen size, with the next control id.
    explicit classEditFieldWin(MWin* parent);
    ~classEditFieldWin() override;

    // Marks a popup (on) or a plain dialog; a built-in key map follows.
    void BringToFront(bool on) override;
    // Leaves the key map first.
    void Hide(bool notifyParent = false) override;
    // Only a hidden window with a layout and its controls made: shows,
    // registers the key map, runs OnFirstShow the first time, then Refresh.
    void Show() override;

    // Loads the layout and queues its texture pack once; then RequestResources.
    virtual void LoadResources();
    // 1 once the resources are ready; 0 without controls or layout.
    virtual int PollResources();
    virtual int AreResourcesReady();
    virtual void RequestResources();
    // Screens take the data they were opened with here (StoreMessageData).
    virtual void SetMessageData(CMessageData* data);
    virtual bool IsFullScreen();
    virtual void RegisterKeyMap();
    virtual void UnregisterKeyMap();
    // The key-map commands; each hides the window in the base. sender is the
    // window itself when a key map calls.
    virtual int OnAccept(MWin* sender, int32_t command, int32_t phase);
    virtual int OnCancel(MWin* sender, int32_t command, int32_t phase);
    virtual int OnResult3(MWin* sender, int32_t command, int32_t phase);
    virtual int OnResult4(MWin* sender, int32_t command, int32_t phase);
    virtual void RefreshIfInitialized();
    virtual void Refresh();
    virtual void OnHide();
    virtual void OnFirstShow();
    // Non-zero also marks every nested edit-field window.
    virtual void SetFirstShowPending(int pending);
    // Nested edit-field windows first, then the pictures of every picture
    // frame of the subtree.
    virtual void ReleaseResources();
    virtual void SetControlToolTipText(uint32_t index, const char* text, int32_t windowKind);
    virtual void SetControlToolTip(uint32_t index, CToolTipData* toolTip);
    // 1 when a tooltip window showed the control's tooltip.
    virtual int ShowToolTip(MWin* control, int32_t x, int32_t y);
    // A screen answers non-zero to show a tooltip of its own; index -1 and a
    // null control for a control without tooltip.
    virtual int OnToolTipRequest(int32_t index, MWin* control, int32_t x, int32_t y);
    virtual void SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y);
    // The controls' messages with the control index in the low half. The
    // base swallows mouse moves, clicks, wheel turns and button clicks no
    // control took (1), passes characters and key downs other than Escape
    // and Enter to the key target, and answers 0 to the rest.
    virtual intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    // The name is resolved through the data-file index into the layout path;
    // an unknown name is stored unchanged and E_FAIL returned.
    HRESULT SetLayoutFile(const char* name);
    const std::string& GetLayoutPath() const { return m_LayoutPath; }
    // Copies the records when the window owns its layout, else points at
    // them (the layout cache's, which outlive the window).
    void SetLayout(const std::vector<SLayoutRecord>* records);
    void SetOwnsLayout(bool owns) { m_OwnsLayout = owns; }
    bool HasLayout() const { return m_HasLayout; }
    const std::vector<SLayoutRecord>* GetLayout() const { return m_Layout; }
    void SetControlsReady(bool ready) { m_ControlsReady = ready; }
    bool AreControlsReady() const { return m_ControlsReady; }

    // The control index of a control name; set before the controls are made.
    void SetControlName(const char* name, uint32_t index);
    // The number of records processed; 0 without layout, records or
    // SetControlsReady.
    uint32_t CreateControlsFromLayout();
    // Null out of range, and for a control deleted since it was made.
    MWin* GetControl(uint32_t index) const;
    // Each of the first count named controls the layout did not make, said
    // in one "WARNING: <owner>: the layout has no control '<name>'" line
    // (the note after it when given); the number missing.
    uint32_t WarnMissingControls(const char* owner, const char* const* names, uint32_t count,
                                 const char* note = nullptr) const;
    size_t GetControlCount() const { return m_Controls.size(); }
    // Null and index -1 when no control has the id.
    MWin* FindControlById(uint16_t id, int32_t& index) const;
    // Buttons (types 14, 45) notify this window instead of their parents.
    void RouteButtonMessagesToSelf();
    void SetChildRect(MWin* child, int32_t width, int32_t height, int32_t x, int32_t y);
    // The window's layout rules applied again to the window and its subtree.
    void ApplyLayoutPositions(MWin* window);

    // ---- Controls by index ----
    // Each typed member needs a control of its class at the index (derived
    // classes pass); otherwise it writes "WARNING: <Operation> FAILED because
    // mwin with given ID not found - check the tag for this control in
    // Panelwright" and changes nothing (getters give null or 0).
    void SetButtonText(uint32_t index, const char* text);
    void SetStaticText(uint32_t index, const char* text);
    // Null for a missing control, without warning.
    const char* GetStaticText(uint32_t index) const;
    // The number in decimal (minus sign when signed and negative), one blank
    // and the suffix when one is given. 1 when a text was set.
    int SetStaticTextNumber(uint32_t index, int64_t value, bool isSigned, const char* suffix);
    // A non-zero maxLength becomes the limit of a fixed-length field first.
    void SetEntryField(uint32_t index, const char* text, int32_t maxLength);
    void SetEntryField(uint32_t index, const std::string& text, int32_t maxLength);
    void SetEntryFieldReadOnly(uint32_t index, bool on);
    void SetEntryFieldPrivate(uint32_t index, bool on);
    // The field's own buffer (borrowed).
    const char* GetEntryFieldText(uint32_t index) const;
    void SetFormattedText(uint32_t index, const char* text);
    // Fit 0 limits the height to the control's own, else to maxHeight, or
    // to this window's height when maxHeight is below 1.
    void SetFormattedTextSizetoFit(uint32_t index, bool fit, int32_t maxHeight);
    void SetPictureFrameTexture(uint32_t index, CTextureWrapper* texture, bool clearName);
    // A name with an extension is a file (its full path through the file
    // map); one without is a texture loaded by name.
    void SetPictureFrame(uint32_t index, const char* file, bool clearName);
    void SetMultilayerPictureFrameNumLayers(uint32_t index, uint32_t count);
    void ClearMultilayerPictureFrameLayers(uint32_t index);
    // Colour components in 0..1; crop is left, top, right, bottom in texels,
    // null for none.
    void SetMultilayerPictureFrame(uint32_t index, uint32_t layer, const char* file, float r, float g, float b,
                                   float a, const platform::RECT* crop);
    void SetSpinnerValue(uint32_t index, int32_t value);
    void SetSpinnerRange(uint32_t index, int32_t minimum, int32_t maximum, int32_t step, bool isSigned);
    int32_t GetSpinnerValue(uint32_t index) const;

    // Untyped members: any control; nothing (silently) without one.
    void SetControlMouseTransparent(uint32_t index, bool on, bool recompute);
    void SetControlPixelHitTest(uint32_t index, bool on);
    void SetControlTintColor(uint32_t index, uint32_t argb, bool rgbOnly);
    void SetControlTintColorRGB(uint32_t index, int32_t r, int32_t g, int32_t b);
    void SetControlTextColor(uint32_t index, uint32_t argb);
    void SetControlTextColorRGB(uint32_t index, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    // Asks the font manager only when the setting changes.
    void SetControlItalic(uint32_t index, bool italic);
    void SetControlDisabled(uint32_t index, bool disabled, bool grey);
    // 0 without a control.
    bool IsControlDisabled(uint32_t index) const;
    // parentToo: the control's parent is hidden or shown instead.
    void HideControl(uint32_t index, bool hide, bool parentToo);
    // True without a control.
    bool IsControlHidden(uint32_t index) const;
    void SetControlSelected(uint32_t index, bool selected);
    void SetControlHoverImage(uint32_t index, bool on);
    bool IsControlPressed(uint32_t index) const;
    bool IsControlChecked(uint32_t index) const;
    // Sliders, animated sliders and status bars, and scroll bars; nothing
    // for other controls.
    void SetControlValue(uint32_t index, int32_t value);
    void SetControlRange(uint32_t index, int32_t maximum, int32_t step);
    // The maximum is raised to the value when lower.
    void SetControlValueAndRange(uint32_t index, int32_t value, int32_t maximum, int32_t step);

    // On selects the popup map for a popup, else the default one.
    void UseDefaultKeyMap(int on);
    // A null name clears the name. With the key-map manager and a name: an
    // existing map takes the table and this window as listener, else a new
    // map is made.
    void SetKeyMap(const char* name, const SKeyBinding* table, KeyMapCallback callback);
    const std::string& GetKeyMapName() const { return m_KeyMapName; }
    bool IsKeyMapEnabled() const { return m_KeyMapEnabled; }
    bool IsPopup() const { return m_IsPopup; }
    bool IsFirstShowPending() const { return m_FirstShowPending; }

    // Texts of the string table named after the window. Without the entry
    // (or without tables): null when nullIfMissing, else "" or the table
    // manager's "String Not Found". Borrowed from the tables.
    const char* GetString(const char* name, int nullIfMissing, int flags) const;
    // The key made from a format of our code and one number ("Rank%d"); a
    // format that does not take one integer is refused (logged, null).
    const char* GetStringFormatted(const char* format, int32_t value, int nullIfMissing, int flags) const;
    static const char* GetTableString(const char* table, const char* name, int nullIfMissing, int flags);

    // SetFirstShowPending (1) and ReleaseResources on the window when it is
    // an edit-field window, else on each nested one of its subtree.
    static void SetFirstShowPendingForTree(MWin* window);
    static void ReleaseResourcesForTree(MWin* window);

    // The message translation: every edit-field window's callback.
    static intptr_t EditFieldCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    // The pool the controls of every edit-field window come from.
    static MemManager& GetEditFieldsPool();

protected:
    // A dialog's node starts a new strip batch for its subtree.
    CMWinNode* MakeNode() override;
    // A window that makes its own children (a 3D view) counts as having
    // its layout, so Show need not wait for one.
    void SetHasLayout(bool has) { m_HasLayout = has; }
    // Takes a reference; the old data is released.
    void StoreMessageData(CMessageData* data);
    CMessageData* GetMessageData() const { return m_MessageData; }

    std::map<std::string, uint32_t> m_ControlNames;

private:
    // The descendant of that name below this window (never the window
    // itself); null for none or an empty name.
    MWin* FindOwnerByName(const std::string& name);
    // The records to use when re-applying positions: the first of that name.
    const SLayoutRecord* FindRecordNoCase(const std::string& name) const;
    void SelectBuiltInKeyMap();
    // The controls' painters from their records.
    void MakePainter(MWin* control, const SLayoutRecord& record, bool isScreenFile, bool isPack);

    // By control index. Handles: a control deleted on its own (closed, or
    // by the screen) reads null instead of leaving a freed pointer here.
    std::vector<CMWinHandle> m_Controls;
    CMessageData* m_MessageData = nullptr;   // one reference
    const std::vector<SLayoutRecord>* m_Layout = nullptr;
    std::unique_ptr<std::vector<SLayoutRecord>> m_OwnedLayout;
    bool m_OwnsLayout = false;
    bool m_HasLayout = false;
    bool m_ControlsReady = false;
    bool m_TexturePackQueued = false;
    bool m_ResourcesRequested = false;
    std::string m_LayoutPath;
    bool m_FirstShowPending = true;
    bool m_IsPopup = false;
    bool m_KeyMapEnabled = false;
    std::string m_KeyMapName;
    KeyMapCallback m_KeyMapCallback = nullptr;
    const SKeyBinding* m_KeyMapTable = nullptr;   // static tables of our code
};

// A plain edit-field window without callback: its messages go to its parent.
// The factory makes one for layout records of types it has no class for.
class CGenericEditFieldWin : public classEditFieldWin
{
public:
    explicit CGenericEditFieldWin(MWin* parent);
};
