#include "game/Objects/Champion.h"

#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"

void CChampion::GetAccessoryItemTypes(std::vector<CGameItemType*>& out) const
{
    for (const CGameItem* accessory : m_Accessories) {
        if (CGameItemType* type = accessory != nullptr ? accessory->GetItemType() : nullptr) {
            out.push_back(type);
        }
    }
}
