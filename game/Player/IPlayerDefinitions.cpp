/*
 * Gives access to the installed player definitions and supplies a default that finds nothing.
 * SetPlayerDefinitions stores a borrowed pointer, and GetPlayerDefinitions returns what it points
 * to, or the default object while it is null, so callers need no null test.
 */
#include "game/Player/IPlayerDefinitions.h"

#include "engine/Data/DataDefObject.h"

#include <atomic>

namespace
{
// Answers as if no definitions were loaded.
class CNoPlayerDefinitions : public IPlayerDefinitions
{
public:
    CDataDefObject* FindResourceType(const char*) const override { return nullptr; }
    int32_t IsResourceStored(const CDataDefObject*) const override { return 0; }
    int32_t IsGoldResource(const CDataDefObject*) const override { return 0; }
    int32_t DoesResourceNeedUnlock(const CDataDefObject*) const override { return 0; }
    CDataDefObject* FindTaxRateDefByName(const char*) const override { return nullptr; }
    float GetTaxRateValue(const CDataDefObject*) const override { return 0.0f; }
    float GetTaxRateUnrest(const CDataDefObject*) const override { return 0.0f; }
    const char* GetDefaultTaxRateName() const override { return nullptr; }
    CDataDefObject* FindCityWallSet(const char*) const override { return nullptr; }
    const char* GetFactionShortName(const CDataDefObject*) const override { return ""; }
    int32_t GetFactionKind(const CDataDefObject*) const override { return 0; }
    CDataDefObject* GetFactionLogoType(const CDataDefObject*) const override { return nullptr; }
    const char* GetFactionCityWallSetName(const CDataDefObject*) const override { return ""; }
};

CNoPlayerDefinitions g_NoPlayerDefinitions;
// Atomic so that a thread asking during a change reads either the old or the new pointer. That
// does not keep the object alive: a reference already handed out still depends on the installer.
std::atomic<IPlayerDefinitions*> g_PlayerDefinitions{nullptr};
} // namespace

// The base class answers with the internal name for both resource names, and an implementation
// overrides these only where its names differ. The type is dereferenced without a test, so it must
// not be null.
const char* IPlayerDefinitions::GetResourceName(const CDataDefObject* type) const
{
    return type->GetInternalName();
}

const char* IPlayerDefinitions::GetResourceDisplayName(const CDataDefObject* type) const
{
    return type->GetInternalName();
}

// Not pure, so an implementation without unit types need not supply it.
CDataDefObject* IPlayerDefinitions::FindUnitTypeByNameHash(int32_t) const
{
    return nullptr;
}

void SetPlayerDefinitions(IPlayerDefinitions* definitions)
{
    g_PlayerDefinitions.store(definitions);
}

const IPlayerDefinitions& GetPlayerDefinitions()
{
    IPlayerDefinitions* definitions = g_PlayerDefinitions.load();
    return definitions != nullptr ? *definitions : g_NoPlayerDefinitions;
}
