#pragma once

#include "game/TileDesigns/TileDesignGraphicKey.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataDefObject;
class CSaveArchive;
class CTileDesign;
class CTileDesignObject;
class CTileDesignPath;
class CTileDesignPathWaypoint;
class IDataDefTypeList;
struct SDateTime;

// The program-wide owner of tile designs: the registry of designs (one
// reference each, found by name hash), the staging lists where objects,
// paths and waypoints read from XML wait until every file is read, the two
// folders of design files, and the loading, linking, saving, cloning,
// deleting and unloading of designs. Global functions and data; nothing
// instantiates it.
//
// XML elements are staged under their parent's internal name followed by
// their own "InternalName" ("TD_Shrine" + "_obj0"): two files that read the
// same design fill the same staged elements. A waypoint stages under its
// path's staged name, so that equal path names of two designs never meet.
// LinkStagedElements then copies each staged element into its holder and
// empties the staging lists.
//
// A design is emptied (CTileDesign::Clear) before the registry drops it:
// its elements hold it, and that cycle would keep it alive.
//
// File names come from design names: a name of other than letters, digits,
// blanks and "_-+()&'" (bytes above 127 allowed) is refused with an "ERROR: "
// line, and so is a path that does not resolve inside its folder.
//
// Threads: three recursive locks. The designs lock guards the registry
// against the loading threads, the game thread and the graphics thread;
// the staged lock guards the staging lists (the loading threads); the
// folder lock is taken while a folder is set or read. A design's own locks
// are taken inside the designs lock. The unloading steps and the archive run
// while no loading thread runs.
class CTileDesignManager
{
public:
    CTileDesignManager() = delete;

    // The clone marker, one blank on each side.
    static constexpr const char* CLONE_MARKER = " ^CLONE^ ";
    static constexpr int32_t SHADOW_DECAL_SIZE = 128;

    // --- registry ---
    // A new design of that internal and display name, registered when
    // registerIt is set; one reference for the caller. Null for a null name.
    static CTileDesign* CreateTileDesign(const char* name, const char* displayName, int registerIt);
    // 0 for null; with a design of its name registered, 0 unless replace,
    // which unloads that one first. Then listed with a reference: 1.
    static int RegisterTileDesign(CTileDesign* design, int replace);
    // ---- the tile editor's save (TileEditorWndDesigns.cpp) ----
    // Takes the design out of the registry and nothing more: its objects,
    // paths, effects and file stay, and the registry's reference goes. 1
    // when it was listed.
    static int UnlistTileDesign(CTileDesign* design);
    static uint32_t GetTileDesignCount();
    // One reference for the caller; null outside the list.
    static CTileDesign* GetTileDesign(uint32_t index);
    // Empties and drops the first design of that name (any letter case).
    static bool UnloadTileDesign(const char* name);

    // --- folders: where design files are read, saved and deleted ---
    static void SetCoreTilesFolder(const std::string& folder);
    static void SetUserTilesFolder(const std::string& folder);
    static std::string GetCoreTilesFolder();
    // Reads every design file of the user folder (after the core designs,
    // so that one of a core design's name adds to it) and links what was
    // staged. The number of files that could not be read; 0 without a
    // user folder.
    static uint32_t LoadUserTileDesigns();
    static std::string GetUserTilesFolder();
    // Core designs are the game's own: only the tile editor may delete
    // their files. It raises this flag; the game never does.
    static void SetCoreDeletionAllowed(bool allowed);
    // The path a design of that name saves to: the core or user folder, the
    // name and ".xml". Empty, after an "ERROR: " line, for an unsafe name, a
    // missing folder setting or a path resolving outside the folder.
    static std::string MakeTileDesignPath(const std::string& name, bool core);

    // --- files of single designs ---
    // Writes the design of that name to its file; 1 when written. A clone
    // takes its base name (the part before the clone marker): with
    // overwrite the registered design of that name is retired once the
    // clone's file is in place (written to a temporary file, then renamed),
    // without it a taken base name answers 0. With rename a non-clone
    // first takes the name made from its display name. On failure the old
    // name and clone flag are back and nothing on disk has changed.
    static int SaveTileDesign(const char* name, int overwrite, int rename);
    // Drops the registered design of exactly that name (letter case counts).
    // A clone only leaves the registry (1). Any other design first loses its
    // children's holder links, then leaves the registry and its file is
    // deleted: the answer is whether that worked. A core design's file is
    // deleted only while SetCoreDeletionAllowed is on; otherwise "ERROR: "
    // and 0 with the design still registered.
    static int DeleteTileDesign(const char* name);
    // A new unregistered design (one reference, in out) named the source's
    // name, the clone marker and a unique suffix, with the source's fields,
    // copies of its objects and paths and its effect triggers (shared).
    // Null lighting is the world's default. out is null for a null source.
    static void CloneTileDesign(CTileDesign*& out, CTileDesign* source, const SDefColor* colours,
                                const CDataDefObject* keyDefinition, const STileDesignLighting* lighting);
    // Queues the shadow decal task for the design and names both its
    // shadows "<base name>_shadow.png". Null does nothing.
    static void GenerateShadowDecal(CTileDesign* design);
    // The part of a design name before the clone marker (all of it without).
    static std::string GetBaseName(const std::string& name);

