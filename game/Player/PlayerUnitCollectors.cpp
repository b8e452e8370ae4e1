// The unit queries screens, computer players and the world take of a
// player's units: iterators, the owner collector, the sector merge, and the
// collectors of units free to act or able to cast, castable spells, item
// types and spell instances.

#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"

#include <algorithm>
#include <iterator>

namespace
{
// The list's units, borrowed: the caller holds the list's lock.
std::vector<CUnit*> BorrowUnitsOfList(const std::vector<CUnit*>& list)
{
    // The copy keeps the list's order and drops null entries, so callers can dereference each unit
    // without a test.
    std::vector<CUnit*> units;
    units.reserve(list.size());
    for (CUnit* unit : list) {
        if (unit != nullptr) {
            units.push_back(unit);
        }
    }
    return units;
}

bool IsBeforeBySector(const CUnit* first, const CUnit* second)
{
    // Orders by sector X, then by sector Y within the same X: (1,7) comes before (2,0), and (2,0)
    // before (2,3). Equal sectors compare false both ways, the strict ordering std::merge
    // requires.
    if (first->GetSectorX() != second->GetSectorX()) {
        return first->GetSectorX() < second->GetSectorX();
    }
    return first->GetSectorY() < second->GetSectorY();
}
} // namespace

void CPlayer::InitUnitIterator(CObjectListIterator& iterator) const
{
    // The lock spans both the copy and Start, because the borrowed pointers carry no reference of
    // their own.
    CRecursiveLockGuard hold(m_UnitLock);
    iterator.Start(BorrowUnitsOfList(m_Units));
}

void CPlayer::InitChampionIterator(CObjectListIterator& iterator) const
{
    CRecursiveLockGuard hold(m_ChampionLock);
    iterator.Start(BorrowUnitsOfList(m_Champions));
}

int32_t CPlayer::CollectObjectsOfOwner(const ObjectList& objects, int32_t owner, ObjectList& out)
{
    for (CBasicGameObject* object : objects) {
        // An owner of -1 matches every owner; null and destroyed objects are left out in either
        // case.
        if (object != nullptr && !object->IsDestroyed() && (owner == -1 || object->GetOwner() == owner)) {
            object->AddRef();
            out.push_back(object);
        }
    }
    // The count covers the whole of out, earlier entries included: two already there and three
    // added return 5.
    return int32_t(out.size());
}

void CPlayer::MergeUnitsBySector(const std::vector<CUnit*>& first, const std::vector<CUnit*>& second,
                                 std::vector<CUnit*>& out)
{
    // Both inputs must already be sorted the way IsBeforeBySector orders them and hold no nulls,
    // and out must be neither of them, since it grows while they are read. The old size marks
    // where the new entries begin, so entries from before the call do not gain a second reference.
    const size_t start = out.size();
    // std::merge takes from the first range on equal keys.
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(out),
               IsBeforeBySector);
    for (size_t index = start; index < out.size(); ++index) {
        out[index]->AddRef();
    }
}

bool CPlayer::IsUnitFreeToAct(const CUnit& unit)
{
    return !unit.IsDestroyed() && unit.GetChannelingTurns() == 0;
}

bool CPlayer::CanUnitCastSpell(const CUnit& unit, const CSpellDef* spell) const
{
    if (spell == nullptr || spell->IsRangedAttack() != 0 || spell->IsSpecialAbility() != 0 ||
        spell->IsCastable() == 0) {
        return false;
    }
    if (spell->CasterMustBeSov() != 0 && !unit.IsSovereign()) {
        return false;
    }
    // Champions always may cast; other units only when made casters.
    if (!unit.IsChampion() && !unit.IsSpellcaster()) {
        return false;
    }
    // A spell the unit has learned, or a player who knows all spells, skips the prerequisite and
    // unlock tests below, but not the spell and caster tests above.
    if (m_KnowsAllSpells != 0 || unit.HasLearnedSpell(spell->GetNameHash())) {
        return true;
    }
    if (spell->ArePrerequisitesMet(this, &unit) == 0) {
        return false;
    }
    // With its prerequisites met, a spell still has to unlock by itself or have been unlocked for
    // this player by name.
    return spell->IsAutoUnlock() != 0 || IsSpellUnlocked(spell->GetInternalName()) != 0;
}

void CPlayer::CollectUnitsFreeToAct(std::vector<CUnit*>& out) const
{
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : BorrowUnitsOfList(m_Units)) {
        if (IsUnitFreeToAct(*unit)) {
            // The reference is taken while the lock is held, so the unit stays valid for the
            // caller, who must release it.
            unit->AddRef();
            out.push_back(unit);
        }
    }
}

void CPlayer::CollectUnitsAbleToCast(const CSpellDef* spell, std::vector<CUnit*>& out) const
{
    if (spell == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : BorrowUnitsOfList(m_Units)) {
        if (IsUnitFreeToAct(*unit) && !unit->IsPreventedFromSpellcasting() && CanUnitCastSpell(*unit, spell)) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
}

void CPlayer::CollectCastableSpells(std::vector<CSpellDef*>& out, int32_t spellType, int32_t withType2) const
{
    const CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return;
    }
    std::vector<CUnit*> casters;
    // The casters are gathered once, with references that keep them valid after the unit lock is
    // dropped. With no unit free to act, any_of finds nobody and no spell is returned.
    CollectUnitsFreeToAct(casters);
    std::vector<CSpellDef*> spells;
    repository->CollectAllSpells(spells);
    for (CSpellDef* spell : spells) {
        // Only a withType2 of exactly 1 lets type 2 in as well: spellType 0 with withType2 1
        // accepts types 0 and 2.
        const bool ofType = spell->GetSpellType() == spellType || (withType2 == 1 && spell->GetSpellType() == 2);
        const bool castable = ofType && std::any_of(casters.begin(), casters.end(), [&](const CUnit* unit) {
                                  return CanUnitCastSpell(*unit, spell);
                              });
        if (castable) {
            out.push_back(spell);   // the repository's reference passes on
        } else {
            spell->Release();
        }
    }
    for (CUnit* unit : casters) {
        unit->Release();
    }
}

void CPlayer::CollectAvailableItemTypes(std::vector<CGameItemType*>& out) const
{
    // The types with a production value: the sellable ones. Their
    // technologies must be learned, not merely in the player's tree.
    std::vector<CGameItemType*> types;
    GetSellableGameItemTypes(types);
    for (CGameItemType* type : types) {
        // Each type arrives with a reference, which either passes to the caller through out or is
        // released here.
        if (type->ArePrereqsMetByPlayer(this, nullptr, 0)) {
            out.push_back(type);
        } else {
            type->Release();
        }
    }
}

void CPlayer::CollectSpellInstancesOfType(std::vector<COrvaneGameModifierInstance*>& out, int32_t spellType) const
{
    const CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return;
    }
    for (COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        // The source name is looked up as a spell only when the source type says it is one.
        if (instance == nullptr || instance->GetSourceType() != CSpellDef::TYPE_ID) {
            continue;
        }
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->FindSpell(instance->GetSourceName().c_str()));
        if (spell && spell->GetSpellType() == spellType) {
            instance->AddRef();
            out.push_back(instance);
        }
    }
}
