/*
 * Carries a lasting spell from turn to turn. UpdateTurn first has UpdateTargets drop what is
 * finished, and charges upkeep only if the enchantment has not ended. That first step also looks
 * each target's objects up again, so the upkeep multiplier is then read from live units and
 * cities. Cancel goes the other way: it takes the effects off through RemoveEffects and sets the
 * same ended flag. Save and Load carry this state through an archive in one fixed field order, and
 * Load gathers it in locals before it touches a member.
 */
#include "game/Spells/ActiveEnchantment.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>

namespace
{
constexpr int32_t ENCHANTMENT_FURTHER_WORD_VERSION = 42;
// A present flag and the named record's shortest form: an empty name and
// six integers.
constexpr size_t ENCHANTMENT_MIN_TARGET_BYTES = 4 + 4 + 6 * 4;

// Lets go of the reference a spell read from a record was made with.
struct SEnchantmentSpellFree
{
    void operator()(CSpellDef* spell) const { spell->Release(); }
};
}

CActiveEnchantment::CActiveEnchantment() = default;

CActiveEnchantment::~CActiveEnchantment()
{
    // Only the spell has to be let go by hand; the targets release what they hold when the vector
    // is destroyed.
    SetSpell(nullptr);
}

void CActiveEnchantment::SetSpell(CSpellDef* spell)
{
    // The new reference is taken before the old one is dropped, so setting the spell already held
    // cannot delete it halfway.
    if (spell != nullptr) {
        spell->AddRef();
    }
    if (m_Spell != nullptr) {
        m_Spell->Release();
    }
    m_Spell = spell;
}

void CActiveEnchantment::AddTarget(std::unique_ptr<SEnchantmentTarget> target)
{
    // Null is turned away here because the loops over the list dereference its entries unchecked.
    if (target != nullptr) {
        m_Targets.push_back(std::move(target));
    }
}

bool CActiveEnchantment::HasResourceCosts() const
{
    return m_Spell != nullptr && m_Spell->GetResourceCostCount() > 0;
}

bool CActiveEnchantment::IsOnCity(const CCity* city) const
{
    for (const auto& target : m_Targets) {
        // The first target with a city or a city id settles the answer. With targets on cities 3
        // and 5, asking for city 5 gives false.
        if (target->city != nullptr || target->cityId != -1) {
            return city != nullptr && (target->city == city || target->cityId == city->GetCityID());
        }
    }
    return false;
}

void CActiveEnchantment::ResolveTargets()
{
    for (const auto& target : m_Targets) {
        target->Resolve();
    }
}

// Units win over cities wherever they stand in the list. Only object pointers count here: a loaded
// target that still has just its ids is passed over until Resolve has run.
float CActiveEnchantment::GetMaintenanceMultiplier() const
{
    for (const auto& target : m_Targets) {
        if (target->unit != nullptr) {
            // A unit without the stat pays the full upkeep.
            const auto& stats = target->unit->GetStoredStats();
            const auto found = stats.find("UnitStat_EnchantmentMaintenanceMultiplier");
            return found != stats.end() ? found->second : 1.0f;
        }
    }
    for (const auto& target : m_Targets) {
        if (target->city != nullptr) {
            return target->city->GetEnchantmentMaintenanceMultiplier();
        }
    }
    return 1.0f;
}

float CActiveEnchantment::GetMaintenanceCost(const char* resource) const
{
    if (m_Spell == nullptr) {
        return 0.0f;
    }
    return m_Spell->GetPerTurnResourceCostAmount(resource) * GetMaintenanceMultiplier();
}

void CActiveEnchantment::ChargeMaintenance(CPlayer* player) const
{
    if (player == nullptr || m_Spell == nullptr) {
        return;
    }
    // Read once, so all costs of this charge use the same rate. A per-turn cost of 4 at a
    // multiplier of 0.5 adjusts the resource by -2.
    const float multiplier = GetMaintenanceMultiplier();
    for (int32_t i = 0; i < m_Spell->GetResourceCostCount(); ++i) {
        CSpellResourceCost* cost = m_Spell->GetResourceCost(i);
        if (cost == nullptr) {
            continue;
        }
        if (cost->IsPerTurn()) {
            player->AdjustResource(cost->GetResource().c_str(), -(cost->GetAmount() * multiplier), 0, 0.0f, 1);
        }
        // Each cost was handed out with a reference, which goes back whether or not the cost was
        // per turn.
        cost->Release();
    }
}

