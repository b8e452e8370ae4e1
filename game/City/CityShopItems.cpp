// The item types a city's shop offers: the owner's own, and those its
// buildings unlock.
#include "game/City/City.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

namespace
{
// Appends the names not yet listed (any letter case).
void MergeShopItemNames(const CImprovement& improvement, std::vector<std::string>& names)
{
    std::vector<std::string> offered;
    improvement.CopyTypeUnlocksShopItems(offered);
    for (const std::string& name : offered) {
        const bool listed = std::any_of(names.begin(), names.end(), [&name](const std::string& held) {
            return platform::EqualsNoCase(held.c_str(), name.c_str());
        });
        if (!listed) {
            names.push_back(name);
        }
    }
}
} // namespace

void CCity::GetAvailableItemTypes(std::vector<CGameItemType*>& out) const
{
    ReleaseAllAndClear(out);
    if (const CPlayer* owner = GetOwnerPlayer()) {
        owner->CollectAvailableItemTypes(out);
    }
    std::vector<std::string> names;
    if (m_Hub != nullptr) {
        MergeShopItemNames(*m_Hub, names);
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const CImprovement* improvement : m_Improvements) {
            if (improvement != nullptr && !improvement->IsDestroyed()) {
                MergeShopItemNames(*improvement, names);
            }
        }
    }
    for (const std::string& name : names) {
        CGameItemType* type = FindGameItemType(name.c_str(), 0);
        if (type == nullptr) {
            continue;
        }
        if (std::find(out.begin(), out.end(), type) != out.end()) {
            type->Release();
            continue;
        }
        out.push_back(type);
    }
}
