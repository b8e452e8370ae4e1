/*
 * Builds, stores and looks up the tuning sets of computer players. From definition data,
 * CreateChild makes a child, AddChild queues it or takes it as a policy, and OnEndLoadData files
 * the queued ones under their keys; the lookups work on filed children, so they belong after that
 * step. Load and Save take the other way, through an archive. The two policies are held by plain
 * pointers with one reference each and are handled apart from the keyed children. The free
 * functions at the end all work on one shared list.
 */
#include "game/AI/AIPersonality.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDefList.h"
#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

namespace
{
// Made on first use; initialising a local static is guarded by the language, so threads that
// arrive together still get one list.
CAIDefList<CAIPersonality>& GetAIPersonalityList()
{
    // Never destroyed: computer players may release their personality at
    // exit, after a static list would be gone.
    static auto* list = [] {
        auto* made = new CAIDefList<CAIPersonality>("AIPersonality", AI_DEF_LIST_SORTED_BY_HASH);
        // A personality's step only files its own children: the largest
        // end-of-load step of a big data set, shared out over the four
        // threads the definitions load on.
        made->SetEndLoadThreads(4);
        return made;
    }();
    return *list;
}

// The key function for children filed by internal name, namely game phases and relation weights.
template <class T>
std::string PersonalityChildNameKey(const T& child)
{
    return child.GetInternalName();
}

// Takes a typed child into slot in place of the one held there.
template <class T>
int ReplaceOwnedPolicy(CDataDefObject* child, T*& slot)
{
    auto* policy = dynamic_cast<T*>(child);
    if (policy == nullptr) {
        return 0;
    }
    // Taken before the old policy is released: if the child is the one already held, releasing
    // first could destroy it.
    policy->AddRef();
    T* previous = slot;
    slot = policy;
    ReleaseOwnedDataDef(previous);
    return 1;
}

// A policy record behind its flag: the policy made when none is held,
// released when the flag says there is none. false with the archive's
// error set for a short or foreign record.
template <class T>
bool LoadFlaggedPolicy(CSaveArchive* archive, T*& slot)
{
    // A failed flag read also drops the held policy, and the return value tells it apart from a
    // flag of 0.
    if (archive->ReadInt32() == 0 || archive->HasError()) {
        ReleaseOwnedDataDef(slot);
        slot = nullptr;
        return !archive->HasError();
    }
    // A policy already held is loaded in place, so pointers from GetMilitaryPolicy or
    // GetDomesticPolicy stay good across a reload that has one.
    if (slot == nullptr) {
        slot = NewOwnedDefChild<T>();
        if (slot == nullptr) {
            archive->SetError("a personality's policy could not be made");
            return false;
        }
    }
    return AcceptReadDefChild(archive, slot, slot->Load(archive), T::TYPE_ID);
}

template <class T>
int SaveFlaggedPolicy(CSaveArchive* archive, T* policy)
{
    // The flag is written even without a policy, since LoadFlaggedPolicy always reads one. A
    // missing policy is no failure.
    archive->WriteInt32(policy != nullptr ? 1 : 0);
    return policy != nullptr ? policy->Save(archive) : 1;
}
} // namespace

CAIPersonality::~CAIPersonality()
{
    // Clear leaves the policies alone, so they need their own release.
    Clear();
    ReleasePolicies();
}

int CAIPersonality::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The order of these calls is the order of the stream and must match Save. The first failure
    // ends the chain, and what was read before it stays in the personality.
    if (!m_GamePhases.Load(archive) || !m_ConstructionPriorities.Load(archive) ||
        !m_UnitDesignRules.Load(archive) || !LoadFlaggedPolicy(archive, m_MilitaryPolicy) ||
        !LoadFlaggedPolicy(archive, m_DomesticPolicy) || !m_RelationWeights.Load(archive)) {
        return 0;
    }
    return 1;
}

