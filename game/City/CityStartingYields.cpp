#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
// The lore book's name of a starting yield; the key itself while the string
// tables are not loaded, so a headless game names them too.
std::string StartingYieldName()
{
    const char* text = FindGameText("LoreBookWnd", "StartingTileYield");
    return text != nullptr ? text : "StartingTileYield";
}
} // namespace

void CCity::AddStartingTileYields(const std::map<std::string, float>& yields)
{
    const std::string name = StartingYieldName();
    for (const auto& [resource, value] : yields) {
        if (value == 0.0f) {
            continue;
        }
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(resource.c_str()));
        if (type.Get() == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetKeepAlive(0);
        modifier->SetInternalName(name.c_str(), 1);
        modifier->ModType = "Resource";
        modifier->Attribute = resource;
        modifier->Value = value;
        modifier->PerTurn = 1;
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (instance.Get() == nullptr) {
            continue;
        }
        AddModifierInstance(instance.Get());
    }
}
