/*
 * Ties tile designs to their XML files: saves, deletes and clones designs and loads the user's
 * folder. SaveTileDesign and DeleteTileDesign change the registry under the designs lock and get
 * their file path from MakeTileDesignPath, which checks the name and answers an empty string when
 * it refuses. A clone is created under its source's name plus a marker; saving it gives it the
 * base name and puts it in the original's place. After a name or the list changes, the registry
 * has to be reindexed before the next lookup by name.
 */
#include "game/TileDesigns/TileDesignManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Tasks/GenerateShadowDecalTask.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManagerData.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// Letters, digits, blanks and "_-+()&'", and the bytes of UTF-8 letters:
// nothing that names a folder, a drive, a parent or a wildcard.
bool IsSafeTileDesignName(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        // std::isalnum is defined only for EOF and values an unsigned char can hold, while a plain
        // char may be negative for UTF-8 bytes.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 128 || std::isalnum(byte) != 0 || std::strchr(" _-+()&'", c) != nullptr) {
            continue;
        }
        // A dot is not in the list, so "../roof" fails at its first character while "roof (2)"
        // passes.
        return false;
    }
    return true;
}

// The design's name and clone flag as they were, for a save that fails.
struct SKeptName
{
    std::string name;
    int32_t clone;
};

void RestoreName(STileDesignManagerData& data, CTileDesign* design, const SKeptName& kept)
{
    design->SetInternalName(kept.name.c_str(), 1);
    design->SetClone(kept.clone);
    data.designs.Reindex();
}

// Takes the design out of the registry (without touching its file): its
// children let go of it first, then the registry's reference goes.
void RetireTileDesign(STileDesignManagerData& data, CTileDesign* design)
{
    std::vector<CTileDesign*>& items = data.designs.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == design) {
            std::vector<CTileDesign*> dropped = {design};
            items.erase(items.begin() + std::ptrdiff_t(i));
            data.designs.Reindex();
            DropTileDesigns(dropped);
            return;
        }
    }
}
} // namespace

std::string CTileDesignManager::GetBaseName(const std::string& name)
{
    // Cuts at the first marker, so a clone of a clone, whose name holds two markers, still leads
    // back to the original name. A name without a marker comes back whole.
    const size_t marker = name.find(CLONE_MARKER);
    return marker == std::string::npos ? name : name.substr(0, marker);
}