int CAIPersonality::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    if (m_GamePhases.Save(archive) == 0 || m_ConstructionPriorities.Save(archive) == 0 ||
        m_UnitDesignRules.Save(archive) == 0 || SaveFlaggedPolicy(archive, m_MilitaryPolicy) == 0 ||
        SaveFlaggedPolicy(archive, m_DomesticPolicy) == 0) {
        return 0;
    }
    return m_RelationWeights.Save(archive);
}

int CAIPersonality::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // The type id picks the branch and the cast confirms the class, so a child that carries the id
    // but is another class is refused with 0. Queued children cannot be found by key until
    // OnEndLoadData has run.
    switch (child->GetTypeID()) {
    case CAIGamePhase::TYPE_ID:
        if (auto* phase = dynamic_cast<CAIGamePhase*>(child)) {
            m_GamePhases.AddPending(phase);
            return 1;
        }
        return 0;
    case CAIConstructionPriority::TYPE_ID:
        if (auto* priority = dynamic_cast<CAIConstructionPriority*>(child)) {
            m_ConstructionPriorities.AddPending(priority);
            return 1;
        }
        return 0;
    case CAIUnitDesignRule::TYPE_ID:
        if (auto* rule = dynamic_cast<CAIUnitDesignRule*>(child)) {
            m_UnitDesignRules.AddPending(rule);
            return 1;
        }
        return 0;
    case CAIRelationWeight::TYPE_ID:
        if (auto* weight = dynamic_cast<CAIRelationWeight*>(child)) {
            m_RelationWeights.AddPending(weight);
            return 1;
        }
        return 0;
    case CAIMilitaryPolicy::TYPE_ID:
        return ReplaceOwnedPolicy(child, m_MilitaryPolicy);
    case CAIDomesticPolicy::TYPE_ID:
        return ReplaceOwnedPolicy(child, m_DomesticPolicy);
    default:
        return 0;
    }
}

// The new child is not attached to the personality here; it has to be passed to AddChild for that.
// The name argument is ignored.
CDataDefObject* CAIPersonality::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CAIGamePhase::TAG)) {
        return NewOwnedDefChild<CAIGamePhase>();
    }
    if (platform::EqualsNoCase(tag, CAIConstructionPriority::TAG)) {
        return NewOwnedDefChild<CAIConstructionPriority>();
    }
    if (platform::EqualsNoCase(tag, CAIUnitDesignRule::TAG)) {
        return NewOwnedDefChild<CAIUnitDesignRule>();
    }
    if (platform::EqualsNoCase(tag, CAIMilitaryPolicy::TAG)) {
        return NewOwnedDefChild<CAIMilitaryPolicy>();
    }
    if (platform::EqualsNoCase(tag, CAIDomesticPolicy::TAG)) {
        return NewOwnedDefChild<CAIDomesticPolicy>();
    }
    if (platform::EqualsNoCase(tag, CAIRelationWeight::TAG)) {
        return NewOwnedDefChild<CAIRelationWeight>();
    }
    return nullptr;
}

int CAIPersonality::SetField(const char* name, const char* value)
{
    if (name == nullptr || !platform::EqualsNoCase(name, "InternalName")) {
        return 0;
    }
    // The list files a personality by its name hash: a listed one keeps
    // the name it was listed under.
    SetInternalName(value, 0);
    // The field counts as taken even when a listed personality kept its old name.
    return 1;
}

// The keys are read from the children at this point, so a child's key field must be set by now.
// Construction priorities go by city level and design rules by unit category, not by internal
// name.
int CAIPersonality::OnEndLoadData()
{
    m_GamePhases.FilePending(&PersonalityChildNameKey<CAIGamePhase>);
    m_ConstructionPriorities.FilePending(
        [](const CAIConstructionPriority& priority) { return priority.GetCityLevel(); });
    m_UnitDesignRules.FilePending([](const CAIUnitDesignRule& rule) { return rule.GetUnitCategory(); });
    if (m_MilitaryPolicy != nullptr) {
        m_MilitaryPolicy->OnEndLoadData();
    }
    m_RelationWeights.FilePending(&PersonalityChildNameKey<CAIRelationWeight>);
    return 1;
}

