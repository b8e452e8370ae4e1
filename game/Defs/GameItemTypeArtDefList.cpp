/*
 * Keeps the program's item art defs in one shared list, together with the default unit model type.
 * Definitions enter through CreateGameItemTypeArtDef, by name, or through LoadGameItemTypeArtDefs,
 * as a block that is kept whole or dropped whole. The list and the default type have separate
 * locks, and no function here holds both at once. CreateGameItemTypeArtDefDefList binds these
 * functions to the definition framework, which then drives the same list.
 */
#include "game/Defs/GameItemTypeArtDefList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <mutex>
#include <new>

namespace
{
CRefDefList<CGameItemTypeArtDef>& GetItemArtDefList()
{
    // A function-local static is built on the first call, and C++ makes that first call
    // thread-safe, so the list does not depend on the initialisation order of other globals.
    static CRefDefList<CGameItemTypeArtDef> list("DestroyGameItemTypeArtDefs");
    return list;
}

std::mutex& GetDefaultItemModelTypeLock()
{
    static std::mutex lock;
    return lock;
}

std::string& GetDefaultItemModelTypeText()
{
    static std::string text;
    return text;
}

// Borrowed; under the list's lock.
CGameItemTypeArtDef* FindListedItemArtDef(const char* name)
{
    const int32_t nameHash = HashDefName(name);
    for (CGameItemTypeArtDef* artDef : GetItemArtDefList().Items()) {
        if (artDef->GetNameHash() == nameHash && platform::EqualsNoCase(artDef->GetInternalName(), name)) {
            return artDef;
        }
    }
    return nullptr;
}
} // namespace

CGameItemTypeArtDef* FindGameItemTypeArtDef(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::lock_guard hold(GetItemArtDefList().GetLock());
    CGameItemTypeArtDef* artDef = FindListedItemArtDef(name);
    if (artDef != nullptr) {
        artDef->AddRef();
    }
    return artDef;
}

CGameItemTypeArtDef* CreateGameItemTypeArtDef(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        EchoDebugMessage("WARNING: GameItemTypeArtDef: an element without an internal name is skipped");
        return nullptr;
    }
    // One hold covers both the look-up and the append. With two separate holds, two threads could
    // both miss the same name and each list an art def for it.
    std::lock_guard hold(GetItemArtDefList().GetLock());
    if (CGameItemTypeArtDef* found = FindListedItemArtDef(name)) {
        found->AddRef();
        return found;
    }
    CGameItemTypeArtDef* artDef = new (std::nothrow) CGameItemTypeArtDef();
    if (artDef == nullptr) {
        EchoDebugMessage("ERROR: CreateGameItemTypeArtDef: out of memory for art def %s", name);
        return nullptr;
    }
    artDef->SetInternalName(name, 0);
    GetItemArtDefList().Append(artDef);
    // The list keeps the reference the object was created with; this second one belongs to the
    // caller.
    artDef->AddRef();
    return artDef;
}

int32_t GetGameItemTypeArtDefCount()
{
    return int32_t(GetItemArtDefList().GetCount());
}

void SaveGameItemTypeArtDefs(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    // Held for the whole write, so the count and the records that follow describe the same list.
    std::lock_guard hold(GetItemArtDefList().GetLock());
    WriteDefChildren(archive, GetItemArtDefList().Items());
}

int LoadGameItemTypeArtDefs(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetItemArtDefList().GetLock());
    // Marks where this block starts, so a failure can be undone without touching earlier art defs.
    // With 10 listed and the third record bad, entries 10 to 12 are dropped and 0 to 9 stay.
    const size_t before = GetItemArtDefList().Items().size();
    const uint32_t count = archive->ReadCount(MIN_DEF_CHILD_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CGameItemTypeArtDef* artDef = new (std::nothrow) CGameItemTypeArtDef();
        if (artDef == nullptr) {
            archive->SetError("out of memory while loading item art defs");
            break;
        }
        // Appended before it is read, so a half-read art def is already in the list and
        // DestroyFrom below drops it with the rest of the block.
        GetItemArtDefList().Append(artDef);
        if (artDef->Load(archive) == 0 || artDef->GetTypeID() != CGameItemTypeArtDef::TYPE_ID) {
            archive->SetError("an item art def could not be read");
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: GameItemTypeArtDef: the item art def block could not be read");
        GetItemArtDefList().DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetGameItemTypeArtDefs()
{
    std::lock_guard hold(GetItemArtDefList().GetLock());
    for (CGameItemTypeArtDef* artDef : GetItemArtDefList().Items()) {
        artDef->ReleasePacks();
    }
}

void DestroyGameItemTypeArtDefs()
{
    // Packs go first: an art def that someone else still references outlives the list's reference,
    // but no longer holds its packs.
    ResetGameItemTypeArtDefs();
    GetItemArtDefList().DestroyAll();
}

void SetDefaultItemModelType(const char* modelType)
{
    std::lock_guard<std::mutex> hold(GetDefaultItemModelTypeLock());
    // Null is turned into "" here because assigning a null pointer to a std::string is undefined
    // behaviour.
    GetDefaultItemModelTypeText() = modelType != nullptr ? modelType : "";
}

std::string GetDefaultItemModelType()
{
    // The return value is copied while the lock is held, so a later SetDefaultItemModelType cannot
    // change the text the caller has.
    std::lock_guard<std::mutex> hold(GetDefaultItemModelTypeLock());
    return GetDefaultItemModelTypeText();
}

void SetDefaultItemModelTypeForFaction(const CDataDefObject* faction)
{
    // Stays empty unless both the faction and its unit type are found, and is stored regardless,
    // so the type from an earlier call never lingers.
    std::string modelType;
    if (const auto* config = dynamic_cast<const CFactionConfig*>(faction)) {
        SmartPtr<CUnitType> unitType;
        unitType.Attach(FindUnitTypeByName(config->GetGenericMaleUnitType().c_str()));
        if (unitType) {
            modelType = unitType->GetUnitModelType();
        }
    }
    SetDefaultItemModelType(modelType.c_str());
}

std::unique_ptr<IDataDefTypeList> CreateGameItemTypeArtDefDefList()
{
    // Static, so the table lives on after this function returns. The first entry is a lambda
    // because the create function returns the derived pointer type, and a function pointer with
    // another return type would not convert.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateGameItemTypeArtDef(name); },
        SaveGameItemTypeArtDefs,
        LoadGameItemTypeArtDefs,
        ResetGameItemTypeArtDefs,
        DestroyGameItemTypeArtDefs,
        [] {},
    };
    return std::make_unique<CRefRegistryDefTypeList<CGameItemTypeArtDef>>(GetItemArtDefList(), calls);
}
