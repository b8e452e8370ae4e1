#include "game/Defs/Terrain/PropModelTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
// The least bytes one stored type takes (the definition base's four texts
// and three words, the tag count, eleven texts, two floats, three words and
// four list counts): a count beyond what the stream can hold is refused
// before anything is made.
constexpr size_t MIN_STORED_TYPE_BYTES = 4 * 4 + 3 * 4 + 4 + 11 * 4 + 2 * 4 + 3 * 4 + 4 * 4;

struct SPropModelTypeList
{
    CRecursiveLock lock;
    std::vector<CPropModelType*> types;      // list order, one reference each
    std::vector<CPropModelType*> setAside;   // the contents a replacement set aside
};

SPropModelTypeList& GetList()
{
    // Never destroyed: types may be released by other objects' destructors
    // at exit, after a static list would be gone.
    static auto* list = new SPropModelTypeList();
    return *list;
}

// The list's reference goes. A type held elsewhere (a tile design object
// binds one) stays alive for its holder: deleting it outright would leave
// that holder a dangling pointer.
void ReleaseTypes(std::vector<CPropModelType*>& types)
{
    std::vector<CPropModelType*> dropped;
    dropped.swap(types);
    for (CPropModelType* type : dropped) {
        type->SetKeepAlive(0);
        type->Release();
    }
}

// Under the lock; borrowed.
CPropModelType* FindLocked(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    for (CPropModelType* type : GetList().types) {
        if (type->GetNameHash() == hash) {
            return type;
        }
    }
    return nullptr;
}

// Takes the list's reference on a new type.
void AppendLocked(CPropModelType* type)
{
    type->SetKeepAlive(1);
    type->AddRef();
    GetList().types.push_back(type);
}

class CPropModelTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreatePropModelType(name); }
    int SaveAll(CSaveArchive& archive) override { return SavePropModelTypes(&archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadPropModelTypes(&archive); }
    void ClearPass() override { ResetAllPropModelTypes(); }
    void DestroyPass() override { ClearPropModelTypes(); }
    // A prop model type has nothing to resolve after loading.
    int FinishLoading(EDataDefFinishPass pass) override { return 1; }
    void BeginReplace() override
    {
        SPropModelTypeList& list = GetList();
        CRecursiveLockGuard hold(list.lock);
        ReleaseTypes(list.setAside);
        list.setAside.swap(list.types);
    }
    void CommitReplace() override
    {
        SPropModelTypeList& list = GetList();
        CRecursiveLockGuard hold(list.lock);
        ReleaseTypes(list.setAside);
    }
    void RollbackReplace() override
    {
        SPropModelTypeList& list = GetList();
        CRecursiveLockGuard hold(list.lock);
        ReleaseTypes(list.types);
        list.types.swap(list.setAside);
    }
    size_t GetCount() const override { return size_t(GetNumPropModelTypes()); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        SPropModelTypeList& list = GetList();
        CRecursiveLockGuard hold(list.lock);
        out.insert(out.end(), list.types.begin(), list.types.end());
    }
};
} // namespace

CPropModelType* FindPropModelType(const char* name)
{
    CRecursiveLockGuard hold(GetList().lock);
    CPropModelType* found = FindLocked(name);
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

CPropModelType* FindPropModelTypeWithTags(const std::vector<std::string>& tags)
{
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    for (CPropModelType* type : list.types) {
        if (type->HasAllTags(tags)) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

std::vector<SmartPtr<CPropModelType>> CollectPropModelTypes(const std::vector<std::string>& tags,
                                                            const char* category)
{
    std::vector<SmartPtr<CPropModelType>> found;
    const bool anyCategory = category == nullptr || category[0] == '\0';
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    for (CPropModelType* type : list.types) {
        if (type->HasAllTags(tags) && (anyCategory || platform::EqualsNoCase(type->GetCategory(), category))) {
            found.emplace_back(type);
        }
    }
    return found;
}

int32_t GetNumPropModelTypes()
{
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    return int32_t(list.types.size());
}

CPropModelType* GetPropModelTypeByIndex(int32_t index)
{
    // The bound and the entry under one hold: a list cleared between the
    // two would otherwise be read past its end.
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    if (index < 0 || size_t(index) >= list.types.size()) {
        return nullptr;
    }
    CPropModelType* type = list.types[size_t(index)];
    type->AddRef();
    return type;
}

CPropModelType* FindOrCreatePropModelType(const char* name)
{
    // The look-up and the append under one hold: two loading threads
    // reading the same name must not list it twice.
    CRecursiveLockGuard hold(GetList().lock);
    if (CPropModelType* found = FindPropModelType(name)) {
        return found;
    }
    CPropModelType* type = new (std::nothrow) CPropModelType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreatePropModelType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    AppendLocked(type);
    type->AddRef();
    return type;
}

int SavePropModelTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    archive->WriteInt32(int32_t(list.types.size()));
    for (CPropModelType* type : list.types) {
        if (type->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadPropModelTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    const size_t before = list.types.size();
    const uint32_t count = archive->ReadCount(MIN_STORED_TYPE_BYTES);
    uint32_t read = 0;
    while (read < count && !archive->HasError()) {
        CPropModelType* type = new (std::nothrow) CPropModelType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading prop model types");
            break;
        }
        AppendLocked(type);
        // Checked after each type: the next one must not start from the
        // middle of a record that overran.
        if (type->Load(archive) == 0 || archive->HasError()) {
            break;
        }
        ++read;
    }
    if (read < count || archive->HasError()) {
        EchoDebugMessage("ERROR: LoadPropModelTypes: the block broke off after %u of %u prop model types; "
                         "none of it is kept",
                         unsigned(read), unsigned(count));
        std::vector<CPropModelType*> partial(list.types.begin() + std::ptrdiff_t(before), list.types.end());
        list.types.resize(before);
        ReleaseTypes(partial);
        return 0;
    }
    return 1;
}

void ResetAllPropModelTypes()
{
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    for (CPropModelType* type : list.types) {
        type->Reset();
    }
}

void ClearPropModelTypes()
{
    SPropModelTypeList& list = GetList();
    CRecursiveLockGuard hold(list.lock);
    ReleaseTypes(list.types);
}

std::unique_ptr<IDataDefTypeList> CreatePropModelTypeDefList()
{
    return std::make_unique<CPropModelTypeDefList>();
}
