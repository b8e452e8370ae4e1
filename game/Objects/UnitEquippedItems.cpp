#include "game/Objects/Unit.h"

#include "game/Defs/GameItemType.h"

void CUnit::GetEquippedItemTypes(std::vector<CGameItemType*>& out) const
{
    for (CDataDefObject* held : m_Equipment) {
        if (auto* item = dynamic_cast<CGameItemType*>(held)) {
            item->AddRef();
            out.push_back(item);
        }
    }
}
