// The city details screen's four lists beside its statistics: buildings,
// garrison, enchantment slots and the production queue. RefreshAll empties
// the lists before these fill them; each list owns its rows.

#include "game/Screens/CityDetailsWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/ObjectVisitFunctors.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/CityDetailsEnchantmentEntryWnd.h"
#include "game/Screens/CityDetailsImprovementEntryWnd.h"
#include "game/Screens/CityDetailsUnitEntryWnd.h"
#include "game/Screens/MainConstructionEntryWnd.h"
#include "game/Screens/MainTrainUnitEntryWnd.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/World.h"

#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{
// The production queue's entry kinds.
constexpr int32_t CITY_DETAILS_QUEUE_TRAINING = 1;

// The garrison's kind of a unit: its type, and its grouping when it has one.
std::string GarrisonKey(const CUnit& unit)
{
    const CUnitType* type = unit.GetUnitType();
    // A unit without a type contributes an empty name, so such units share a row unless their
    // groupings differ. A type "Archer" with grouping "Company" gives "Archer_Company", apart from
    // plain "Archer".
    std::string key = type != nullptr ? type->GetInternalName() : "";
    if (const CUnitGroupingType* grouping = unit.GetGroupingType()) {
        key += "_";
        key += grouping->GetInternalName();
    }
    return key;
}
} // namespace

// Makes a row for each building that is not an empty lot, in the order the city returns them. The
// rows take their picture style from the city's owner, so a foreign city is shown in its own
// style.
void CCityDetailsWnd::FillBuildingList()
{
    CCity* city = m_City.Get();
    if (city == nullptr || m_BuildingList == nullptr) {
        return;
    }
    const CPlayer* owner = GetOwner();
    const char* style = owner != nullptr ? owner->GetBuildingStyle() : nullptr;
    const bool local = IsLocalCity();
    std::vector<CImprovement*> buildings;
    // The vector comes back holding a reference for each building, which the loop takes over one
    // at a time. Leaving the loop early would keep the remaining references from being released,
    // so entries are skipped with continue.
    city->GetImprovements(buildings, 0);
    for (CImprovement* building : buildings) {
        SmartPtr<CImprovement> held;
        held.Attach(building);
        if (building == nullptr) {
            continue;
        }
        // The close-up draws the building as it stands now.
        if (m_SceneControl != nullptr) {
            CUpdateObjectGfxFunctor graphics(nullptr, 0.0f);
            graphics.Visit(building);
        }
        if (building->IsEmptyLot()) {
            continue;
        }
        auto* row = new (std::nothrow) CCityDetailsImprovementEntryWnd(m_BuildingList);
        if (row == nullptr) {
            continue;
        }
        SmartPtr<CImprovementType> type;
        type.Attach(building->GetImprovementType(true));
        row->SetImprovementType(type.Get(), style, city);
        // The object id is what the row sends along when its demolish button is clicked, so it has
        // to be the building's and not a position in the list.
        row->SetEntryId(building->GetObjectID());
        if (row->GetControl(CCityDetailsImprovementEntryWnd::CONTROL_DEMOLISH) != nullptr) {
            // Only the local player's own city offers demolition; elsewhere the button is hidden
            // while the rest of the row stays.
            row->HideControl(CCityDetailsImprovementEntryWnd::CONTROL_DEMOLISH, !local, false);
        }
        m_BuildingList->AddEntry(row, 0, false);
    }
    m_BuildingList->LayoutRows();
}

// Groups the garrison by type and grouping: the first unit of a kind makes a row, and the
// following ones only raise that row's count. Three alike units thus give one row on which AddOne
// was called twice.
void CCityDetailsWnd::FillGarrisonList()
{
    CCity* city = m_City.Get();
    if (city == nullptr || m_GarrisonList == nullptr) {
        return;
    }
    // Borrowed pointers for finding a kind's row again during this call; the list owns the rows.
    std::map<std::string, CCityDetailsUnitEntryWnd*> rows;
    // Counted anew each step: the group may change while it is walked.
    for (int32_t index = 0; index < city->CountStationedObjects(CCity::ANY_OWNER, false); ++index) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(city->GetStationedObject(index));
        // The cast gives null for a stationed object that is no unit, and also for an empty
        // position, so the test below covers both.
        auto* unit = dynamic_cast<CUnit*>(object.Get());
        // The garrison: the units the city holds (its guardians among them),
        // not one only passing over the hub's tile.
        if (unit == nullptr || !unit->IsInThisCity(city) || unit->IsDestroyed()) {
            continue;
        }
        const std::string key = GarrisonKey(*unit);
        auto found = rows.find(key);
        if (found != rows.end()) {
            found->second->AddOne();
            continue;
        }
        auto* row = new (std::nothrow) CCityDetailsUnitEntryWnd(m_GarrisonList, 1);
        if (row == nullptr) {
            continue;
        }
        // The first unit found stands for its whole kind in the row; later ones leave no trace but
        // the count.
        row->SetUnit(unit, unit->GetUnitType(), city->GetOwnerPlayerId(), unit->GetGroupingType());
        rows.emplace(key, row);
        m_GarrisonList->AddEntry(row, 0, false);
    }
    m_GarrisonList->LayoutRows();
}

