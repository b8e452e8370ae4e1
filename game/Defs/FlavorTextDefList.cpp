/*
 * Adapts the definition registry's whole-list steps to the shared flavour-text manager and keeps
 * no state of its own. The steps that create, load, save, file or replace texts fetch the manager
 * through ObtainFlavorTextManager, which makes it on demand. Destroying, counting and collecting
 * use GetFlavorTextManager and accept null.
 */
#include "game/Defs/FlavorTextDefList.h"

#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/IDataDefTypeList.h"

namespace
{
class CFlavorTextDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return ObtainFlavorTextManager()->NewFlavorText(name); }
    int SaveAll(CSaveArchive& archive) override { return ObtainFlavorTextManager()->SaveAll(archive); }
    int LoadAll(CSaveArchive& archive) override { return ObtainFlavorTextManager()->LoadAll(archive); }
    // Flavour texts have no clear pass; unloading releases them.
    void ClearPass() override {}
    void DestroyPass() override
    {
        // Unloading must not make a manager merely to empty it; without one there is nothing to
        // release.
        if (CFlavorTextManager* manager = GetFlavorTextManager()) {
            manager->Clear();
        }
    }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Passes other than the main one report success without filing anything.
        if (pass == DATADEF_FINISH_MAIN) {
            ObtainFlavorTextManager()->IndexNewTexts();
        }
        return 1;
    }
    void BeginReplace() override { ObtainFlavorTextManager()->BeginReplace(); }
    void CommitReplace() override { ObtainFlavorTextManager()->CommitReplace(); }
    void RollbackReplace() override { ObtainFlavorTextManager()->RollbackReplace(); }
    size_t GetCount() const override
    {
        const CFlavorTextManager* manager = GetFlavorTextManager();
        return manager != nullptr ? manager->GetCount() : 0;
    }
    // The pointers are borrowed: no reference is added for out.
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        if (const CFlavorTextManager* manager = GetFlavorTextManager()) {
            manager->CollectTexts(out);
        }
    }
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateFlavorTextDefList()
{
    return std::make_unique<CFlavorTextDefList>();
}