// Also what ClearData does, so a cleared personality still has its policies until they are
// replaced, loaded anew or released by the destructor.
void CAIPersonality::Clear()
{
    m_GamePhases.Clear();
    m_ConstructionPriorities.Clear();
    m_UnitDesignRules.Clear();
    m_RelationWeights.Clear();
}

void CAIPersonality::ReleasePolicies()
{
    ReleaseOwnedDataDef(m_MilitaryPolicy);
    // Set to null so that a second call cannot release the same reference again.
    m_MilitaryPolicy = nullptr;
    ReleaseOwnedDataDef(m_DomesticPolicy);
    m_DomesticPolicy = nullptr;
}

// With phases ending at turns 50, 100 and 200, turn 60 gives the one ending at 100, since the
// first has 10 turns less than none left. At turn 250 all have ended, and the result is the first
// by name, not the one that ended last.
CAIGamePhase* CAIPersonality::GetGamePhaseForTurn(int32_t turn) const
{
    CAIGamePhase* best = nullptr;
    int64_t bestLeft = 0;
    for (const auto& entry : m_GamePhases.GetEntries()) {
        // In 64 bits: a turn end far from the turn must not wrap.
        const int64_t left = int64_t(entry.second->GetTurnEnd()) - int64_t(turn);
        // The strict comparison keeps the earlier entry when two phases end on the same turn.
        if (left >= 0 && (best == nullptr || left < bestLeft)) {
            best = entry.second;
            bestLeft = left;
        }
    }
    if (best == nullptr && !m_GamePhases.GetEntries().empty()) {
        best = m_GamePhases.GetEntries().begin()->second;
    }
    if (best != nullptr) {
        best->AddRef();
    }
    return best;
}

float CAIPersonality::GetImprovementMultiplier(const char* cityLevelName,
                                               const std::vector<std::string>& improvementNames) const
{
    // A multiplier of 1.0 changes nothing, so a caller can multiply without testing for missing
    // data.
    if (cityLevelName == nullptr || cityLevelName[0] == '\0' || improvementNames.empty()) {
        return 1.0f;
    }
    // Borrowed from the personality, so it is not released here.
    const CAIConstructionPriority* priority = m_ConstructionPriorities.Find(cityLevelName);
    if (priority == nullptr) {
        EchoDebugMessage(
            "CAIPersonality::GetImprovementMultiplier() cannot find construction priority for city level name: %s",
            cityLevelName);
        return 1.0f;
    }
    return priority->GetPriorityMultiplier(improvementNames);
}

CAIRelationWeight* CAIPersonality::GetRelationWeight(const char* name) const
{
    CAIRelationWeight* weight = m_RelationWeights.Find(name);
    if (weight != nullptr) {
        weight->AddRef();
    }
    return weight;
}

// A weight whose own value is -1 cannot be told from an unknown name.
int32_t CAIPersonality::GetRelationWeightDifferenceMax(const char* name) const
{
    const CAIRelationWeight* weight = m_RelationWeights.Find(name);
    return weight != nullptr ? weight->GetDifferenceMaxValue() : -1;
}

CAIPersonality* FindAIPersonality(const char* name)
{
    return GetAIPersonalityList().FindByName(name);
}

CAIPersonality* GetOrCreateAIPersonality(const char* name)
{
    return GetAIPersonalityList().FindOrCreate(name);
}

int SaveAIPersonalities(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIPersonalityList().SaveAll(*archive) : 0;
}

int LoadAIPersonalities(CSaveArchive* archive)
{
    // A null archive gives 0 without touching the list.
    return archive != nullptr ? GetAIPersonalityList().LoadAll(*archive) : 0;
}

void ClearAIPersonalityContents()
{
    GetAIPersonalityList().ClearPass();
}

void DeleteAIPersonalities()
{
    GetAIPersonalityList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateAIPersonalityDefList()
{
    // The wrapper gets a pointer to the shared list, so each call makes a new wrapper over the
    // same personalities.
    return std::make_unique<CForwardingDefTypeList>(&GetAIPersonalityList());
}