int32_t CActiveEnchantment::UpdateTurn(CPlayer* player)
{
    // The turn on which the last target finishes costs nothing, as UpdateTargets already returns 1
    // then.
    if (UpdateTargets() == 0) {
        ChargeMaintenance(player);
    }
    return m_Ended;
}

int32_t CActiveEnchantment::UpdateTargets()
{
    // Once ended, the targets are not asked again, and those left after a Cancel stay in the list.
    if (m_Ended != 0) {
        return m_Ended;
    }
    // IsFinished can take modifiers off a city or the map, so it must run once per target;
    // remove_if calls it exactly that often.
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                   [](const std::unique_ptr<SEnchantmentTarget>& target) {
                                       return target->IsFinished();
                                   }),
                    m_Targets.end());
    // This also ends an enchantment that never had a target, at its first update.
    if (m_Targets.empty()) {
        m_Ended = 1;
    }
    return m_Ended;
}

// Takes the instances off their holders but leaves the target list and the ended flag alone;
// Cancel sets the flag.
void CActiveEnchantment::RemoveEffects()
{
    CWorld* world = GetWorld();
    for (const auto& target : m_Targets) {
        // A target fresh from a save knows its instance only by name, so it must be resolved
        // before there is anything to remove.
        target->Resolve();
        COrvaneGameModifierInstance* instance = target->instance;
        if (instance == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> held(instance);
        CPlayer* ownerPlayer = nullptr;
        if (world != nullptr && target->unit != nullptr) {
            ownerPlayer = world->GetPlayer(target->unit->GetOwner());
        } else if (world != nullptr && target->city != nullptr) {
            ownerPlayer = world->GetPlayer(target->city->GetOwnerPlayerId());
        }
        if (target->player != nullptr) {
            target->player->RemoveTemporaryModifier(instance);
        } else if (target->unit != nullptr) {
            // A player-wide instance is looked for at the owner of the unit, not at the unit.
            // Without a world no owner is known and it stays where it is.
            if (instance->IsPlayerWideModifier()) {
                if (ownerPlayer != nullptr) {
                    ownerPlayer->RemoveTemporaryModifier(instance);
                }
            } else {
                target->unit->RemoveTemporaryModifier(instance);
            }
        } else if (target->city != nullptr) {
            if (instance->IsPlayerWideModifier()) {
                if (ownerPlayer != nullptr) {
                    ownerPlayer->RemoveTemporaryModifier(instance);
                }
            } else {
                target->city->RemoveModifierInstance(instance);
                target->city->SetProductionQueueDirty(1);
            }
        } else if (target->tileX != -1 && target->tileY != -1 && world != nullptr) {
            // Reached only by targets without player, unit or city; -1 in either coordinate means
            // no tile.
            world->RemoveMapModifier(instance);
        }
    }
}

CUnit* CActiveEnchantment::GetCasterUnit() const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    for (const auto& target : m_Targets) {
        // The first instance that names a unit decides, even if the world no longer finds that
        // unit; later targets are not tried.
        if (target->instance != nullptr && target->instance->GetActingUnitID() != -1) {
            return world->GetUnitByID(target->instance->GetActingUnitID());
        }
    }
    return nullptr;
}

CCity* CActiveEnchantment::GetTargetCity() const
{
    for (const auto& target : m_Targets) {
        if (target->city != nullptr) {
            // The caller releases the result, so the target's own pointer needs an extra reference
            // before it is handed out.
            target->city->AddRef();
            return target->city;
        }
        if (target->cityId != -1) {
            CWorld* world = GetWorld();
            return world != nullptr ? world->GetCityByID(target->cityId) : nullptr;
        }
    }
    return nullptr;
}

bool CActiveEnchantment::ChangesCityMaintenance() const
{
    if (m_Spell == nullptr || m_Spell->HasModifierWithAttribute("EnchantmentMaintenanceMultiplier") == 0) {
        return false;
    }
    SmartPtr<CCity> city;
    // Attach takes over the reference GetTargetCity added, and the smart pointer drops it on
    // return.
    city.Attach(GetTargetCity());
    return city.Get() != nullptr;
}