    // --- archive of the definition image ---
    // int32 count, then per design its internal name and its record.
    static int SaveAll(CSaveArchive* archive);
    // Reads what SaveAll wrote into the registry (a design of a listed name
    // reads its record again). 1 when read whole; 0 after "ERROR: ".
    static int LoadAll(CSaveArchive* archive);
    // int32 count, then each staged element's record.
    static int SaveStagedObjects(CSaveArchive* archive);
    static int LoadStagedObjects(CSaveArchive* archive);
    static int SaveStagedPaths(CSaveArchive* archive);
    static int LoadStagedPaths(CSaveArchive* archive);
    static int SaveStagedWaypoints(CSaveArchive* archive);
    static int LoadStagedWaypoints(CSaveArchive* archive);

    // --- XML loading ---
    // The after-load step: LinkStagedElements.
    static int OnAllXMLLoaded();
    // Copies every staged object into its design (bound to its prop model),
    // every staged waypoint into its path, then every staged path into its
    // design, and empties the staging lists. Elements without a holder are
    // logged and dropped.
    static void LinkStagedElements();
    static uint32_t GetStagedObjectCount();
    static uint32_t GetStagedPathCount();
    static uint32_t GetStagedWaypointCount();

    // --- unloading, in the definition framework's two steps ---
    // First: every design and staged element lets go of what it holds.
    static void ReleaseAllReferences();
    static void ReleaseStagedObjectReferences();
    static void ClearStagedPaths();
    static void ClearStagedWaypointParents();
    // Second: everything is destroyed and the lists emptied.
    static void UnloadAll();
    static void UnloadStagedObjects();
    static void UnloadStagedPaths();
    static void UnloadStagedWaypoints();

    // --- graphics housekeeping, under the designs lock ---
    static void ReleaseAllGraphics();
    static void FreeUnusedGraphics();
    static void ClearAllGraphicCaches();
};

// One reference for the caller; null for null, no match or an empty list.
// The name's hash is compared, so letter case does not matter.
CTileDesign* FindTileDesign(const char* name);
// Whether a design of that name is registered; never for null or "".
bool IsTileDesignRegistered(const char* name);
// FindTileDesign, else a new registered design with the display name
// "New Tile".
CTileDesign* FindOrCreateTileDesign(const char* name);

// The factory's steps for the XML children of designs and paths: the staged
// element of "<holder name><name>", found or made, with the holder as
// holder and one reference for the caller. Null without a holder.
CTileDesignObject* CreateTileDesignObjectForXML(CTileDesign* design, const char* name);
CTileDesignPath* CreateTileDesignPathForXML(CTileDesign* design, const char* name);
CTileDesignPathWaypoint* CreateTileDesignPathWaypointForXML(CTileDesignPath* path, const char* name);
// Staged elements by their staged name's hash, with one reference; null
// when none.
CTileDesignObject* FindStagedTileDesignObject(const char* name);
CTileDesignPath* FindStagedTileDesignPath(const char* name);
CTileDesignPathWaypoint* FindStagedTileDesignPathWaypoint(const char* name);
// New staged elements of that staged name, one reference for the caller.
CTileDesignObject* CreateStagedTileDesignObject(const char* name);
CTileDesignPath* CreateStagedTileDesignPath(const char* name);
CTileDesignPathWaypoint* CreateStagedTileDesignPathWaypoint(const char* name);

// The definition's display name (a tile design's; else its internal name)
// in lower case with every white-space character removed.
void MakeNameFromDisplayName(std::string& out, const CDataDefObject* definition);
// The last-write time of the file the definition was read from. 1, or 0
// for null or a file that cannot be read.
int GetDefSourceFileTime(const CDataDefObject* definition, SDateTime& time);

// The registry's drivers of the four tags (TileDesignDefLists.cpp).
std::unique_ptr<IDataDefTypeList> CreateTileDesignDefList();
std::unique_ptr<IDataDefTypeList> CreateTileDesignObjectDefList();
std::unique_ptr<IDataDefTypeList> CreateTileDesignPathDefList();
std::unique_ptr<IDataDefTypeList> CreateTileDesignPathWaypointDefList();
