/*
 * Keeps the program's one list of training grades and gives the definition registry the calls to
 * create, save, load, reset, link and release them. Entries come from CreateUnitQualityType, one
 * at a time, or from LoadUnitQualityTypes, a whole block that is taken back if any record fails.
 * The functions that walk the list hold its lock for the whole walk. CreateUnitQualityTypeDefList
 * bundles them for the registry, whose bonus pass must come after loading, when the prerequisites
 * are in place.
 */
#include "game/Defs/UnitQualityTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitQualityType.h"

#include <mutex>
#include <new>

namespace
{
CRefDefList<CUnitQualityType>& GetUnitQualityTypeList()
{
    // Built on first use, so other static objects may call in during start-up whatever the order
    // of initialisation.
    static CRefDefList<CUnitQualityType> list("ReleaseUnitQualityTypes");
    return list;
}

// The least a stored type takes: the base form (four texts, three int32),
// three texts, the multiplier and two counts.
constexpr size_t UNIT_QUALITY_TYPE_MIN_BYTES = 4 * 4 + 3 * 4 + 3 * 4 + 4 + 2 * 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_UNIT_QUALITY_TYPES = 1024;

// The registry's steps, with the technology links in their own pass.
class CUnitQualityTypeDefList : public CRefRegistryDefTypeList<CUnitQualityType>
{
public:
    using CRefRegistryDefTypeList<CUnitQualityType>::CRefRegistryDefTypeList;

    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Only the technology bonus pass is handled here; the base class answers the others.
        if (pass == DATADEF_FINISH_TECH_BONUS) {
            RegisterQualityTechBonuses();
            return 1;
        }
        return CRefRegistryDefTypeList<CUnitQualityType>::FinishLoading(pass);
    }
};
} // namespace

CUnitQualityType* CreateUnitQualityType(const char* name)
{
    CUnitQualityType* type = new (std::nothrow) CUnitQualityType();
    if (type == nullptr) {
        EchoDebugMessage("NewUnitQualityType FAILED - out of memory");
        return nullptr;
    }
    type->SetKeepAlive(1);
    if (name != nullptr) {
        // The name is set before the type is appended, so no other thread can find it in the list
        // unnamed.
        type->SetInternalName(name, 0);
    }
    GetUnitQualityTypeList().Append(type);
    // The list keeps the reference the object was created with; this second one is the caller's to
    // release.
    type->AddRef();
    return type;
}

int32_t GetUnitQualityTypeCount()
{
    return int32_t(GetUnitQualityTypeList().GetCount());
}

CUnitQualityType* GetUnitQualityTypeByIndex(int32_t index)
{
    return GetUnitQualityTypeList().GetAt(index);
}

void SaveUnitQualityTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CUnitQualityType>& list = GetUnitQualityTypeList();
    // One lock covers the count and the records, so the number written matches what follows it.
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CUnitQualityType* type : list.Items()) {
        type->Save(archive);
    }
}

int LoadUnitQualityTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CUnitQualityType>& list = GetUnitQualityTypeList();
    std::lock_guard hold(list.GetLock());
    // Marks where this block starts. With 3 types listed and the second record of the block bad, 5
    // are listed at the failure, and DestroyFrom(3) removes the two new ones and keeps the first
    // three.
    const size_t before = list.Items().size();
    // The smallest record is 16 + 12 + 12 + 4 + 8 = 52 bytes. A field added to the record should
    // be added to that sum too.
    const uint32_t count = archive->ReadCount(UNIT_QUALITY_TYPE_MIN_BYTES);
    if (count > MAX_UNIT_QUALITY_TYPES) {
        archive->SetError("LoadUnitQualityTypes: more unit quality types than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CUnitQualityType* type = new (std::nothrow) CUnitQualityType();
        if (type == nullptr) {
            archive->SetError("LoadUnitQualityTypes: out of memory");
            break;
        }
        type->SetKeepAlive(1);
        // Listed before it is read, so a type that fails halfway is cleaned up by the same
        // DestroyFrom as the finished ones.
        list.Append(type);
        if (type->Load(archive) == 0) {
            // Setting the error ends the loop and sends the block to the clean-up below.
            archive->SetError("LoadUnitQualityTypes: a unit quality type could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadUnitQualityTypes: the unit quality type block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetUnitQualityTypes()
{
    CRefDefList<CUnitQualityType>& list = GetUnitQualityTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitQualityType* type : list.Items()) {
        type->Reset();
    }
}

void ReleaseUnitQualityTypes()
{
    GetUnitQualityTypeList().DestroyAll();
}

void RegisterQualityTechBonuses()
{
    CRefDefList<CUnitQualityType>& list = GetUnitQualityTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitQualityType* type : list.Items()) {
        type->LinkTechBonuses();
    }
}

std::unique_ptr<IDataDefTypeList> CreateUnitQualityTypeDefList()
{
    // The table is static, like the list, so both outlive the returned object. The first entry is
    // a lambda because CreateUnitQualityType returns the derived pointer type and the registry's
    // call returns the base one.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateUnitQualityType(name); },
        SaveUnitQualityTypes,
        LoadUnitQualityTypes,
        ResetUnitQualityTypes,
        ReleaseUnitQualityTypes,
        [] { GetUnitQualityTypeList().EndLoadAll(); },
    };
    return std::make_unique<CUnitQualityTypeDefList>(GetUnitQualityTypeList(), calls);
}
