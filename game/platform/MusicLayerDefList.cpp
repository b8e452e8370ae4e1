/*
 * Passes the definition framework's whole-list steps to the one layered-music manager and keeps no
 * state of its own. Steps that create, save or load groups, or begin a replace, make the manager
 * when there is none. The other steps only look for one and do nothing, or count zero, without it.
 */
#include "game/platform/MusicLayerDefList.h"

#include "game/Defs/IDataDefTypeList.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"

namespace
{
CMusicLayerGroupManager* ObtainManager()
{
    return ObtainMusicLayerGroupManager();
}

class CMusicLayerGroupDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override
    {
        CMusicLayerGroupManager* manager = ObtainManager();
        return manager != nullptr ? manager->CreateGroup(name) : nullptr;
    }
    int SaveAll(CSaveArchive& archive) override
    {
        // Made when absent, so that even without groups a block with a count of 0 is written,
        // which LoadAll can read back.
        CMusicLayerGroupManager* manager = ObtainManager();
        return manager != nullptr ? manager->Save(archive) : 0;
    }
    int LoadAll(CSaveArchive& archive) override
    {
        CMusicLayerGroupManager* manager = ObtainManager();
        return manager != nullptr ? manager->Load(archive) : 0;
    }
    void ClearPass() override
    {
        if (CMusicLayerGroupManager* manager = GetMusicLayerGroupManager()) {
            manager->ClearAllLayers();
        }
    }
    void DestroyPass() override
    {
        if (CMusicLayerGroupManager* manager = GetMusicLayerGroupManager()) {
            manager->RemoveAllGroups();
        }
    }
    // Groups resolve nothing after loading: the layers name their files,
    // which the sound system looks up when a group plays.
    int FinishLoading(EDataDefFinishPass) override { return 1; }
    void BeginReplace() override
    {
        // The manager must exist before the replace starts: it records that a replace is running.
        // Were it first made by the load that follows, RollbackReplace would find no replace under
        // way and leave the newly loaded groups in place.
        if (CMusicLayerGroupManager* manager = ObtainManager()) {
            manager->BeginReplace();
        }
    }
    void CommitReplace() override
    {
        if (CMusicLayerGroupManager* manager = GetMusicLayerGroupManager()) {
            manager->CommitReplace();
        }
    }
    void RollbackReplace() override
    {
        if (CMusicLayerGroupManager* manager = GetMusicLayerGroupManager()) {
            manager->RollbackReplace();
        }
    }
    size_t GetCount() const override
    {
        const CMusicLayerGroupManager* manager = GetMusicLayerGroupManager();
        return manager != nullptr ? manager->GetGroupCount() : 0;
    }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        if (const CMusicLayerGroupManager* manager = GetMusicLayerGroupManager()) {
            manager->CollectGroups(out);
        }
    }
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateMusicLayerGroupDefList()
{
    return std::make_unique<CMusicLayerGroupDefList>();
}
