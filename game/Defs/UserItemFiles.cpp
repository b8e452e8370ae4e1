/*
 * Reads definition files from six subfolders of the user's folder and logs which built-in
 * definitions they replace. Each public function hands one template its subfolder, a word for the
 * log and a pair of functions that count and fetch the definitions of one registry. The template
 * notes what the registry holds, loads the folder, then walks the registry again for noted
 * definitions whose source file now lies in that folder. The small functions ahead of the public
 * ones fit registries of other signatures to that pair.
 */
#include "game/Defs/UserItemFiles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace
{
// Answers whether a definition's source file lies in the user's folder.
// Definitions share a handful of folders, so each folder is compared with
// the user's (two file-system look-ups) once, not once per definition.
class CUserFolderTest
{
public:
    explicit CUserFolderTest(const std::string& folder) : m_folder(folder) {}

    bool Contains(const std::string& sourceFile)
    {
        // A definition without a source file counts as not the user's.
        if (sourceFile.empty()) {
            return false;
        }
        // Only the direct parent counts: for "Items/Old/a.xml" it is "Items/Old", which does not
        // match "Items".
        const std::string parent = std::filesystem::path(sourceFile).parent_path().string();
        const auto known = m_parents.find(parent);
        if (known != m_parents.end()) {
            return known->second;
        }
        std::error_code error;
        // Compares the folders on disk, not their spelling, so a relative and an absolute path to
        // one folder match. On an error, such as a folder that no longer exists, the answer is
        // false, and that answer is remembered too.
        const bool inside = std::filesystem::equivalent(parent, m_folder, error);
        m_parents.emplace(parent, inside);
        return inside;
    }

private:
    std::string m_folder;
    std::map<std::string, bool> m_parents;
};

// Reads every file of the folder and warns for each definition of the list
// that was there before and now comes from the folder. count and byIndex
// walk the definition list (byIndex gives one reference).
template <class T>
uint32_t LoadUserDefinitionFolder(const std::string& folder, const char* what, int32_t (*count)(),
                                  T* (*byIndex)(int32_t))
{
    std::error_code error;
    // Also true for a plain file of that name, so only a real folder goes on to the loader.
    if (!std::filesystem::is_directory(folder, error)) {
        return 0;
    }
    CUserFolderTest userFolder(folder);
    // Holds bare addresses without references; they are only compared later, never followed. A
    // definition is therefore reported only when the load refills the same object, while one newly
    // created by the load is not in the set.
    std::set<T*> builtIn;
    for (int32_t i = 0; i < count(); ++i) {
        SmartPtr<T> definition;
        // byIndex gives a reference, so Attach takes it over without adding another, and the
        // SmartPtr gives it back at the end of each round.
        definition.Attach(byIndex(i));
        if (definition && !userFolder.Contains(definition->GetSourceFile())) {
            builtIn.insert(definition.Get());
        }
    }
    CDefinitionFolderLoader loader;
    loader.AddGroup({SDefinitionFolder{folder, false}});
    const uint32_t failures = loader.LoadAll(false);
    // The count is asked again because the load may have added definitions.
    for (int32_t i = 0; i < count(); ++i) {
        SmartPtr<T> definition;
        definition.Attach(byIndex(i));
        if (definition && builtIn.count(definition.Get()) != 0 &&
            userFolder.Contains(definition->GetSourceFile())) {
            EchoDebugMessage("WARNING: user %s file %s overrides the built-in %s type %s", what,
                             definition->GetSourceFile(), what, definition->GetInternalName());
        }
    }
    return failures;
}

int32_t GetUserFileEffectCount()
{
    return int32_t(GetEffectSequencerCount());
}

// The registry's sequencer at that place of its key order, with a reference.
CEffectSequencerBlueprint* GetUserFileEffect(int32_t index)
{
    // Collecting gives a reference on every sequencer, so all but the wanted one must be released
    // here. With five sequencers and index 2, four are released and the third goes to the caller;
    // an index out of range releases all five and gives null.
    std::vector<CEffectSequencerBlueprint*> sequencers;
    CollectEffectSequencers(sequencers);
    CEffectSequencerBlueprint* found = nullptr;
    for (int32_t i = 0; i < int32_t(sequencers.size()); ++i) {
        if (i == index) {
            found = sequencers[size_t(i)];
        } else {
            sequencers[size_t(i)]->Release();
        }
    }
    return found;
}

// Supplies the second argument of the look-up, since the template calls byIndex with an index
// alone.
CFactionConfig* GetUserFileFaction(int32_t index)
{
    return GetFactionByIndex(index, 0);
}

CGameItemType* GetUserFileItemType(int32_t index)
{
    return GetGameItemTypeByIndex(index, 0);
}

int32_t GetUserFileStampCount()
{
    return int32_t(GetNumMapStamps());
}

CMapStamp* GetUserFileStamp(int32_t index)
{
    // A negative index would turn into a huge size_t, so it is answered with null before the
    // conversion.
    return index >= 0 ? GetMapStampByIndex(size_t(index)) : nullptr;
}

} // namespace

uint32_t LoadUserItemFiles(const std::string& userFolder)
{
    return LoadUserDefinitionFolder<CGameItemType>(JoinPath(userFolder, "Items"), "item", &GetGameItemTypeCount,
                                                   &GetUserFileItemType);
}

uint32_t LoadUserUnitDesigns(const std::string& userFolder)
{
    // The folder name comes from the unit type's own constant, and the unit registry's functions
    // already have the signatures the template needs.
    return LoadUserDefinitionFolder<CUnitType>(JoinPath(userFolder, CUnitType::DESIGN_FOLDER), "unit",
                                               &GetUnitTypeCount, &GetUnitTypeByIndex);
}

uint32_t LoadUserFactionFiles(const std::string& userFolder)
{
    return LoadUserDefinitionFolder<CFactionConfig>(JoinPath(userFolder, "Race"), "faction", &GetFactionCount,
                                                    &GetUserFileFaction);
}

uint32_t LoadUserRaceTypeFiles(const std::string& userFolder)
{
    return LoadUserDefinitionFolder<CRaceType>(JoinPath(userFolder, CRaceType::FILE_FOLDER), "race",
                                               &GetRaceTypeCount, &GetRaceTypeByIndex);
}

uint32_t LoadUserStampFiles(const std::string& userFolder)
{
    return LoadUserDefinitionFolder<CMapStamp>(JoinPath(userFolder, "Stamps"), "stamp", &GetUserFileStampCount,
                                               &GetUserFileStamp);
}

uint32_t LoadUserEffectFiles(const std::string& userFolder)
{
    return LoadUserDefinitionFolder<CEffectSequencerBlueprint>(JoinPath(userFolder, "Effects"), "effect",
                                                               &GetUserFileEffectCount, &GetUserFileEffect);
}
