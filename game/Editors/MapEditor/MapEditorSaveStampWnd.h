#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CMapEditorSaveStampListEntryWnd;
class CMapStamp;
class CMessageData;
class CSpinner;

// The save-stamp dialog (popup kind 24, "MapEditorSaveStampWnd", layout
// SaveStampDiologueWnd): names the stamp the editor captured and sets how
// the map generator uses it (frequency, styles, usage rules), then writes
// it to its own file in the stamp folder. Made hidden by the map editor
// window (its parent) and reached through g_pMapEditorSaveStampWnd.
//
// A new name that another stamp (or another file of the stamp folder)
// already has is refused and the dialog stays open: a save under it would
// overwrite that stamp's file. A failed write is told in a message box
// (popup 61) and also keeps the dialog open.
//
// Ownership: holds one reference on the stamp it shows; makes and deletes
// its 21 rule entries (the rule list does not own them).
//
// Threads: main thread.
class CMapEditorSaveStampWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_NAME_TITLE = 1;
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_FREQUENCY_TITLE = 3;
    static constexpr uint32_t CONTROL_FREQUENCY = 4;
    static constexpr uint32_t CONTROL_STYLE_TITLE = 5;
    static constexpr uint32_t CONTROL_STYLE = 6;
    static constexpr uint32_t CONTROL_RULES_TITLE = 7;
    static constexpr uint32_t CONTROL_RULES = 8;
    static constexpr uint32_t CONTROL_CANCEL = 9;
    static constexpr uint32_t CONTROL_SAVE = 10;

    static constexpr int32_t FREQUENCY_COUNT = 5;
    static constexpr int32_t STYLE_COUNT = 9;
    static constexpr int32_t RULE_COUNT = 21;

    // Starts loading its layout at once.
    explicit CMapEditorSaveStampWnd(MWin* parent);
    ~CMapEditorSaveStampWnd() override;

    // Also the rule entries' layout.
    void LoadResources() override;
    // Once: the controls, their texts, the two spinners filled, the 21 rule
    // entries made in bit order and listed.
    void Initialize() override;
    // The stamp is let go: the stamp list outlives no dialog's hold at the
    // program's end.
    void Hide(bool notifyParent = false) override;
    int PollResources() override;
    // A CMapEditorSaveStampMessageData: its stamp shown (ShowStamp).
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Enter saves as the Save button does; Esc cancels.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // The keys Y and N are letters of a name here: they answer nothing and
    // leave the dialog open.
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;

    // Holds the stamp (null for none) and shows its name, frequency, first
    // style and rules.
    void ShowStamp(CMapStamp* stamp);
    // A rule entry's tick: the stamp's rule set or cleared; the entries are
    // re-checked when the stamp's rules changed further bits.
    void SetRuleBit(uint32_t bit, bool checked);
    void RefreshRuleEntries();
    // Save: the name field becomes the stamp's display name and, when it
    // differs, its internal name (and file name); the stamp is written and
    // the view's working stamp let go. 1 when the dialog may close (written,
    // or no stamp to write); 0 when it stays open: a blank name, a name
    // taken by another stamp or file, or a failed write (told).
    int32_t Save();

    // Borrowed; null for none.
    CMapStamp* GetStamp() const { return m_Stamp.Get(); }
    // Borrowed; null out of range or before Initialize.
    CMapEditorSaveStampListEntryWnd* GetRuleEntry(size_t index) const;
    size_t GetRuleEntryCount() const { return m_RuleEntries.size(); }

private:
    void DeleteRuleEntries();

    SmartPtr<CMapStamp> m_Stamp;
    CSpinner* m_FrequencySpinner = nullptr;   // control 4, a child of the layout
    CSpinner* m_StyleSpinner = nullptr;       // control 6, a child of the layout
    CCustomListBox* m_RuleList = nullptr;     // control 8, a child of the layout
    std::vector<CMapEditorSaveStampListEntryWnd*> m_RuleEntries;
    bool m_EntryLayoutQueued = false;
};

// Queues the save-stamp dialog (popup kind 24) with a record of the stamp
// (null for none). 1 when queued, 0 without a popup manager.
int OpenSaveStampDialog(CMapStamp* stamp);

// The map editor's save-stamp dialog; null while none exists.
extern CMapEditorSaveStampWnd* g_pMapEditorSaveStampWnd;