// Answers an empty string after logging the reason, so callers need only test for it and log
// nothing more.
std::string CTileDesignManager::MakeTileDesignPath(const std::string& name, bool core)
{
    if (!IsSafeTileDesignName(name)) {
        EchoDebugMessage("ERROR: CTileDesignManager: '%s' cannot name a tile design file", name.c_str());
        return std::string();
    }
    const std::string folder = core ? GetCoreTilesFolder() : GetUserTilesFolder();
    if (folder.empty()) {
        EchoDebugMessage("ERROR: CTileDesignManager: no %s tiles folder is set for '%s'", core ? "core" : "user",
                         name.c_str());
        return std::string();
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path path = std::filesystem::weakly_canonical(root / (name + ".xml"), error);
    // A file that is a link out of the folder resolves elsewhere.
    if (error || path.parent_path() != root) {
        EchoDebugMessage("ERROR: CTileDesignManager: the file of '%s' resolves outside %s", name.c_str(),
                         folder.c_str());
        return std::string();
    }
    return path.string();
}

// Writes the design to its file and returns 1 once the file is in place, else 0 with the name and
// clone flag as before. A clone takes its base name and replaces the original, which needs
// overwrite if the original is still registered. For a design that is no clone, rename first
// derives a new name from the display name.
int CTileDesignManager::SaveTileDesign(const char* name, int overwrite, int rename)
{
    CTileDesign* design = FindTileDesign(name);
    if (design == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    const SKeptName kept = {design->GetInternalName(), design->IsClone()};
    CTileDesign* original = nullptr;
    if (kept.clone != 0) {
        const std::string base = GetBaseName(kept.name);
        original = FindTileDesign(base.c_str());
        // A clone whose name holds no marker finds itself under its base name. It is then no
        // original to replace, and retiring it after the save would remove the very design just
        // written.
        if (original == design) {
            original->Release();
            original = nullptr;
        }
        // Nothing has been changed at this point, so both references are given back and no name
        // has to be restored.
        if (original != nullptr && overwrite == 0) {
            original->Release();
            design->Release();
            return 0;
        }
        design->SetInternalName(base.c_str(), 1);
        design->SetClone(0);
    } else if (rename != 0) {
        std::string made;
        MakeNameFromDisplayName(made, design);
        design->SetInternalName(made.c_str(), 1);
    }
    int result = 0;
    const std::string path = MakeTileDesignPath(design->GetInternalName(), design->IsCore() != 0);
    std::error_code error;
    if (path.empty()) {
        // Logged by MakeTileDesignPath.
    } else if (overwrite == 0 && original == nullptr && std::filesystem::exists(path, error)) {
        EchoDebugMessage("ERROR: CTileDesignManager::SaveTileDesign: %s exists", path.c_str());
    } else {
        // Written beside the target and renamed over it: a write that
        // breaks off leaves the old file (and the original design) whole.
        const std::string temporary = path + ".saving";
        if (FAILED(design->WriteXML(temporary.c_str(), 1))) {
            EchoDebugMessage("ERROR: CTileDesignManager::SaveTileDesign: %s could not be written", temporary.c_str());
        } else {
            std::filesystem::rename(temporary, path, error);
            if (error) {
                EchoDebugMessage("ERROR: CTileDesignManager::SaveTileDesign: %s could not replace %s: %s",
                                 temporary.c_str(), path.c_str(), error.message().c_str());
            } else {
                result = 1;
            }
        }
        std::error_code ignored;
        // After a rename that worked there is nothing left to remove; after a failed write or
        // rename this clears what was written.
        std::filesystem::remove(temporary, ignored);
    }
    if (result == 0) {
        RestoreName(data, design, kept);
    } else {
        design->SetSourceFile(path.c_str());
        if (original != nullptr) {
            // Its file now holds the clone: only the registry entry goes.
            RetireTileDesign(data, original);
        }
        data.designs.Reindex();
    }
    if (original != nullptr) {
        original->Release();
    }
    design->Release();
    return result;
}

// Removes the design with exactly this name, case included. A clone only leaves the registry; any
// other design also loses its file. The result is 0 when nothing matched, when a core design may
// not be deleted, when the path is refused or when the file could not be removed; in that last
// case the design has left the registry all the same.
int CTileDesignManager::DeleteTileDesign(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    std::vector<CTileDesign*>& items = data.designs.items;
    for (size_t i = 0; i < items.size(); ++i) {
        CTileDesign* design = items[i];
        if (std::strcmp(design->GetInternalName(), name) != 0) {
            continue;
        }
        if (design->IsClone() != 0) {
            // The children's references on the clone have to go first, or the release below could
            // not free it.
            design->DetachChildren();
            items.erase(items.begin() + std::ptrdiff_t(i));
            data.designs.Reindex();
            design->Release();
            return 1;
        }
        if (design->IsCore() != 0 && !data.coreDeletionAllowed) {
            EchoDebugMessage("ERROR: CTileDesignManager::DeleteTileDesign: '%s' is a core design; only the tile "
                             "editor deletes core files",
                             name);
            return 0;
        }
        // The path is worked out before the design is retired: a refused path then leaves the
        // registry as it was, and the design may already be freed afterwards.
        const std::string path = MakeTileDesignPath(name, design->IsCore() != 0);
        if (path.empty()) {
            return 0;
        }
        RetireTileDesign(data, design);
        std::error_code error;
        const bool removed = std::filesystem::remove(path, error);
        if (!removed) {
            EchoDebugMessage("WARNING: CTileDesignManager::DeleteTileDesign: %s could not be deleted", path.c_str());
        }
        return removed ? 1 : 0;
    }
    return 0;
}

// Builds an unsaved copy under the source's name plus the marker and a unique suffix. The out
// pointer is set last, so a null source or a failed creation leaves it null.
void CTileDesignManager::CloneTileDesign(CTileDesign*& out, CTileDesign* source, const SDefColor* colours,
                                         const CDataDefObject* keyDefinition, const STileDesignLighting* lighting)
{
    out = nullptr;
    if (source == nullptr) {
        return;
    }
    std::string name = std::string(source->GetInternalName()) + CLONE_MARKER;
    AppendUniqueSuffix(name);
    CTileDesign* clone = CreateTileDesign(name.c_str(), source->GetDisplayName().c_str(), 0);
    if (clone == nullptr) {
        return;
    }
    clone->SetClone(1);
    clone->SetCore(source->IsCore());
    clone->SetXMLLoaded(source->IsXMLLoaded());
    clone->SetSubTileFlags(source->GetSubTileFlags());
    clone->SetThumbnail(source->GetThumbnail());
    clone->SetDecalName(source->GetDecalName());
    clone->SetLowResShadow(source->GetLowResShadow());
    clone->SetHighResShadow(source->GetHighResShadow());
    clone->SetShadowTransparency(source->GetShadowTransparency());
    float rgba[4];
    for (int32_t slot = 0; slot < CTileDesign::COLOR_SLOT_COUNT; ++slot) {
        // Slots without an override are skipped, so they stay open for the caller's colours, which
        // AddObjectCopy fills in.
        if (source->GetOverrideColor(slot, rgba) != 0) {
            clone->SetOverrideColor(slot, rgba);
        }
    }
    for (uint32_t i = 0;; ++i) {
        CTileDesignObject* object = source->GetObject(i);
        if (object == nullptr) {
            break;
        }
        clone->AddObjectCopy(object, colours, CTileDesign::COLOR_SLOT_COUNT, keyDefinition, lighting, nullptr);
        object->Release();
    }
    for (uint32_t i = 0;; ++i) {
        CTileDesignPath* path = source->GetPath(i);
        if (path == nullptr) {
            break;
        }
        clone->AddPathCopy(path);
        path->Release();
    }
    // Shared, not copied: the triggers are read-only once loaded.
    for (CEffectTriggerDef* trigger : source->GetEffectTriggers()) {
        clone->AddChild(trigger);
    }
    out = clone;
}

// A missing or unset user folder is no failure: the result is 0, and LinkStagedElements runs all
// the same.
uint32_t CTileDesignManager::LoadUserTileDesigns()
{
    const std::string folder = GetUserTilesFolder();
    std::error_code error;
    uint32_t failures = 0;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
        CDefinitionFolderLoader loader;
        loader.AddGroup({SDefinitionFolder{folder, false}});
        failures = loader.LoadAll(false);
    }
    LinkStagedElements();
    return failures;
}

void CTileDesignManager::GenerateShadowDecal(CTileDesign* design)
{
    if (design == nullptr) {
        return;
    }
    auto* task = new CGenerateShadowDecalTask(design, SHADOW_DECAL_SIZE, 0);
    // This reference keeps the task alive past AddTask, so that its file name can still be read
    // below.
    task->AddRef();
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(task);
    } else if (task->PerformTask()) {
        task->Complete();
    }
    // The name the task saves under: the design names its shadow file alike.
    const std::string shadow = task->GetShadowFileName();
    task->Release();
    design->SetLowResShadow(shadow);
    design->SetHighResShadow(shadow);
}

// Drops white space and lowers the rest, so "Old Stone Bridge" becomes "oldstonebridge". Other
// characters stay, even ones MakeTileDesignPath refuses. A definition that is no tile design gives
// its internal name, and null gives an empty string.
void MakeNameFromDisplayName(std::string& out, const CDataDefObject* definition)
{
    out.clear();
    if (definition == nullptr) {
        return;
    }
    const auto* design = dynamic_cast<const CTileDesign*>(definition);
    const std::string display = design != nullptr ? design->GetDisplayName() : definition->GetInternalName();
    for (const char c : display) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isspace(byte) != 0) {
            continue;
        }
        out += char(std::tolower(byte));
    }
}

int GetDefSourceFileTime(const CDataDefObject* definition, SDateTime& time)
{
    if (definition == nullptr) {
        return 0;
    }
    return GetFileLastWriteTime(definition->GetSourceFile(), time);
}
