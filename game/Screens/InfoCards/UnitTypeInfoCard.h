#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CUnitGroupingType;
class CUnitType;

// The card of a unit type before any unit of it exists: its name, a
// warning and a note from the screen that shows it, how many of a limited
// type the player has, the type's tooltip stats as a unit of it would have
// them for the player, and its description. A type trained as a group
// shows its attack and hit points per member times the troop count.
// Keyed by the type's internal name, "<type>_<grouping>" with a grouping.
//
// Holds a reference on the type and the grouping; copies take their own.
//
// Threads: main thread.
class CUnitTypeInfoCard : public CInfoCardToolTipBase
{
public:
    // unitType null: a card that writes nothing; grouping may be null.
    CUnitTypeInfoCard(CUnitType* unitType, int32_t playerIndex, CUnitGroupingType* grouping);
    CUnitTypeInfoCard(const CUnitTypeInfoCard& other);
    ~CUnitTypeInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // The note shown as a label under the title (null: none).
    void SetExtraText(const char* text);
    // The warning shown in red under the title (null: none).
    void SetWarningText(const char* text);
    // (A screen whose note or warning changed marks the card to refresh
    // once: SetRefreshOnce.)

    // Lets go of the type and the grouping.
    void Clear() override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    // Borrowed; null after Clear.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    CUnitGroupingType* GetGrouping() const { return m_Grouping.Get(); }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    const std::string& GetExtraText() const { return m_Note; }
    const std::string& GetWarningText() const { return m_Warning; }

private:
    SmartPtr<CUnitType> m_UnitType;
    SmartPtr<CUnitGroupingType> m_Grouping;
    int32_t m_PlayerIndex = -1;
    int32_t m_StatOption = 1;   // the level the type's stats are computed at
    std::string m_Note;
    std::string m_Warning;
};
