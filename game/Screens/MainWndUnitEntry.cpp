#include "game/Screens/MainWndUnitEntry.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/MapObjectToolTips.h"
#include "game/Screens/MedallionBox.h"
#include "game/World/World.h"

#include <new>

CMainWndUnitEntry::CMainWndUnitEntry(CCustomListBox* list, int32_t listKind, CBasicGameObject* unit)
    : CCustomListBoxEntry(list)
    , m_ListKind(listKind == LIST_KIND_ARMY ? LIST_KIND_ARMY : LIST_KIND_CITY)
{
    SetName("MainWndUnitEntry");
    SetSize(ROW_SIZE, ROW_SIZE);
    m_Portrait = new (std::nothrow) CMedallionBox(this);
    if (m_Portrait != nullptr) {
        m_Portrait->SetPositionAndSize(ROW_SIZE, ROW_SIZE, 0, 0, true);
    }
    SetUnit(unit);
    const CWorld* world = GetWorld();
    const CUnit* held = dynamic_cast<const CUnit*>(m_Object);
    m_Ejectable = held != nullptr && world != nullptr && held->GetOwner() == world->LocalPlayerIndex &&
                  !held->IsCityGuardian();
}

CMainWndUnitEntry::~CMainWndUnitEntry()
{
    if (m_Object != nullptr) {
        m_Object->Release();
        m_Object = nullptr;
    }
}

void CMainWndUnitEntry::SetUnit(CBasicGameObject* unit)
{
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (m_Object != nullptr) {
        m_Object->Release();
    }
    m_Object = unit;
    if (m_Object != nullptr) {
        RefreshUnit();
    }
}

CUnit* CMainWndUnitEntry::GetUnit() const
{
    CUnit* unit = dynamic_cast<CUnit*>(m_Object);
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}

void CMainWndUnitEntry::RefreshUnit()
{
    const CUnit* unit = dynamic_cast<const CUnit*>(m_Object);
    const char* name = unit != nullptr ? unit->GetDisplayName() : nullptr;
    m_Name = name != nullptr ? name : m_Object->GetName();
    if (m_Portrait == nullptr) {
        return;
    }
    m_Portrait->SetUnit(m_Object);
    if (unit != nullptr) {
        SmartPtr<CToolTipData> card(new (std::nothrow) CUnitToolTipData(unit, unit->IsArmy() ? 1 : 0));
        m_Portrait->SetToolTipData(card.Get());
    } else {
        m_Portrait->SetToolTipText(m_Name.c_str(), 0);
    }
    // Waits for: CMainImageScrollItemEntry (an item row dropped on the row hands the item over)
}
