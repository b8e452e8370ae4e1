#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/GameItemType.h"

void CUnit::GetEquippedItemTypes(std::vector<CGameItemType*>& out) const
{
    CRecursiveLockGuard hold(m_Lock);
    for (CDataDefObject* held : m_Equipment) {
        if (auto* item = dynamic_cast<CGameItemType*>(held)) {
            item->AddRef();
            out.push_back(item);
        }
    }
}

void CUnit::SetEquipment(const std::vector<CGameItemType*>& items)
{
    std::vector<CDataDefObject*> taken;
    taken.reserve(items.size());
    for (CGameItemType* item : items) {
        if (item != nullptr) {
            item->AddRef();
            taken.push_back(item);
        }
    }
    {
        // Swapped whole under the lock: a computer player reading the
        // equipment on its thread sees the old list or the new one.
        CRecursiveLockGuard hold(m_Lock);
        m_Equipment.swap(taken);
    }
    ReleaseAllAndClear(taken);
    RefreshStats();
}
