#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CCity;
class CImprovementType;
class CUnit;
class CUnitGroupingType;
class CUnitInTraining;
class CUnitType;

// One row of a city's build list or of the train unit window: a picture,
// a name, a subtext (turns, a cost or a reason), an info card on the back
// and a small grid (control 4) under the name. Four kinds: an improvement
// row (a type the city can build, or knows but cannot build here; the grid
// shows the type's upgrades), the two tile-action rows of city build mode
// (Demolish, Clear Forest) and a unit row (a design the city may train;
// the grid shows its equipment). The grid's icons show their cards; a
// click on the grid is the row's. The owning window fills, tints, enables
// and disables the rows; the row only shows and keeps.
//
// Ownership: one reference each on the improvement type, the unit in
// training and the city. The getters below hand out borrowed pointers
// (valid while the row holds them), as the rest of the main screen's rows
// do; a caller that keeps one takes its own reference. The small grid is
// a control of the row's layout and owns the icons added to it.
//
// Threads: the game thread, like the rest of the main game screen.
class CBuildListEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_IMAGE = 1,
        CONTROL_NAME = 2,
        CONTROL_SUBTEXT = 3,
        CONTROL_UPGRADE_LIST = 4,   // the small grid: upgrades or equipment
    };
    static constexpr const char* LAYOUT_FILE = "screens/BuildListEntry.zudedo";
    static constexpr const char* UPGRADE_LIST_NAME = "Build_List_Traits_Gridlist";
    static constexpr const char* DEMOLISH_PICTURE = "DestroyBuildingIcon.png";
    // The tint an improvement's picture starts with (the list re-tints it).
    static constexpr uint32_t IMPROVEMENT_IMAGE_TINT = 0xFFEBE3CDu;
    // A greyed row image.
    static constexpr uint32_t GREYED_TINT = 0x80C0C0C0u;

    // An empty row without a layout (BuildLayout gives it one): the build
    // list's pooled improvement and tile-action rows.
    explicit CBuildListEntryWnd(CCustomListBox* list);
    // A unit row: the row layout loaded (LAYOUT_FILE), then SetUnit.
    CBuildListEntryWnd(CCustomListBox* list, CUnitType* unitType, CCity* city, CUnitGroupingType* grouping);
    // Lets go of the type, the unit in training and the city.
    ~CBuildListEntryWnd() override;

    // The row's layout loaded with its five controls, the image's tint
    // enabled and the small grid hidden until a filling gives it rows.
    // S_OK, or E_FAIL when the layout does not load (logged by
    // LoadRowLayout); a layout without a control loads, and the row then
    // leaves out what that control shows.
    HRESULT BuildLayout(const char* layoutName = LAYOUT_FILE);

    // ---- Improvement and tile-action rows ----
    // An improvement row: the type held (null only lets the type go, the
    // rest stays); with a type the picture for the city owner's building
    // style, the name, the turns subtext ("TurnsRequired", or
    // "NoProductionTurns" when the city cannot produce it), the info card
    // and the upgrade grid. city may be null (no style, no turns).
    void SetImprovement(CImprovementType* type, CCity* city);
    // on: the Demolish row (type let go, "DestroyBuildingIcon.png",
    // "DemolishTitle", "DemolishSubtext" with "CostToDemolish", empty for a
    // cost of 0). off: only the type and the flag go.
    void SetDemolish(bool on);
    // As SetDemolish with "ClearForestTitle", "ClearForestSubtext" and
    // "CostToClearForest".
    void SetClearForest(bool on);
    bool IsDemolish() const { return m_Demolish; }
    bool IsClearForest() const { return m_ClearForest; }
    bool IsTileAction() const { return m_Demolish || m_ClearForest; }

    // Holds the type (null lets it go); nothing else changes.
    void SetImprovementType(CImprovementType* type);
    // Borrowed; valid while the row holds it.
    CImprovementType* GetImprovementType() const { return m_ImprovementType.Get(); }
    // The building style the row's pictures are drawn in ("" for none).
    const std::string& GetBuildingStyle() const { return m_BuildingStyle; }
    // Null without the layout's small grid.
    CCustomListBox* GetUpgradeList() const;

    // The grid rebuilt from nothing: one icon for each step of the offered
    // type's upgrade chain for the local player, in chain order, all tinted
    // with the local player's cloth-map colour; a shown grid exactly as
    // wide as its icons. A missing grid, improvement type or world changes
    // nothing; otherwise the grid is emptied first and stays empty without
    // a local player or an upgrade, shown or hidden and as wide as it was.
    // A chain that comes back to the offered type or to a type already in
    // the grid ends there. city: passed on to the icons (their info cards);
    // may be null.
    void FillUpgradeList(CCity* city);

    // ---- Unit rows (defined with the train unit window's rows) ----
    // A unit row: a CUnitInTraining for the design, the city and the
    // grouping (null: none) made and held, the city held, the equipment in
    // the grid, the preview unit's portrait and the design's name, the
    // turns (or "EntryCantTrain" with the picture disabled and greyed and
    // the trainable flag cleared) as subtext, the design's info card.
    // Nothing without both a unit type and a city.
    void SetUnit(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping);
    // The grid emptied and given one equipment icon for each item the
    // design displays; a grid with icons shown and sized to them.
    void FillTraits(CUnitType* unitType);
    // Borrowed, as every getter of the row; null outside a unit row.
    CUnitInTraining* GetUnitInTraining() const;
    // Borrowed; the design of the row's training, null outside a unit row.
    CUnitType* GetTrainingUnitType() const;
    // Borrowed; the training's preview unit (display only, never in the
    // world's lists), null outside a unit row.
    CUnit* GetTrainingUnit() const;
    const std::string& GetTurnsText() const { return m_TurnsText; }
    // 1 unless the city cannot train the design.
    int32_t IsTrainable() const { return m_Trainable; }
    // Why the city cannot train the design ("" when it can).
    const std::string& GetCantTrainReason() const { return m_CantTrainReason; }
    // Borrowed; the city of a unit row.
    CCity* GetCity() const { return m_City.Get(); }

    // ---- Shared by every kind ----
    // Text of control 3.
    void SetSubtext(const char* text);
    // Text of control 2 ("" without it).
    std::string GetTitle() const;
    // Text of control 3 ("" without it).
    std::string GetSubtext() const;
    // Tint of the image control (ARGB).
    void SetImageTint(uint32_t argb);
    // Tint of the image control (0xFFFFFFFF without it).
    uint32_t GetImageTint() const;
    // The disabled flag: image state 4 while on, 1 when turned off.
    void SetRowDisabled(bool disabled);
    bool IsRowDisabled() const { return m_Disabled; }
    // The definition id of what the row shows; the build list writes it and
    // finds the row again by it after a refresh (-1: none).
    void SetShownId(int32_t id) { m_ShownId = id; }
    int32_t GetShownId() const { return m_ShownId; }

    // State 4 while the row is disabled, else the state asked for.
    void SetImageState(int32_t state) override;
    // Eats 0x8005 and 0x800A (a press and a right click on the row); the
    // rest goes on as every row's.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

protected:
    // Set by the unit-row code.
    SmartPtr<CImprovementType> m_ImprovementType;
    std::string m_BuildingStyle;
    bool m_Demolish = false;
    bool m_ClearForest = false;
    bool m_Disabled = false;
    int32_t m_ShownId = -1;

    SmartPtr<CUnitInTraining> m_UnitInTraining;
    SmartPtr<CCity> m_City;
    int32_t m_Trainable = 1;
    std::string m_CantTrainReason;
    std::string m_TurnsText;

private:
    // The tile-action rows' shared filling.
    void SetTileAction(bool on, bool& flag, const char* titleKey, const char* subtextKey);
};
