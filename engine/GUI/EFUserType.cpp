/*
 * Keeps a table of named control types, each with a creation function, which lives until it is
 * cleared. Registration fills it, lookup by name returns a borrowed entry, and that entry's Create
 * builds the window.
 */
#include "engine/GUI/ControlFactory.h"

#include "engine/Core/DebugLog.h"

#include <map>
#include <memory>

namespace
{
std::map<std::string, std::unique_ptr<EFUserType>>& UserTypes()
{
    static std::map<std::string, std::unique_ptr<EFUserType>> types;
    return types;
}

// The user types take the numbers after the library's own control types.
constexpr int32_t FIRST_USER_TYPE_ID = 48;
} // namespace

MWin* EFUserType::Create(MWin* owner, MemManager* pool, uint16_t id) const
{
    if (create == nullptr) {
        DebugMessage("EFUserType %s has no CreateFn", name.c_str());
        return nullptr;
    }
    return create(owner, pool, id);
}

HRESULT RegisterEFUserType(const char* name, EFUserCreateFn create)
{
    if (name == nullptr || *name == '\0') {
        return E_FAIL;
    }
    auto& types = UserTypes();
    // A name already taken is refused, so the first registration stays.
    if (types.count(name) != 0) {
        return E_FAIL;
    }
    auto entry = std::make_unique<EFUserType>();
    // Entries are not removed singly, so numbers stay unique: 48, then 49. Clearing restarts them
    // at 48.
    entry->typeId = FIRST_USER_TYPE_ID + int32_t(types.size());
    entry->name = name;
    entry->create = create;
    types.emplace(name, std::move(entry));
    return S_OK;
}

const EFUserType* FindEFUserType(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    const auto& types = UserTypes();
    const auto found = types.find(name);
    return found != types.end() ? found->second.get() : nullptr;
}

// Destroys the entries, so pointers from FindEFUserType dangle afterwards.
void ClearEFUserTypes()
{
    UserTypes().clear();
}
