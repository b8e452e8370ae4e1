/*
 * Keeps the campaign defs in one shared list and offers it in two ways: as free functions for game
 * code and as a driver object for the def registry. Both reach the same static list, so a def made
 * through one is found through the other. The game context refers to the def being played, so
 * unloading and both ends of a replacement clear that selection before they touch the list.
 */
#include "game/Triggers/CampaignDefList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"

#include <cstring>

namespace
{
CNamedDefList<CCampaignDef>& GetCampaignList()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // source files are constructed.
    static CNamedDefList<CCampaignDef> list("Campaign", NAMED_DEF_REUSE_FOUND);
    return list;
}

class CCampaignDefTypeList : public CForwardingDefTypeList
{
public:
    CCampaignDefTypeList() : CForwardingDefTypeList(&GetCampaignList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewCampaignDef(name); }
    // Goes through the free function so that the context's selection is cleared here too.
    void DestroyPass() override { UnloadCampaignDefs(); }
    // Either end of a replacement destroys one set of defs: the context lets
    // go of its def first (a loaded game selects its campaign again by name).
    void CommitReplace() override
    {
        GetShellGameContext().SetCampaign(nullptr);
        CForwardingDefTypeList::CommitReplace();
    }
    void RollbackReplace() override
    {
        GetShellGameContext().SetCampaign(nullptr);
        CForwardingDefTypeList::RollbackReplace();
    }
};
} // namespace

CCampaignDef* NewCampaignDef(const char* name)
{
    CCampaignDef* campaign = GetCampaignList().FindOrAdd(name);
    if (campaign == nullptr) {
        EchoDebugMessage("NewCampaignDef FAILED - out of memory");
    }
    return campaign;
}

CCampaignDef* FindCampaignDef(const char* name)
{
    // strcmp has no defined result for a null pointer, so null is answered before the search
    // starts.
    if (name == nullptr) {
        return nullptr;
    }
    return GetCampaignList().FindIf(
        [name](const CCampaignDef* def) { return std::strcmp(def->GetInternalName(), name) == 0; });
}

CCampaignDef* GetCampaignDefByIndex(int32_t index)
{
    return GetCampaignList().GetAt(index);
}

int32_t GetCampaignDefCount()
{
    return int32_t(GetCampaignList().GetCount());
}

int FinishLoadingCampaignDefs()
{
    return GetCampaignList().FinishLoading(DATADEF_FINISH_MAIN);
}

int SaveCampaignDefs(CSaveArchive& archive)
{
    return GetCampaignList().SaveAll(archive);
}

int LoadCampaignDefs(CSaveArchive& archive)
{
    return GetCampaignList().LoadAllOrNothing(&archive);
}

void ResetCampaignDefs()
{
    GetCampaignList().ClearPass();
}

void UnloadCampaignDefs()
{
    // The game context holds a reference on the def being played.
    GetShellGameContext().SetCampaign(nullptr);
    GetCampaignList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateCampaignDefList()
{
    return std::make_unique<CCampaignDefTypeList>();
}
