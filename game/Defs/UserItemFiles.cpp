#include "game/Defs/UserItemFiles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace
{
bool IsInUserItemFolder(const std::string& sourceFile, const std::string& itemsFolder)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(sourceFile).parent_path();
    return !sourceFile.empty() && std::filesystem::equivalent(parent, itemsFolder, error);
}
} // namespace

uint32_t LoadUserItemFiles(const std::string& userFolder)
{
    const std::string itemsFolder = JoinPath(userFolder, "Items");
    std::error_code error;
    if (!std::filesystem::is_directory(itemsFolder, error)) {
        return 0;
    }
    std::set<CGameItemType*> builtIn;
    for (int32_t i = 0; i < GetGameItemTypeCount(); ++i) {
        SmartPtr<CGameItemType> type;
        type.Attach(GetGameItemTypeByIndex(i, 0));
        if (type && !IsInUserItemFolder(type->GetSourceFile(), itemsFolder)) {
            builtIn.insert(type.Get());
        }
    }
    CDefinitionFolderLoader loader;
    loader.AddGroup({SDefinitionFolder{itemsFolder, false}});
    const uint32_t failures = loader.LoadAll(false);
    for (int32_t i = 0; i < GetGameItemTypeCount(); ++i) {
        SmartPtr<CGameItemType> type;
        type.Attach(GetGameItemTypeByIndex(i, 0));
        if (type && builtIn.count(type.Get()) != 0 && IsInUserItemFolder(type->GetSourceFile(), itemsFolder)) {
            EchoDebugMessage("WARNING: user item file %s overrides the built-in item type %s", type->GetSourceFile(),
                             type->GetInternalName());
        }
    }
    return failures;
}
