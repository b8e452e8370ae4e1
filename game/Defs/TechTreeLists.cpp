/*
 * Keeps the global lists of technology categories and technology trees and offers them in two
 * ways: as free functions and as IDataDefTypeList drivers. Both ways end in the same two
 * function-local lists, so the drivers carry no data of their own. Saving, loading, resetting and
 * look-up by name are written once, as templates over the definition type. Trees hold references
 * on categories, so the order in which the two lists are torn down or committed matters.
 */
#include "game/Defs/TechTreeLists.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechTree.h"

#include <new>

namespace
{
// Never destroyed: definitions may be released by other objects'
// destructors at exit, after a static list would be gone.
CRefDefList<CTechCategory>& GetTechCategoryList()
{
    static auto* list = new CRefDefList<CTechCategory>("DeleteAllTechCategories");
    return *list;
}

CRefDefList<CTechTree>& GetTechTreeList()
{
    static auto* list = new CRefDefList<CTechTree>("DeleteAllTechTrees");
    return *list;
}

// Factory handed to AppendDefChildren. The reference added here belongs to the reader's temporary
// vector, and LoadTechGroupList gives it back once the list holds its own. Null when memory runs
// out.
template <class T>
T* MakeTechGroupDef()
{
    T* definition = new (std::nothrow) T();
    if (definition != nullptr) {
        definition->AddRef();
    }
    return definition;
}

template <class T>
int SaveTechGroupList(CRefDefList<T>& list, CSaveArchive& archive)
{
    // Held for the whole write, so a loading thread cannot append an entry while the items are
    // being walked.
    std::lock_guard hold(list.GetLock());
    return WriteDefChildren(&archive, list.Items()) != 0 && !archive.HasError() ? 1 : 0;
}

template <class T>
int LoadTechGroupList(CRefDefList<T>& list, CSaveArchive& archive, const char* what)
{
    std::vector<T*> read;
    const bool whole = AppendDefChildren(&archive, T::TYPE_ID, read, &MakeTechGroupDef<T>);
    // Comes before the test of `whole`: what was read ahead of a failure is listed too, and its
    // temporary reference is dropped. If two definitions were read before the block broke off,
    // both stay listed and the result is 0.
    for (T* definition : read) {
        list.Append(definition);
        definition->Release();
    }
    if (!whole) {
        EchoDebugMessage("ERROR: %s: the definition block could not be read", what);
        return 0;
    }
    return 1;
}

// Empties the definitions but leaves them listed, so the count and the indexes stay as they were.
template <class T>
void ResetTechGroupList(CRefDefList<T>& list)
{
    std::lock_guard hold(list.GetLock());
    for (T* definition : list.Items()) {
        definition->Reset();
    }
}

// Only the hash of the name goes to the list, so different names with an equal hash count as the
// same definition. Null is turned away before it can be hashed.
template <class T>
T* FindTechGroupDef(CRefDefList<T>& list, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return list.FindByNameHash(HashDefName(name));
}

class CTechCategoryDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return NewTechCategory(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllTechCategories(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllTechCategories(archive); }
    void ClearPass() override { ResetTechCategories(); }
    void DestroyPass() override { DeleteAllTechCategories(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadAllTechCategories();
        }
        return 1;
    }
    void BeginReplace() override { GetTechCategoryList().BeginReplace(); }
    void CommitReplace() override
    {
        // The tree list is committed again through its own driver, so its CommitReplace has to
        // accept a second call that finds nothing set aside.
        CommitTechTreeReplace();
        GetTechCategoryList().CommitReplace();
    }
    void RollbackReplace() override { GetTechCategoryList().RollbackReplace(); }
    size_t GetCount() const override { return GetTechCategoryList().GetCount(); }
    // Appends to `out` without clearing it and adds no references: the pointers are good only
    // while the list, or another holder, keeps the definitions.
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CTechCategory>& list = GetTechCategoryList();
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};

class CTechTreeDefList : public IDataDefTypeList
{
public:
    // The name is ignored: the tree is listed unnamed and can be found by name only after it has
    // been given one, as SetField does for "InternalName".
    CDataDefObject* Obtain(const char*) override { return NewTechTree(); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllTechTrees(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllTechTrees(archive); }
    void ClearPass() override { ResetTechTrees(); }
    void DestroyPass() override { DeleteAllTechTrees(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadAllTechTrees();
        }
        return 1;
    }
    void BeginReplace() override { GetTechTreeList().BeginReplace(); }
    void CommitReplace() override { GetTechTreeList().CommitReplace(); }
    void RollbackReplace() override { GetTechTreeList().RollbackReplace(); }
    size_t GetCount() const override { return GetTechTreeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CTechTree>& list = GetTechTreeList();
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CTechCategory* FindTechCategory(const char* name)
{
    return FindTechGroupDef(GetTechCategoryList(), name);
}

CTechCategory* GetTechCategoryByIndex(int32_t index)
{
    return GetTechCategoryList().GetAt(index);
}

int32_t GetTechCategoryCount()
{
    return int32_t(GetTechCategoryList().GetCount());
}

CTechCategory* NewTechCategory(const char* name)
{
    CTechCategory* category = new (std::nothrow) CTechCategory();
    if (category == nullptr) {
        EchoDebugMessage("NewTechCategory FAILED - out of memory");
        return nullptr;
    }
    // Named before it is listed, so that another loading thread finds it.
    category->SetInternalName(name, 0);
    GetTechCategoryList().Append(category);
    // The list already holds its own reference, so the caller can release this one without
    // destroying the category.
    category->AddRef();
    return category;
}

int SaveAllTechCategories(CSaveArchive& archive)
{
    return SaveTechGroupList(GetTechCategoryList(), archive);
}

int LoadAllTechCategories(CSaveArchive& archive)
{
    return LoadTechGroupList(GetTechCategoryList(), archive, "LoadAllTechCategories");
}

void ResetTechCategories()
{
    ResetTechGroupList(GetTechCategoryList());
}

// A tree that still contains a category holds it, so trees have to be reset or deleted first, or
// their references show up as leaks.
void DeleteAllTechCategories()
{
    GetTechCategoryList().DestroyAll();
}

void EndLoadAllTechCategories()
{
    GetTechCategoryList().EndLoadAll();
}

CTechTree* FindTechTree(const char* name)
{
    return FindTechGroupDef(GetTechTreeList(), name);
}

CTechTree* GetTechTreeByIndex(int32_t index)
{
    return GetTechTreeList().GetAt(index);
}

int32_t GetTechTreeCount()
{
    return int32_t(GetTechTreeList().GetCount());
}

CTechTree* NewTechTree()
{
    CTechTree* tree = new (std::nothrow) CTechTree();
    if (tree == nullptr) {
        EchoDebugMessage("NewTechTree FAILED - out of memory");
        return nullptr;
    }
    GetTechTreeList().Append(tree);
    tree->AddRef();
    return tree;
}

int SaveAllTechTrees(CSaveArchive& archive)
{
    return SaveTechGroupList(GetTechTreeList(), archive);
}

int LoadAllTechTrees(CSaveArchive& archive)
{
    return LoadTechGroupList(GetTechTreeList(), archive, "LoadAllTechTrees");
}

void ResetTechTrees()
{
    ResetTechGroupList(GetTechTreeList());
}

void DeleteAllTechTrees()
{
    GetTechTreeList().DestroyAll();
}

// Names still waiting are settled here for good, so the categories and technologies of all files
// must be listed before this runs.
void EndLoadAllTechTrees()
{
    GetTechTreeList().EndLoadAll();
}

void CommitTechTreeReplace()
{
    GetTechTreeList().CommitReplace();
}

CTechTree* FindTechTreeOrDefault(const char* name)
{
    // An empty name goes straight to the default; an unknown one costs a second look-up. The
    // failed first look-up gave null, so there is no reference to release before the second.
    if (name != nullptr && name[0] != '\0') {
        if (CTechTree* tree = FindTechTree(name)) {
            return tree;
        }
    }
    return FindTechTree(CTechTree::DEFAULT_TREE);
}

std::unique_ptr<IDataDefTypeList> CreateTechCategoryDefList()
{
    return std::make_unique<CTechCategoryDefList>();
}

std::unique_ptr<IDataDefTypeList> CreateTechTreeDefList()
{
    return std::make_unique<CTechTreeDefList>();
}
