#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CCity;
class CImprovementType;

// A row of a city's build list that offers an improvement. This row holds
// the offered improvement type and its strip list (control 4), which
// shows the improvements the offered one can be upgraded into; the rest
// of the row (picture, name, turns, info card, the traits of a unit) is
// the build list's.
//
// Ownership: one reference on the improvement type. The strip list is a
// control of the row's layout; it owns the upgrade rows added to it.
//
// Threads: the game thread, like the rest of the main game screen.
class CBuildListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_UPGRADE_LIST = 4;
    static constexpr const char* UPGRADE_LIST_NAME = "Build_List_Traits_Gridlist";

    explicit CBuildListEntryWnd(CCustomListBox* list);
    ~CBuildListEntryWnd() override;

    // The row's layout loaded with the strip list as control 4, hidden
    // until a filling gives it rows. S_OK, or E_FAIL when the layout does
    // not load (logged by LoadRowLayout); a layout without the strip list
    // loads, and the row then shows no strip.
    HRESULT BuildLayout(const char* layoutName);

    // Holds the type (null lets it go); the strip is left as it is until
    // the next FillUpgradeList.
    void SetImprovementType(CImprovementType* type);
    // Borrowed; valid while the row holds it.
    CImprovementType* GetImprovementType() const { return m_ImprovementType.Get(); }
    // Null without the layout's strip list.
    CCustomListBox* GetUpgradeList() const;

    // The strip rebuilt from nothing: one icon for each step of the offered
    // type's upgrade chain for the local player, in chain order, all tinted
    // with the local player's cloth-map colour; a shown strip exactly as
    // wide as its icons. A missing strip list, improvement type or world
    // changes nothing; otherwise the strip is emptied first and stays empty
    // without a local player or an upgrade, shown or hidden and as wide as
    // it was. A chain that comes back to the offered type or to a type
    // already in the strip ends there. city: passed on to the icons (their
    // info cards); may be null.
    void FillUpgradeList(CCity* city);

private:
    SmartPtr<CImprovementType> m_ImprovementType;
};
