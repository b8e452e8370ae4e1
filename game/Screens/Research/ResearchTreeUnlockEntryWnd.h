#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/TreeSceneViewWindow.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameItemType;
class CImprovementType;
class CSpellDef;
class CToolTipData;
class CUnitType;

// One icon cell of a research-tree node's unlock grid: the picture of what
// the technology unlocks and one tooltip record for it, a plain text or the
// unlocked definition's info card. The tree view shows the record when the
// mouse rests on the cell (ShowToolTipAt).
//
// Layout "screens/ResearchTreeUnlockEntryWnd.zudedo", window name
// "ResearchTreeUnlockEntryWnd"; the cell takes its container's size.
//
// Ownership: one reference on the record (every setter lets the previous
// one go first); the grid owns the cell.
// Threads: game (GUI) thread.
class CResearchTreeUnlockEntryWnd : public CCustomListBoxEntry, public IResearchTreeUnlockEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchTreeUnlockEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchTreeUnlockEntryWnd.zudedo";
    // ARGB (255, 100, 128, 255): the tint of an improvement's icon and of a
    // highlighted unlock.
    static constexpr uint32_t UNLOCK_HIGHLIGHT_COLOUR = 0xFF6480FFu;
    enum EControl : uint32_t
    {
        CONTROL_CONTAINER = 0,   // "Tech_Unlock_Entry_Container"
        CONTROL_IMAGE = 1,       // "Tech_Unlock_Entry_Image"
        CONTROL_COUNT = 2
    };

    explicit CResearchTreeUnlockEntryWnd(CCustomListBox* grid);
    ~CResearchTreeUnlockEntryWnd() override;

    // The picture control shows the file; nothing for null or empty.
    void SetImage(const char* file);
    // The record becomes a plain text tooltip that is rebuilt every time
    // it is shown.
    void SetToolTipText(const char* text);
    // Components 0..1 packed as PackScreenColour does, as the picture's
    // colour; nothing without a picture control.
    void SetImageColour(float red, float green, float blue, float alpha);
    // The picture in UNLOCK_HIGHLIGHT_COLOUR.
    void SetHighlightColour();
    // The definition's info card becomes the record (self-placing). An
    // improvement's icon is also tinted UNLOCK_HIGHLIGHT_COLOUR. A null
    // definition (or a card that cannot be made) leaves no record.
    void SetImprovementCard(const CImprovementType* type);
    void SetItemCard(const CGameItemType* type);
    void SetSpellCard(const CSpellDef* spell);
    // The unit type's card for the player, its production cost for that
    // player (no city), rounded up, as the card's note
    // ("UnitTypeInfoCard", "ProductionCost").
    void SetUnitTypeCard(CUnitType* type, int32_t playerIndex);

    // The picture control's tooltip text; empty without a picture control.
    std::string GetToolTipText() const;
    // Borrowed; null for none.
    CToolTipData* GetToolTipRecord() const { return m_ToolTip.Get(); }
    // The picture's colour (ARGB); 0 without a picture control.
    uint32_t GetImageColour() const;

    // IResearchTreeUnlockEntry: with a tooltip manager and a record, the
    // record at the screen point, and 1; else 0.
    int ShowToolTipAt(int32_t screenX, int32_t screenY) override;

private:
    void SetRecord(CToolTipData* record);

    SmartPtr<CToolTipData> m_ToolTip;
};

