#include "game/Defs/ImprovementTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"

#include <new>

namespace
{
CRefDefList<CImprovementType>& GetImprovementTypeRegistry()
{
    static CRefDefList<CImprovementType> registry("DeleteAllImprovementTypes");
    return registry;
}

std::recursive_mutex& GetImprovementTypeLock()
{
    return GetImprovementTypeRegistry().GetLock();
}
} // namespace

CImprovementType* FindOrCreateImprovementType(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        // No lookup could ever reach a nameless type, nor an improvement
        // name it: the element is skipped.
        EchoDebugMessage("WARNING: ImprovementType: an element without an internal name is skipped");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(GetImprovementTypeLock());
    // A second element of the same name fills the same type further.
    if (CImprovementType* found = FindImprovementTypeByName(name)) {
        return found;
    }
    CImprovementType* type = new (std::nothrow) CImprovementType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateImprovementType: out of memory for improvement type %s",
                         name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    GetImprovementTypeRegistry().Append(type);
    type->AddRef();
    return type;
}

int32_t GetImprovementTypeCount()
{
    return int32_t(GetImprovementTypeRegistry().GetCount());
}

CImprovementType* GetImprovementTypeByIndex(int32_t index)
{
    return GetImprovementTypeRegistry().GetAt(index);
}

CImprovementType* FindImprovementTypeByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return FindImprovementTypeByNameHash(HashDefName(name));
}

CImprovementType* FindImprovementTypeByNameHash(int32_t nameHash)
{
    if (nameHash == 0) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(GetImprovementTypeLock());
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        if (type->GetNameHash() == nameHash) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

void SaveImprovementTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(GetImprovementTypeLock());
    archive->WriteUInt32(uint32_t(GetImprovementTypeRegistry().Items().size()));
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        archive->WriteInt32(1);
        type->Save(archive);
    }
}

int LoadImprovementTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> hold(GetImprovementTypeLock());
    const size_t before = GetImprovementTypeRegistry().Items().size();
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        if (archive->ReadInt32() == 0) {
            continue;
        }
        CImprovementType* type = new (std::nothrow) CImprovementType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading improvement types");
            break;
        }
        GetImprovementTypeRegistry().Append(type);
        if (type->Load(archive) == 0) {
            archive->SetError("an improvement type could not be read");
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: ImprovementType: the improvement type block could not be read");
        GetImprovementTypeRegistry().DestroyFrom(before);
        return 0;
    }
    return 1;
}

void EndLoadImprovementTypes()
{
    GetImprovementTypeRegistry().EndLoadAll();
}

void ResetImprovementTypes()
{
    std::lock_guard<std::recursive_mutex> hold(GetImprovementTypeLock());
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        type->Reset();
    }
}

void DestroyImprovementTypes()
{
    GetImprovementTypeRegistry().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateImprovementTypeDefList()
{
    // The registry's view of the improvement types: the clear pass resets
    // every type, the destroy pass deletes them, the end-of-load main pass
    // links the upgrade chains.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return FindOrCreateImprovementType(name); },
        SaveImprovementTypes,
        LoadImprovementTypes,
        ResetImprovementTypes,
        DestroyImprovementTypes,
        EndLoadImprovementTypes,
    };
    return std::make_unique<CRefRegistryDefTypeList<CImprovementType>>(GetImprovementTypeRegistry(), calls);
}
