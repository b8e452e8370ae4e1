#include "game/Defs/UnitGroupingLookup.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitGroupingType.h"

#include <cstring>
#include <mutex>
#include <new>

namespace
{
CRefDefList<CUnitGroupingType>& GetUnitGroupingTypeList()
{
    static CRefDefList<CUnitGroupingType> list("ReleaseUnitGroupingTypes");
    return list;
}

// The least a stored grouping type takes: the base form (four texts, three
// int32), four texts, four numbers and the prerequisite count.
constexpr size_t UNIT_GROUPING_TYPE_MIN_BYTES = 4 * 4 + 3 * 4 + 4 * 4 + 4 * 4 + 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_UNIT_GROUPING_TYPES = 1024;

template <class Test>
CUnitGroupingType* FindFirstGroupingType(Test test)
{
    CRefDefList<CUnitGroupingType>& list = GetUnitGroupingTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitGroupingType* type : list.Items()) {
        if (test(*type)) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

// The registry's steps, with the technology links in their own pass.
class CUnitGroupingTypeDefList : public CRefRegistryDefTypeList<CUnitGroupingType>
{
public:
    using CRefRegistryDefTypeList<CUnitGroupingType>::CRefRegistryDefTypeList;

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_TECH_BONUS) {
            RegisterGroupingTechBonuses();
            return 1;
        }
        return CRefRegistryDefTypeList<CUnitGroupingType>::FinishLoading(pass);
    }
};
} // namespace

CUnitGroupingType* CreateUnitGroupingType(const char* name)
{
    CUnitGroupingType* type = new (std::nothrow) CUnitGroupingType();
    if (type == nullptr) {
        EchoDebugMessage("NewUnitGroupingType FAILED - out of memory");
        return nullptr;
    }
    if (name != nullptr) {
        type->SetInternalName(name, 0);
    }
    GetUnitGroupingTypeList().Append(type);
    type->AddRef();
    return type;
}

CUnitGroupingType* FindUnitGroupingType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return FindFirstGroupingType(
        [name](const CUnitGroupingType& type) { return std::strcmp(type.GetInternalName(), name) == 0; });
}

CUnitGroupingType* FindUnitGroupingTypeByTroopCount(int32_t troopCount)
{
    return FindFirstGroupingType(
        [troopCount](const CUnitGroupingType& type) { return type.GetTroopCount() == troopCount; });
}

int32_t GetUnitGroupingTypeCount()
{
    return int32_t(GetUnitGroupingTypeList().GetCount());
}

CUnitGroupingType* GetUnitGroupingTypeByIndex(int32_t index)
{
    return GetUnitGroupingTypeList().GetAt(index);
}

void SaveUnitGroupingTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CUnitGroupingType>& list = GetUnitGroupingTypeList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CUnitGroupingType* type : list.Items()) {
        type->Save(archive);
    }
}

int LoadUnitGroupingTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CUnitGroupingType>& list = GetUnitGroupingTypeList();
    std::lock_guard hold(list.GetLock());
    const size_t before = list.Items().size();
    const uint32_t count = archive->ReadCount(UNIT_GROUPING_TYPE_MIN_BYTES);
    if (count > MAX_UNIT_GROUPING_TYPES) {
        archive->SetError("LoadUnitGroupingTypes: more unit grouping types than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CUnitGroupingType* type = new (std::nothrow) CUnitGroupingType();
        if (type == nullptr) {
            archive->SetError("LoadUnitGroupingTypes: out of memory");
            break;
        }
        list.Append(type);
        if (type->Load(archive) == 0) {
            archive->SetError("LoadUnitGroupingTypes: a unit grouping type could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadUnitGroupingTypes: the unit grouping type block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetUnitGroupingTypes()
{
    CRefDefList<CUnitGroupingType>& list = GetUnitGroupingTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitGroupingType* type : list.Items()) {
        type->Reset();
    }
}

void ReleaseUnitGroupingTypes()
{
    GetUnitGroupingTypeList().DestroyAll();
}

void RegisterGroupingTechBonuses()
{
    CRefDefList<CUnitGroupingType>& list = GetUnitGroupingTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitGroupingType* type : list.Items()) {
        type->LinkTechBonuses();
    }
}

std::unique_ptr<IDataDefTypeList> CreateUnitGroupingTypeDefList()
{
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateUnitGroupingType(name); },
        SaveUnitGroupingTypes,
        LoadUnitGroupingTypes,
        ResetUnitGroupingTypes,
        ReleaseUnitGroupingTypes,
        [] { GetUnitGroupingTypeList().EndLoadAll(); },
    };
    return std::make_unique<CUnitGroupingTypeDefList>(GetUnitGroupingTypeList(), calls);
}
