// The player's temporary game modifiers: adding, taking back, their effect
// on the player and their turn step.
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

namespace
{
// What a champion carries: its own modifiers and those of the items it has
// equipped, a reference each, appended to out.
void CollectCarriedModifiers(const CUnit& champion, std::vector<COrvaneGameModifier*>& out)
{
    // A reference is added per modifier so that these can be released in the same way as those the
    // items append.
    for (COrvaneGameModifier* modifier : champion.GetGameModifiers()) {
        if (modifier != nullptr) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
    std::vector<CGameItemType*> items;
    champion.GetEquippedItemTypes(items);
    for (CGameItemType* item : items) {
        item->GetModifiers(out);
        item->Release();
    }
}
} // namespace

// Takes a reference for the list and applies the effect at once. The same instance added twice is
// listed and applied twice; one without a modifier is ignored.
void CPlayer::AddTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return;
    }
    instance->AddRef();
    m_TemporaryModifiers.push_back(instance);
    ApplyTemporaryModifierEffect(instance, 0);
}

void CPlayer::RemoveTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    // Matched by pointer, first occurrence only. An instance that is not listed is left alone, so
    // its effect cannot be taken back twice.
    const auto found = std::find(m_TemporaryModifiers.begin(), m_TemporaryModifiers.end(), instance);
    if (found == m_TemporaryModifiers.end()) {
        return;
    }
    m_TemporaryModifiers.erase(found);
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    // Attach takes over the list's reference without adding one; it is released when the function
    // returns, after the effect is undone.
    held.Attach(instance);
    ApplyTemporaryModifierEffect(instance, 1);
}

// Advances each modifier by one turn and drops the expired ones. After an erase the index stays
// put, because the next entry has moved into that slot; stepping on would skip its turn.
void CPlayer::UpdateTemporaryModifiers()
{
    for (size_t index = 0; index < m_TemporaryModifiers.size();) {
        COrvaneGameModifierInstance* instance = m_TemporaryModifiers[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: player %s has a null temporary modifier effect, removing it from this list",
                             m_Name.c_str());
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            continue;
        }
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        // The effect is reversed while the instance is still referenced, since the Release below
        // may be the last one.
        ApplyTemporaryModifierEffect(instance, 1);
        m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
        instance->Release();
    }
}

void CPlayer::ApplyTemporaryModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    if (platform::EqualsNoCase(modifier->Attribute, "AbilityBonus")) {
        // Removal adds the negated value: a bonus of 2 is applied as +2 and taken back as -2.
        AdjustAbility(modifier->StrVal.c_str(), removing != 0 ? -modifier->Value : modifier->Value);
    } else if (platform::EqualsNoCase(modifier->Attribute, "UnhideFOW")) {
        // Counted per player, so two overlapping reveals end with the later
        // one, and shown on the local player's view only: the other
        // players' fog of war, and the rules that read it, stay as they are.
        m_RevealMapCount = std::max(0, m_RevealMapCount + (removing != 0 ? -1 : 1));
        ApplyRevealedView();
    }
}

// Recounts the reveals from the modifier list instead of trusting the stored counter, then updates
// the view. Ability bonuses are not applied again here.
void CPlayer::RestoreRevealedView()
{
    m_RevealMapCount = 0;
    for (const COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, "UnhideFOW")) {
            ++m_RevealMapCount;
        }
    }
    ApplyRevealedView();
}

// Brings the local player's map view in line with the counter; for another player, or before the
// world or grid exists, it does nothing.
void CPlayer::ApplyRevealedView() const
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->GetLocalPlayer() != this) {
        return;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    const bool revealed = m_RevealMapCount > 0;
    // The view is refreshed only when its state flips, so going from one reveal to two costs no
    // redraw.
    if (grid->IsViewRevealed() != revealed) {
        grid->SetViewRevealed(revealed);
        GetGamePresentation().RequestMapViewRefresh();
    }
}

// Returns 1 and writes the rolled value of the first match in list order, ignoring case. 3.0 is
// written as "3" and 2.5 as "2.5". With no match out keeps its content.
int32_t CPlayer::FindTemporaryModifierValue(const char* modType, const char* attribute, std::string& out) const
{
    if (modType == nullptr || attribute == nullptr) {
        return 0;
    }
    for (COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType) &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            FormatString(out, "%g", double(instance->GetRolledValue()));
            return 1;
        }
    }
    return 0;
}