bool CActiveEnchantment::IsSummoning() const
{
    return m_Spell != nullptr && m_Spell->HasSummonUnitModifier() != 0;
}

void CActiveEnchantment::Cancel()
{
    RemoveEffects();
    // From here on UpdateTurn charges nothing, since UpdateTargets returns this flag at once.
    m_Ended = 1;
}

// The order of the writes is the format: Load reads the same fields in the same order. A spell
// that fails to save stops the record partway, so after a 0 the archive holds an incomplete one.
int CActiveEnchantment::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_FurtherWord);
    archive->WriteInt32(m_Ended);
    archive->WriteInt32(m_Spell != nullptr ? 1 : 0);
    if (m_Spell != nullptr && m_Spell->Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Targets.size()));
    for (const auto& target : m_Targets) {
        archive->WriteInt32(1);
        target->Save(*archive);
    }
    return 1;
}

int CActiveEnchantment::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Older records lack this word. Reading it anyway would shift every field after it, so they
    // get 1, the member's default.
    const int32_t furtherWord =
        archive->GetVersion() >= ENCHANTMENT_FURTHER_WORD_VERSION ? archive->ReadInt32() : 1;
    const int32_t ended = archive->ReadInt32();
    const int32_t hasSpell = archive->ReadInt32();
    std::unique_ptr<CSpellDef, SEnchantmentSpellFree> spell;
    if (!archive->HasError() && hasSpell != 0 && hasSpell != 1) {
        archive->SetError("CActiveEnchantment::Load: bad spell flag");
    }
    if (!archive->HasError() && hasSpell == 1) {
        spell.reset(new CSpellDef());
        // Owned by this enchantment alone, not by the spell list: the last
        // release deletes it.
        spell->SetKeepAlive(0);
        // This reference belongs to the local pointer, whose deleter releases it on every way out,
        // also when the load fails.
        spell->AddRef();
        if (spell->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("CActiveEnchantment::Load: spell refused");
        }
    }
    std::vector<std::unique_ptr<SEnchantmentTarget>> targets;
    const uint32_t count = archive->HasError() ? 0 : archive->ReadCount(ENCHANTMENT_MIN_TARGET_BYTES);
    if (count > MAX_SAVED_TARGETS) {
        // The error set here also keeps the loop below from running at all.
        archive->SetError("CActiveEnchantment::Load: too many targets");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t present = archive->ReadInt32();
        // A flag of 0 stands for an empty slot and has no record behind it. Save writes 1 for each
        // target.
        if (present == 0 || archive->HasError()) {
            continue;
        }
        auto target = std::make_unique<SEnchantmentTarget>();
        if (present != 1 || target->Load(*archive) == 0) {
            archive->SetError("CActiveEnchantment::Load: bad target record");
            break;
        }
        targets.push_back(std::move(target));
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CActiveEnchantment: saved enchantment refused whole");
        return 0;
    }
    m_FurtherWord = furtherWord;
    // Any value other than 0 becomes 1, so the flag holds only 0 or 1 after a load.
    m_Ended = ended != 0 ? 1 : 0;
    // SetSpell adds the enchantment's own reference; the local one goes on return and leaves just
    // that one.
    SetSpell(spell.get());
    m_Targets = std::move(targets);
    return 1;
}

CActiveEnchantment* CActiveEnchantment::CreateFromCast(const std::vector<std::unique_ptr<SEnchantmentTarget>>& targets,
                                                       CSpellDef* spell, int32_t unitId)
{
    auto* enchantment = new (std::nothrow) CActiveEnchantment();
    if (enchantment == nullptr) {
        return nullptr;
    }
    enchantment->AddRef();
    enchantment->SetSpell(spell);
    for (const auto& target : targets) {
        COrvaneGameModifierInstance* instance = target->instance;
        // A cast can cover several casters. With instances acting for units 7, 7 and 9, the call
        // for unit 7 keeps the first two, less any with a Duration of 0.
        if (instance != nullptr && instance->GetActingUnitID() == unitId && instance->GetDuration() != 0) {
            // Copied, because the list stays with the caller and each enchantment owns its own
            // records.
            enchantment->AddTarget(target->Copy());
        }
    }
    return enchantment;
}
