#include "game/Defs/EffectSequencerDefList.h"

#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "game/Defs/IDataDefTypeList.h"

namespace
{
// Threads: as IDataDefTypeList; the registry guards itself.
class CEffectSequencerDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return GetOrCreateEffectSequencer(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllEffectSequencers(&archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllEffectSequencers(&archive); }
    // The type has no clear pass: a sequencer read again is cleared when the
    // factory finds it.
    void ClearPass() override {}
    void DestroyPass() override { ClearEffectSequencers(); }
    // A sequencer's end of load has nothing to resolve: its frames find their
    // blueprints by name when they fire.
    int FinishLoading(EDataDefFinishPass) override { return 1; }
    void BeginReplace() override { BeginReplaceEffectSequencers(); }
    void CommitReplace() override { CommitReplaceEffectSequencers(); }
    void RollbackReplace() override { RollbackReplaceEffectSequencers(); }
    size_t GetCount() const override { return GetEffectSequencerCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        // Borrowed, as the interface hands them out: the registry keeps its
        // own reference on each until it next changes.
        std::vector<CEffectSequencerBlueprint*> sequencers;
        CollectEffectSequencers(sequencers);
        for (CEffectSequencerBlueprint* sequencer : sequencers) {
            out.push_back(sequencer);
            sequencer->Release();
        }
    }
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateEffectSequencerDefList()
{
    return std::make_unique<CEffectSequencerDefList>();
}
