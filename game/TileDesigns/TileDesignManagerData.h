#pragma once

#include "engine/Core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CTileDesign;
class CTileDesignObject;
class CTileDesignPath;
class CTileDesignPathWaypoint;

// A list of one reference per element with an index by name hash (the first
// element of each hash), so that a look-up costs the same for 50 designs
// as for 5,000.
template <class T>
struct STileDesignHashedList
{
    std::vector<T*> items;
    std::unordered_map<int32_t, T*> byHash;

    // Keeps the first element of a hash, as a scan in list order would.
    void Index(T* item) { byHash.emplace(item->GetNameHash(), item); }
    void Reindex()
    {
        byHash.clear();
        for (T* item : items) {
            Index(item);
        }
    }
    T* Find(int32_t hash) const
    {
        const auto found = byHash.find(hash);
        return found != byHash.end() ? found->second : nullptr;
    }
};

// The tile design manager's global data (TileDesignManager.h). Made on
// first use and never destroyed: designs may be released from other
// objects' destructors at exit.
struct STileDesignManagerData
{
    CRecursiveLock designsLock;
    CRecursiveLock stagedLock;
    CRecursiveLock folderLock;
    STileDesignHashedList<CTileDesign> designs;                     // designsLock
    std::vector<CTileDesign*> setAsideDesigns;                      // an image load's transaction
    STileDesignHashedList<CTileDesignObject> stagedObjects;         // stagedLock
    STileDesignHashedList<CTileDesignPath> stagedPaths;             // stagedLock
    STileDesignHashedList<CTileDesignPathWaypoint> stagedWaypoints; // stagedLock
    std::string coreFolder;   // folderLock
    std::string userFolder;   // folderLock
    std::atomic<bool> coreDeletionAllowed{false};
};

STileDesignManagerData& GetTileDesignManagerData();
// Lets go of everything the design holds (paths, objects, graphics, its
// lists) so that the registry's release can free it. Under the designs lock.
void EmptyRegisteredTileDesign(CTileDesign* design);
// Empties and releases each design, logging one still held elsewhere.
void DropTileDesigns(std::vector<CTileDesign*>& designs);