// Lists the enchantments in use first and then fills up with free slots to the city's number.
// Without an owner there is nobody to ask for enchantments, and the list stays empty.
void CCityDetailsWnd::FillEnchantmentList()
{
    CCity* city = m_City.Get();
    CPlayer* owner = GetOwner();
    if (city == nullptr || m_EnchantmentList == nullptr || owner == nullptr) {
        return;
    }
    std::vector<CActiveEnchantment*> enchantments;
    owner->CollectEnchantmentsOnCity(city, enchantments);
    const bool local = owner->IsLocalPlayer();
    int32_t used = 0;
    for (CActiveEnchantment* enchantment : enchantments) {
        SmartPtr<CActiveEnchantment> held;
        // Takes over the reference that came with the vector; the row keeps one of its own, so the
        // enchantment outlives this step.
        held.Attach(enchantment);
        if (enchantment == nullptr) {
            continue;
        }
        auto* row = new (std::nothrow)
            CCityDetailsEnchantmentEntryWnd(m_EnchantmentList, enchantment, owner->GetPlayerIndex());
        if (row == nullptr) {
            continue;
        }
        // Has to follow the constructor, which shows the cancel button for every used slot that
        // has a spell.
        row->SetCancelButtonHidden(!local);
        m_EnchantmentList->AddEntry(row, 0, false);
        // Counts rows really made: an enchantment whose row could not be allocated does not use up
        // a slot here.
        ++used;
    }
    // The city's essence is its number of slots; slots in use beyond it
    // still show, and no free one then.
    const int32_t slots = int32_t(city->GetResourceValueByTypeName("TileYieldEssence"));
    for (int32_t slot = used; slot < slots; ++slot) {
        if (auto* row = new (std::nothrow) CCityDetailsEnchantmentEntryWnd(m_EnchantmentList, nullptr, -1)) {
            m_EnchantmentList->AddEntry(row, 0, false);
        }
    }
    m_EnchantmentList->LayoutRows();
}

// Shows the production queue in its order, with a training row or a construction row for each
// entry. A city without a building manager returns early and leaves the empty-queue notice as it
// is.
void CCityDetailsWnd::FillQueueList()
{
    CCity* city = m_City.Get();
    CCityBuildingManager* queue = city != nullptr ? city->GetBuildingManager() : nullptr;
    if (queue == nullptr || m_QueueList == nullptr) {
        return;
    }
    const int32_t count = queue->GetQueueEntryCount();
    for (int32_t position = 0; position < count; ++position) {
        // Kind and id belong together: the id is looked up among the units in training or among
        // the queued improvements depending on the kind, so it must not be used without it.
        const int32_t kind = queue->GetQueueEntryKind(position);
        const int32_t id = queue->GetQueueEntryIndex(position);
        CMainImageScrollProgressEntryWnd* row = nullptr;
        // Training is the one kind singled out; any other kind is looked up as a building.
        if (kind == CITY_DETAILS_QUEUE_TRAINING) {
            SmartPtr<CUnitInTraining> training;
            training.Attach(queue->GetUnitInTraining(id));
            // An entry whose unit is no longer found is passed over, and the rows after it are
            // still made.
            if (!training) {
                continue;
            }
            row = new (std::nothrow) CMainTrainUnitEntryWnd(m_QueueList, training.Get(), city);
        } else {
            SmartPtr<CImprovement> building;
            building.Attach(queue->GetQueuedImprovement(id, 1));
            if (!building) {
                continue;
            }
            row = new (std::nothrow)
                CMainConstructionEntryWnd(m_QueueList, building.Get(), queue->GetTurnsBeforeEntry(kind, id));
        }
        if (row == nullptr) {
            continue;
        }
        // The queue is shown here, not reordered or cancelled.
        row->SetDragEnabled(false);
        row->ShowRemoveButton(1);
        row->SetHoverHighlight(false);
        m_QueueList->AddEntry(row, 0, false);
    }
    if (GetControl(CONTROL_QUEUE_EMPTY) != nullptr) {
        // Judged by the rows made, not by the queue's count: if every entry was skipped, the
        // notice shows although the queue is not empty.
        HideControl(CONTROL_QUEUE_EMPTY, m_QueueList->GetEntryCount() != 0, false);
    }
    // Run once after the last row, when the list's contents are final.
    m_QueueList->LayoutRows();
}
