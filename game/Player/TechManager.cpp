/*
 * Builds and clears a player's tech tree and answers look-ups on it by name. The owner and the
 * categories have to be in place before technologies enter, since each technology is checked
 * against the owner and finds its counter through its category. Technology look-ups go from name
 * to hash to a position in m_Techs; state look-ups try that same position in m_TechStates first.
 * m_Categories and m_Knowledge share positions too, so adding and clearing treat them as a pair.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Player/Player.h"
#include "game/Player/TechState.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

CTechManager::CTechManager()
    : m_UnlockedPerCategory(COUNTED_CATEGORIES, 0), m_TechsPerCategory(COUNTED_CATEGORIES, 0)
{
}

CTechManager::~CTechManager()
{
    Reset();
}

void CTechManager::SetPlayer(CPlayer* player)
{
    m_Player = player;
    // This index is a copy taken now, used for log lines and the popup; IsLocalOwner asks the
    // player itself instead.
    m_PlayerIndex = player != nullptr ? player->GetPlayerIndex() : -1;
}

void CTechManager::ReleaseTree()
{
    // Knowledge belongs to categories by position, so both lists empty together. The hash map
    // holds positions in m_Techs and would point past the end if it outlived that list.
    ReleaseAllAndClear(m_Categories);
    m_Knowledge.clear();
    ReleaseAllAndClear(m_Techs);
    m_TechIndexByHash.clear();
    m_TechStates.clear();
    m_UnlockedPerCategory.assign(COUNTED_CATEGORIES, 0);
    m_TechsPerCategory.assign(COUNTED_CATEGORIES, 0);
}

void CTechManager::Reset()
{
    ReleaseTree();
    {
        // Another turn thread may be reading the progress, so clearing it takes the lock; the rest
        // of the reset runs outside it.
        std::lock_guard<std::mutex> hold(m_ProgressLock);
        m_ResearchProgress.clear();
    }
    m_ResearchOverflow = 0.0f;
    m_ReservedCount = 0;
}

void CTechManager::InitializeFromTechTree(const CTechTree* tree)
{
    if (tree == nullptr) {
        return;
    }
    // The reset comes after the null check, so a null tree leaves the present one untouched.
    Reset();
    for (int32_t i = 0; i < tree->GetCategoryCount(); ++i) {
        CTechCategory* category = tree->GetCategory(i);   // the getter's reference
        AddTechCategory(category);
        // AddTechCategory took its own reference if it kept the category, so the getter's is given
        // back whether or not it was added.
        if (category != nullptr) {
            category->Release();
        }
    }
    for (int32_t i = 0; i < tree->GetTechCount(); ++i) {
        CTechData* tech = tree->GetTech(i);
        AddTech(tech, 0);
        if (tech != nullptr) {
            tech->Release();
        }
    }
}

int CTechManager::AddTechCategory(CTechCategory* category)
{
    if (category == nullptr) {
        return 0;
    }
    for (const CTechCategory* held : m_Categories) {
        // Refusing a second category with the same hash leaves the look-up in
        // FindTechCategoryIndex one possible match.
        if (held->GetNameHash() == category->GetNameHash()) {
            return 0;
        }
    }
    category->AddRef();
    m_Categories.push_back(category);
    m_Knowledge.push_back(0.0f);
    return 1;
}

int CTechManager::AddTech(CTechData* tech, int32_t forced)
{
    // The duplicate test runs before the draw, so offering a technology again takes no number from
    // the generator.
    if (tech == nullptr || FindTechIndexByHash(tech->GetNameHash()) >= 0) {
        return 0;
    }
    const uint32_t chance = uint32_t(tech->GetAppearanceChance());
    // A forced entry or a chance of 100 or more takes no draw. Changing which technologies draw,
    // or their order, shifts every later result from the same seed.
    if (forced == 0 && chance < 100u) {
        // The game's seeded generator, so that every machine and a replay
        // from the same seed draw the same tree; strictly below the chance,
        // so that 50 admits half the draws and 0 none.
        const uint32_t roll = uint32_t(platform::CrtRand()) % 100u;
        if (roll >= chance) {
            return 0;
        }
    }
    for (int32_t i = 0; i < tech->GetPrereqCount(); ++i) {
        const CPrereqType* prereq = tech->GetPrereq(i);
        if (prereq == nullptr) {
            continue;
        }
        // Of the prerequisites, just those about the owner can bar a technology from the tree; one
        // naming another technology matters later, when research is planned. The test follows the
        // draw, so owners that differ here still use up the same numbers.
        const bool ownerKind = prereq->IsRace() || prereq->IsAllegiance() || prereq->IsAbilityBonusOption() ||
                               prereq->IsRestrictedAbilityBonusOption();
        if (ownerKind && prereq->IsSatisfied(m_Player, 0) == 0) {
            return 0;
        }
    }
    tech->AddRef();
    // The position is the size before the push, so this line has to stay ahead of push_back: the
    // fifth technology is stored under 4.
    m_TechIndexByHash[tech->GetNameHash()] = int32_t(m_Techs.size());
    m_Techs.push_back(tech);
    const int32_t category = CountedCategoryIndex(tech);
    if (category >= 0) {
        ++m_TechsPerCategory[size_t(category)];
    }
    // The technology already has its slot but no state: with 5 technologies and 4 states, slot 4
    // is out of range, the scan finds no such name and the new record lands at 4, in step with
    // m_Techs.
    if (FindStateIndex(tech->GetInternalName()) < 0) {
        auto state = std::make_unique<STechState>();
        state->Name = tech->GetInternalName();
        m_TechStates.push_back(std::move(state));
    }
    m_TechWeights.push_back(float(uint32_t(tech->GetRarity())));
    return 1;
}

int32_t CTechManager::FindTechIndexByHash(int32_t hash) const
{
    const auto found = m_TechIndexByHash.find(hash);
    return found != m_TechIndexByHash.end() ? found->second : -1;
}

int32_t CTechManager::FindTechIndex(const char* name) const
{
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    return FindTechIndexByHash(HashDefName(name));
}

int32_t CTechManager::FindStateIndex(const char* name) const
{
    if (name == nullptr) {
        return -1;
    }
    // States run parallel to the technologies: try the technology's slot
    // first, and scan only when the names differ there.
    const int32_t slot = FindTechIndex(name);
    if (slot >= 0 && size_t(slot) < m_TechStates.size() &&
        platform::EqualsNoCase(m_TechStates[size_t(slot)]->Name, name)) {
        return slot;
    }
    for (size_t i = 0; i < m_TechStates.size(); ++i) {
        if (platform::EqualsNoCase(m_TechStates[i]->Name, name)) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t CTechManager::CountedCategoryIndex(const CTechData* tech) const
{
    // The first three categories added have counters: index 2 is counted, index 3 gives -1. A
    // category the tree lacks gives -1 too, after a log line.
    const int32_t index = FindTechCategoryIndex(tech->GetCategory().c_str());
    return index >= 0 && size_t(index) < m_TechsPerCategory.size() ? index : -1;
}

int32_t CTechManager::HasTech(const char* name) const
{
    return FindTechIndex(name) >= 0 ? 1 : 0;
}

int32_t CTechManager::IsTechUnlocked(const char* name) const
{
    const int32_t index = FindStateIndex(name);
    return index >= 0 ? m_TechStates[size_t(index)]->Unlocked : 0;
}

bool CTechManager::IsTechKnown(const char* name) const
{
    const STechState* state = FindTechState(name);
    return state != nullptr && (state->Unlocked != 0 || state->TimesUnlocked > 0);
}

int32_t CTechManager::IsTechRepeatable(const char* name) const
{
    const int32_t index = FindTechIndex(name);
    return index >= 0 ? m_Techs[size_t(index)]->GetInfinite() : 0;
}

CTechData* CTechManager::FindTechByName(const char* name) const
{
    const int32_t index = FindTechIndex(name);
    if (index < 0) {
        return nullptr;
    }
    CTechData* tech = m_Techs[size_t(index)];
    tech->AddRef();
    return tech;
}

const char* CTechManager::GetTechDisplayName(const char* name) const
{
    const int32_t index = FindTechIndex(name);
    return index >= 0 ? m_Techs[size_t(index)]->GetDisplayName().c_str() : nullptr;
}

const char* CTechManager::GetLastUnlockedTechDisplayName() const
{
    return GetTechDisplayName(m_LastUnlockedTech.c_str());
}

int32_t CTechManager::GetTechCategoryIndex(const char* techName) const
{
    const int32_t index = FindTechIndex(techName);
    if (index < 0) {
        return -1;
    }
    return FindTechCategoryIndex(m_Techs[size_t(index)]->GetCategory().c_str());
}

int32_t CTechManager::FindTechCategoryIndex(const char* categoryName) const
{
    // Null is treated as an empty name so that the hash and the log line both get a valid string.
    const char* name = categoryName != nullptr ? categoryName : "";
    const int32_t hash = HashDefName(name);
    for (size_t i = 0; i < m_Categories.size(); ++i) {
        if (m_Categories[i]->GetNameHash() == hash) {
            return int32_t(i);
        }
    }
    EchoDebugMessage("Could not find tech category with name %s", name);
    return -1;
}

const STechState* CTechManager::FindTechState(const char* name) const
{
    const int32_t index = FindStateIndex(name);
    return index >= 0 ? m_TechStates[size_t(index)].get() : nullptr;
}

// Turns prerequisites into pointers the depth walk can follow. Null entries, other kinds of
// prerequisite and names the tree lacks are passed over, so a technology that lost its appearance
// draw adds nothing to a walk. The pointers hold no reference and last only as long as the tree
// does.
void CTechManager::GetTreePrereqs(const CTechData* tech, int32_t missingOnly, std::vector<CTechData*>& out) const
{
    out.clear();
    for (int32_t i = 0; i < tech->GetPrereqCount(); ++i) {
        const CPrereqType* prereq = tech->GetPrereq(i);
        if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_TECH) {
            continue;
        }
        if (missingOnly != 0 && prereq->IsSatisfiedForTechManager(this, 0) != 0) {
            continue;
        }
        const int32_t index = FindTechIndex(prereq->GetAttribute().c_str());
        if (index >= 0) {
            out.push_back(m_Techs[size_t(index)]);
        }
    }
}
