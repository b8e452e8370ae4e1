/*
 * Adapts the map manager to the interface through which definition lists are driven. It keeps no
 * records or state of its own: each call looks the manager up and passes the work on. A definition
 * enters through Obtain, which finds or creates its map and marks it for online games; saving,
 * loading, resetting and replacing then act on the manager's records.
 */
#include "game/multiplayer/MultiplayerMapDefList.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"

namespace
{
class CMultiplayerMapDefList : public IDataDefTypeList
{
public:
    // The returned record stays the manager's. Two definitions of one name reach the same record,
    // so the later one fills in over the earlier.
    CDataDefObject* Obtain(const char* name) override
    {
        MapManager* maps = GetMapManager();
        if (maps == nullptr) {
            EchoDebugMessage("ERROR: a MultiplayerMap definition '%s' came before the map manager exists",
                             name != nullptr ? name : "");
            return nullptr;
        }
        int existed = 0;
        CMultiplayerMapData* map = maps->FindOrAddMap(name, &existed);
        if (map != nullptr) {
            // Nothing else ever marks a map for online games outside a
            // definition image: the definitions are the list of those maps.
            map->SetMultiplayer(true);
        }
        return map;
    }
    // Without a manager the answer is 0, the same as in LoadAll.
    int SaveAll(CSaveArchive& archive) override
    {
        MapManager* maps = GetMapManager();
        return maps != nullptr ? maps->SaveMaps(&archive) : 0;
    }
    int LoadAll(CSaveArchive& archive) override
    {
        MapManager* maps = GetMapManager();
        return maps != nullptr ? maps->LoadMaps(&archive) : 0;
    }
    // The records stay registered for the whole run: an unload only puts
    // what the definitions set back to its initial values.
    void ClearPass() override { ForManager(&MapManager::ResetMaps); }
    // Destroying does the same as clearing, since the records outlive the definitions.
    void DestroyPass() override { ForManager(&MapManager::ResetMaps); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The manager is told once the main pass is reached; other passes need nothing here and
        // still report success.
        if (pass == DATADEF_FINISH_MAIN) {
            ForManager(&MapManager::OnDefinitionsLoaded);
        }
        return 1;
    }
    void BeginReplace() override { ForManager(&MapManager::BeginReplace); }
    void CommitReplace() override { ForManager(&MapManager::CommitReplace); }
    void RollbackReplace() override { ForManager(&MapManager::RollbackReplace); }
    size_t GetCount() const override
    {
        const MapManager* maps = GetMapManager();
        return maps != nullptr ? maps->GetMapCount() : 0;
    }
    // Appends to the list and leaves what the caller already has in it.
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        if (const MapManager* maps = GetMapManager()) {
            for (CMultiplayerMapData* map : maps->GetMaps()) {
                out.push_back(map);
            }
        }
    }

private:
    // Runs one manager step given as a member function pointer, and quietly does nothing while
    // there is no manager.
    static void ForManager(void (MapManager::*step)())
    {
        if (MapManager* maps = GetMapManager()) {
            (maps->*step)();
        }
    }
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateMultiplayerMapDefList()
{
    return std::make_unique<CMultiplayerMapDefList>();
}
