/*
 * Presents the generator's rulesets to the definition registry as one more type list. The adapter
 * has no data of its own beyond a reference to the generator, so loading, replacing and clearing
 * through it act directly on the rulesets that GenerateName uses.
 */
#include "game/Defs/NameGeneratorDefLists.h"

#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/NameRuleset.h"

namespace
{
class CNameRulesetDefList : public IDataDefTypeList
{
public:
    // An existing generator is reused, so a second adapter would share the same rulesets.
    CNameRulesetDefList() : m_Generator(*CreateNameGenerator()) {}

    // The ruleset comes with one reference for the caller.
    CDataDefObject* Obtain(const char* name) override { return m_Generator.CreateRuleset(name); }
    int SaveAll(CSaveArchive& archive) override { return m_Generator.SaveAllRulesets(archive); }
    int LoadAll(CSaveArchive& archive) override { return m_Generator.LoadAllRulesets(archive); }
    void ClearPass() override { m_Generator.ResetAllRulesets(); }
    void DestroyPass() override { m_Generator.DeleteAllRulesets(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The other passes have nothing to do here and report success.
        if (pass == DATADEF_FINISH_MAIN) {
            m_Generator.EndLoadAllRulesets();
        }
        return 1;
    }
    void BeginReplace() override { m_Generator.GetRulesets().BeginReplace(); }
    void CommitReplace() override { m_Generator.GetRulesets().CommitReplace(); }
    void RollbackReplace() override { m_Generator.GetRulesets().RollbackReplace(); }
    size_t GetCount() const override { return m_Generator.GetRulesetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<NameGenerator::CRuleset>& list = m_Generator.GetRulesets();
        // The lock covers the copying alone. No references are added, so the pointers stay good
        // only while something else holds the rulesets.
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }

private:
    CNameGenerator& m_Generator;   // lives to the end of the run
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateNameRulesetDefList()
{
    return std::make_unique<CNameRulesetDefList>();
}
