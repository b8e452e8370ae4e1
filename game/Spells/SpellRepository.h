#pragma once

#include "engine/Core/CoreRefCount.h"
#include "game/Defs/RefDefList.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;
class CDataDefObject;
class CEventData_UnitCastSpell;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CSaveArchive;
class CSpellbookDef;
class CSpellDef;
class CUnit;

// The one holder of every spell and spell-book definition for the whole run:
// the registry fills it through its list operations (SpellRepositoryLists.h)
// while definitions load, and players, units, cities, screens and computer
// players find spells and books here by name. It is created before the
// definitions load (CreateSpellRepository) and destroyed at shutdown.
//
// Threads: the find-or-create steps run on the loading threads under the
// lists' locks; everything else on one thread while no loading thread runs,
// then on the game thread.
class CSpellRepository : public CCoreRefCount
{
public:
    CSpellRepository();
    // Releases every spell and book.
    ~CSpellRepository() override;
    CSpellRepository(const CSpellRepository&) = delete;
    CSpellRepository& operator=(const CSpellRepository&) = delete;

    // ---- Look-ups (each answer with a reference for the caller; null
    // when none) ----
    // The first spell whose name hash is that of the name (any case).
    CSpellDef* FindSpell(const char* name) const;
    CSpellDef* FindSpellByNameHash(int32_t nameHash) const;
    CSpellbookDef* FindSpellbook(const char* name) const;
    // Null at or beyond the count.
    CSpellDef* GetSpellByIndex(int32_t index) const;
    CSpellbookDef* GetSpellbookByIndex(int32_t index) const;
    int32_t GetSpellCount() const;
    int32_t GetSpellbookCount() const;
    // Empties the list, then appends every spell with a reference each.
    void CollectAllSpells(std::vector<CSpellDef*>& out) const;
    // Appends, with a reference each, every spell a prerequisite of which
    // names the definition (what a technology or an ability unlocks).
    void CollectSpellsRequiring(const CDataDefObject* definition, std::vector<CSpellDef*>& out) const;

    // ---- The registry's list operations ----
    // The spell of that name, its child lists emptied for the element read
    // next (ClearChildLists); else a new spell of that name, listed. One
    // reference for the caller; null only when memory runs out.
    CSpellDef* FindOrCreateSpellDef(const char* name);
    // The same for books, whose nodes are released.
    CSpellbookDef* FindOrCreateSpellbookDef(const char* name);
    // Every definition's reset.
    void ResetSpells();
    void ResetSpellbooks();
    // An int32 count, then each record in list order. 1 when written.
    int SaveAllSpells(CSaveArchive& archive);
    int SaveAllSpellbooks(CSaveArchive& archive);
    // Empties the list, then reads the block written by the Save step. 1
    // when read whole; 0 after an "ERROR: " line, the definitions read so
    // far left listed for the caller's rollback.
    int LoadAllSpells(CSaveArchive& archive);
    int LoadAllSpellbooks(CSaveArchive& archive);
    // Releases every definition and empties the list; one still held by
    // someone else is logged as leaked with a "WARNING: " line.
    void DeleteAllSpells();
    void DeleteAllSpellbooks();
    // Every spell's fix-up, then every book's. The number of books whose
    // fix-up failed.
    int32_t RunPostLoadFixups();

    // ---- Casting on the world map (SpellRepositoryCasting.cpp); each needs
    // the game's world (GetWorld) and answers 0 without it ----
    // An instance of the modifier bound to the spell (source name, type,
    // display name, image) acting for the caster, with the caster as
    // "CastingUnit" and the target as "TargetUnit". One reference for the
    // caller; null with a "WARNING: " line when it cannot be made.
    COrvaneGameModifierInstance* CreateSpellModifierInstance(const COrvaneGameModifier* modifier,
                                                             const CSpellDef& spell, CUnit* caster,
                                                             CUnit* target) const;
    // Find the spell by name and request the cast (RequestCast); 1 when
    // requested. The army flag reaches RequestCast only for ranged attacks.
    int32_t CastSpellAtTile(CUnit* caster, const char* spellName, int32_t x, int32_t y, int32_t includeArmy,
                            int32_t cooldownFlag, int32_t validate);
    // At the object's tile, the object as the one chosen target.
    int32_t CastSpellAtObject(CUnit* caster, const char* spellName, int32_t includeArmy, CBasicGameObject* target,
                              int32_t cooldownFlag, int32_t validate);
    int32_t CastSpellWithTargets(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                                 const std::vector<int32_t>& targets, int32_t includeArmy, int32_t cooldownFlag,
                                 int32_t validate);
    // The spell on the units the player picked at (x, y) (the army unit
    // list): each target must be a unit the spell may take from the caster
    // (CSpellWorldTargetRules::ValidateTarget), else nothing is requested.
    // The request is the cast event with the targets chosen, which the host
    // checks again (ValidateReceivedCast) and applies once. castValue: the
    // army flag of the targeting. 1 when requested.
    int32_t CastSpellOnUnits(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                             const std::vector<int32_t>& targets, int32_t castValue, int32_t cooldownFlag,
                             int32_t validate);
    // The checks of a cast (moves, the casters' availability, with validate
    // the target) and the post by the acting unit. 1 when posted. A refused
    // target of the local player's caster is shown in a message box.
    int32_t RequestCast(CUnit* caster, const CSpellDef& spell, int32_t x, int32_t y, int32_t includeArmy,
                        const std::vector<int32_t>& targets, int32_t cooldownFlag, int32_t validate);
    // A received cast (from another player's machine) checked again on the
    // deciding machine as RequestCast checks it, and its sender must own the
    // caster. 1 when it may be carried out; 0 after an "ERROR: " line.
    int32_t ValidateReceivedCast(const CEventData_UnitCastSpell& event) const;
    // "Event_UnitCastSpellWithCastTime": the caster keeps a copy of the
    // event and channels for the spell's cast time, paying its one-time
    // costs now. 1 when started.
    int32_t BeginChannelling(CEventData_UnitCastSpell& event);
    // "Event_UnitCastSpell": the cast itself. 1 when it took place; 0 when
    // refused (a non-stacking spell already on every target) or impossible.
    int32_t PerformCast(CEventData_UnitCastSpell& event);
    // The spell's modifiers at one tile, and at every tile within the
    // spell's radius; each target is recorded in the event.
    void ApplySpellAtTile(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                          CEventData_UnitCastSpell& event);
    void ApplySpellInRadius(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                            CEventData_UnitCastSpell& event);
    // A delayed application once its delay has run out (the apply-modifiers
    // process): the application, then the caster's enchantment from the
    // targets it recorded.
    void ApplyDelayedCast(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                          CEventData_UnitCastSpell& event, int32_t radius);

    // The lists themselves, for the registry's replace transaction.
    CRefDefList<CSpellDef>& GetSpellList() { return m_Spells; }
    CRefDefList<CSpellbookDef>& GetSpellbookList() { return m_Spellbooks; }

private:
    // A lasting spell leaves an enchantment of the event's targets that act
    // for the caster with the caster's player.
    void LeaveEnchantment(const CSpellDef& spell, CUnit& caster, CEventData_UnitCastSpell& event);

    CRefDefList<CSpellDef> m_Spells;
    CRefDefList<CSpellbookDef> m_Spellbooks;
};

// Releases the repository there is and makes a new, empty one the global
// one. 1 when made. Before definitions load (the game and DataZip).
int CreateSpellRepository();
// Releases the global repository; null afterwards.
void DestroySpellRepository();
// Borrowed; null before creation and after destruction.
CSpellRepository* GetSpellRepository();