// Appends the modifiers of type "Unit", each with a reference the caller must release. The result
// is a flag, 1 if something was added, not a count.
int32_t CPlayer::CollectUnitTemporaryModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    int32_t appended = 0;
    for (const COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "Unit")) {
            // The const is cast away only because taking a reference changes the modifier's count.
            auto* held = const_cast<COrvaneGameModifier*>(modifier);
            held->AddRef();
            out.push_back(held);
            appended = 1;
        }
    }
    return appended;
}

// A per-level bonus is value times level, but at least 1: 0.5 gives 1 at level 1 and 2 at level 4.
// A flat bonus is returned unchanged, without that minimum.
float CPlayer::GetChampionAbilityBonus(const COrvaneGameModifier& modifier, int32_t level)
{
    if (modifier.PerLevel == 0) {
        return modifier.Value;
    }
    return std::max(modifier.Value * float(level), 1.0f);
}

// Adds the champions' bonuses on top of what m_Abilities holds, so running it twice without a
// reset in between would count them twice.
void CPlayer::AddChampionAbilityBonuses()
{
    std::vector<CUnit*> champions;
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        for (CUnit* champion : m_Champions) {
            if (champion != nullptr) {
                // The champions are copied with references under the lock, so the slower work on
                // modifiers and items runs without it and they stay alive meanwhile.
                champion->AddRef();
                champions.push_back(champion);
            }
        }
    }
    for (CUnit* champion : champions) {
        if (!champion->IsDestroyed()) {
            std::vector<COrvaneGameModifier*> carried;
            CollectCarriedModifiers(*champion, carried);
            for (COrvaneGameModifier* modifier : carried) {
                if (modifier->IsPlayerAbilityBonusModifier()) {
                    // An ability not yet in the map starts at zero through operator[], so a bonus
                    // can introduce a new one.
                    m_Abilities[modifier->StrVal] += GetChampionAbilityBonus(*modifier, champion->GetLevel());
                }
                modifier->Release();
            }
        }
        champion->Release();
    }
}

// Reads the value from m_BaseAbilities, not the effective one in m_Abilities. The find avoids
// inserting an entry for an unknown name, which gives 0.
float CPlayer::GetExtraAbilityValue(const char* abilityName) const
{
    if (abilityName == nullptr) {
        return 0.0f;
    }
    CRecursiveLockGuard hold(m_AbilityLock);
    const auto found = m_BaseAbilities.find(abilityName);
    return found != m_BaseAbilities.end() ? found->second : 0.0f;
}

float CPlayer::GetUnitAbilityBonus(const CUnit* unit, const char* abilityName) const
{
    if (unit == nullptr || abilityName == nullptr || unit->IsDestroyed()) {
        return 0.0f;
    }
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        // Only a unit in this player's champion list contributes; others give 0 whatever they
        // carry.
        if (std::find(m_Champions.begin(), m_Champions.end(), unit) == m_Champions.end()) {
            return 0.0f;
        }
    }
    // The same sum RebuildAbilities makes for this champion, under the same
    // exact name the effective values are kept by.
    std::vector<COrvaneGameModifier*> carried;
    CollectCarriedModifiers(*unit, carried);
    float bonus = 0.0f;
    for (COrvaneGameModifier* modifier : carried) {
        if (modifier->IsPlayerAbilityBonusModifier() && modifier->StrVal == abilityName) {
            bonus += GetChampionAbilityBonus(*modifier, unit->GetLevel());
        }
        // Released for each carried modifier, matching or not, since collecting took a reference
        // to each.
        modifier->Release();
    }
    return bonus;
}

// Returns null for an index past the end or an empty slot; otherwise the caller owns a reference.
// UpdateTemporaryModifiers can shift the indices.
COrvaneGameModifierInstance* CPlayer::GetTemporaryModifier(uint32_t index) const
{
    if (index >= m_TemporaryModifiers.size() || m_TemporaryModifiers[index] == nullptr) {
        return nullptr;
    }
    m_TemporaryModifiers[index]->AddRef();
    return m_TemporaryModifiers[index];
}

// Returns the first instance with that name, ignoring case, with a reference for the caller to
// release.
COrvaneGameModifierInstance* CPlayer::FindTemporaryModifier(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}
