/*
 * Wraps one program-wide list of tutorial lessons in free functions and offers a driver object
 * over the same list. Lessons made by name pass through NewTutorialDef on either route, while
 * those read from an archive are added by the list itself. Lookups return the first lesson that
 * fits.
 */
#include "game/Triggers/TutorialDefList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/Triggers/TutorialDef.h"

#include <cstring>

namespace
{
CNamedDefList<CTutorialDef>& GetTutorialList()
{
    // Built on first use, so the construction order of other statics does not matter.
    static CNamedDefList<CTutorialDef> list("Tutorial", NAMED_DEF_ALWAYS_NEW);
    return list;
}

class CTutorialDefTypeList : public CForwardingDefTypeList
{
public:
    CTutorialDefTypeList() : CForwardingDefTypeList(&GetTutorialList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewTutorialDef(name); }
};
} // namespace

CTutorialDef* NewTutorialDef(const char* name)
{
    CTutorialDef* tutorial = GetTutorialList().CreateNewIndexed(name);
    if (tutorial == nullptr) {
        EchoDebugMessage("NewTutorialDef FAILED - out of memory");
    }
    return tutorial;
}

int SaveTutorialDefs(CSaveArchive& archive)
{
    return GetTutorialList().SaveAll(archive);
}

int LoadTutorialDefs(CSaveArchive& archive)
{
    return GetTutorialList().LoadAllOrNothing(&archive);
}

void ResetTutorialDefs()
{
    GetTutorialList().ClearPass();
}

void UnloadTutorialDefs()
{
    GetTutorialList().DestroyPass();
}

CTutorialDef* GetTutorialDefByIndex(int32_t index)
{
    return GetTutorialList().GetAt(index);
}

int32_t GetTutorialDefCount()
{
    return int32_t(GetTutorialList().GetCount());
}

CTutorialDef* FindTutorialDef(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The name is hashed once and only hashes are compared, so two names with equal hashes would
    // count as the same.
    const int32_t hash = HashDefName(name);
    return GetTutorialList().FindIf([hash](const CTutorialDef* def) { return def->GetNameHash() == hash; });
}

CTutorialDef* FindTutorialByTrigger(const char* trigger)
{
    if (trigger == nullptr) {
        return nullptr;
    }
    // An empty trigger matches the first lesson that has none; OpenTutorialPage turns such a call
    // away beforehand.
    return GetTutorialList().FindIf(
        [trigger](const CTutorialDef* def) { return std::strcmp(def->GetTutorialTrigger().c_str(), trigger) == 0; });
}

std::unique_ptr<IDataDefTypeList> CreateTutorialDefList()
{
    return std::make_unique<CTutorialDefTypeList>();
}
