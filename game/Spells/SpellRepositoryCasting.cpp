/*
 * Takes a world-map spell cast from request to effect. The Cast methods find the spell and pass to
 * RequestCast, which checks the cast and has the acting unit post it; the effects come when the
 * cast event reaches PerformCast, directly or after channelling. ValidateReceivedCast repeats the
 * checks on an event from another machine. The event is the shared state: applying the modifiers
 * records the targets in it, and the enchantment is then made from that record, so application
 * must come first. A multiplayer machine that is not the host skips the application and uses the
 * targets recorded in the event.
 */
#include "game/Spells/SpellRepository.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Game/ApplyModifiersProcess.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellDefEffect.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/Spells/SpellWorldLight.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/Shell/WorldMapViewServices.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
using CastCodes = STacticalSpellCodes;

// A modifier delay at or below this applies at once.
constexpr float WORLD_CAST_IMMEDIATE_DELAY = 0.0001f;
// Three quarter turns, for a stamp turned on every other tile.
constexpr float WORLD_CAST_STAMP_ROTATION = 4.712389f;
// "SpellClass" "ImpResourceBooster": a spell on a city's building.
constexpr int32_t WORLD_CAST_CLASS_IMP_RESOURCE_BOOSTER = 4;

// The tile a cast's effects play on: the target tile, but for a spell that
// boosts a city's building the city's hub, where the city shows it.
void FindWorldCastEffectTile(const CWorld& world, const CSpellDef& spell, int32_t& x, int32_t& y)
{
    // x and y are both input and result. They stay at the target tile for other spell classes and
    // when no city is found there.
    if (spell.GetSpellClass() != WORLD_CAST_CLASS_IMP_RESOURCE_BOOSTER) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(world.GetCityAtTile(x, y));
    if (city) {
        x = city->GetHubTileX();
        y = city->GetHubTileY();
    }
}

// A terraforming spell's stamp, centred on the target tile of the world
// map; turned three quarters on every other tile when the spell allows it.
void PlaceWorldCastStamp(const CSpellDef& spell, int32_t mapWidth, int32_t x, int32_t y)
{
    // PerformCast calls this for any spell; one whose stamp name finds no stamp leaves the map as
    // it is.
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(FindMapStampByName(spell.GetTerrainStamp().c_str()));
    if (!stamp) {
        return;
    }
    // The parity of the tile's running number decides. On a map 100 wide, tile (4, 2) has number
    // 204 and is turned, tile (3, 2) has 203 and is not. With an even width whole columns share a
    // parity; with an odd width the turned tiles form a checkerboard.
    const bool turned = spell.AllowsStampRotation() != 0 && (mapWidth * y + x) % 2 == 0;
    CWorld* world = GetWorld();
    if (world != nullptr && world->MapData != nullptr) {
        // The tiles the stamp changes morph into their new terrain over this time.
        world->MapData->SetTransitionDuration(spell.GetStampMorphTime());
    }
    if (stamp->PlaceOnMap(world, GetWorldSectorMapper(), x, y, 1, turned ? WORLD_CAST_STAMP_ROTATION : 0.0f,
                          nullptr, 0) == 0) {
        EchoDebugMessage("WARNING: Spell %s: its stamp %s could not be placed at %d,%d", spell.GetInternalName(),
                         stamp->GetInternalName(), x, y);
    }
}

// The target types whose targets are the units standing on the tile; the
// army types (2, 3, 6, 7) and "Monster" (9) apply at the tile instead.
bool IsWorldCastUnitTargetType(int32_t type)
{
    // ApplySpellAtTile branches on this answer: true leads to the unit-by-unit path with its
    // resist and avoid outcomes, false to the path that works on the city or the tile.
    switch (type) {
    case CastCodes::TARGET_FRIENDLY_UNIT:
    case CastCodes::TARGET_FRIENDLY_CHAMPION:
    case CastCodes::TARGET_ENEMY_UNIT:
    case CastCodes::TARGET_ENEMY_UNIT_IGNORE_FRIENDLY:
    case CastCodes::TARGET_SELF:
    case CastCodes::TARGET_FRIENDLY_CHAMPION_OR_SOV:
    case CastCodes::TARGET_ENEMY_CASTER:
    case CastCodes::TARGET_ENEMY_TRAINED_UNIT:
    case CastCodes::TARGET_FRIENDLY_TRAINED_UNIT: return true;
    default: return false;
    }
}

// A champion with no city set. The friendly-champion rule of PassesWorldCastTargetTest asks this
// of both the target and the caster.
bool IsWorldCastFreeChampion(const CUnit& unit)
{
    return unit.IsChampion() && unit.GetCity() == nullptr;
}

// The modifiers of the list to apply: all, or one drawn at random.
std::vector<const COrvaneGameModifier*> PickWorldCastModifiers(const CSpellDef& spell,
                                                               const std::vector<CDataDefObject*>& list)
{
    std::vector<const COrvaneGameModifier*> modifiers;
    // Entries of other definition types are dropped before the draw, so a random pick cannot land
    // on one. The pointers are borrowed from the spell's own list.
    for (CDataDefObject* entry : list) {
        if (const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(entry)) {
            modifiers.push_back(modifier);
        }
    }
    // The empty test also keeps the modulo below from dividing by zero. With three modifiers a
    // draw of 7 gives index 1, the second one. The draw is made anew on every call, so two units
    // on one tile may receive different modifiers.
    if (spell.AppliesRandomModifier() != 0 && !modifiers.empty()) {
        const COrvaneGameModifier* chosen = modifiers[size_t(platform::CrtRand()) % modifiers.size()];
        modifiers.assign(1, chosen);
    }
    return modifiers;
}

// Whether the unit may receive the modifier under the spell's target type.
bool PassesWorldCastTargetTest(const CWorld& world, const CSpellDef& spell,
                               const COrvaneGameModifier& modifier, const CUnit& caster, const CUnit& target)
{
    const bool sameOwner = target.GetOwner() == caster.GetOwner();
    // ApplySpellAtTile has already put the caster in the target's place for a modifier with
    // ApplyToCaster. This lets such a modifier of an enemy-unit spell reach the caster, who would
    // otherwise fail as a unit of the same owner.
    const bool viaCaster = &target == &caster && modifier.ApplyToCaster != 0;
    bool pass = false;
    switch (spell.GetSpellTargetType()) {
    case CastCodes::TARGET_FRIENDLY_UNIT: pass = sameOwner; break;
    case CastCodes::TARGET_FRIENDLY_CHAMPION:
        // A champion with a city passes at once. One without a city passes only if the caster has
        // none either and the modifier acts on the caster; as the target has then been replaced by
        // the caster, that champion is the caster itself.
        pass = sameOwner && target.IsChampion() &&
               (!IsWorldCastFreeChampion(target) || (IsWorldCastFreeChampion(caster) && modifier.ApplyToCaster != 0));
        break;
    case CastCodes::TARGET_ENEMY_UNIT:
        // Units of the caster's own player can be hit too, provided the spell has a radius and
        // allows friendly fire in it.
        pass = !sameOwner || viaCaster || (spell.GetRadius() > 0.0f && spell.AllowsFriendlyFireInRadius() != 0);
        break;
    case CastCodes::TARGET_ENEMY_UNIT_IGNORE_FRIENDLY:
    case CastCodes::TARGET_ENEMY_CASTER: pass = !sameOwner || viaCaster; break;
    case CastCodes::TARGET_SELF: pass = &target == &caster; break;
    case CastCodes::TARGET_FRIENDLY_CHAMPION_OR_SOV: pass = sameOwner && target.IsChampion(); break;
    case CastCodes::TARGET_ENEMY_TRAINED_UNIT: pass = !sameOwner && !target.IsChampion(); break;
    case CastCodes::TARGET_FRIENDLY_TRAINED_UNIT: pass = sameOwner && !target.IsChampion(); break;
    // A target type not listed above leaves pass false, so the unit receives nothing.
    default: break;
    }
    // A creature type of -1 means no restriction. Otherwise it must match in addition to the owner
    // rule, also when the target is the caster.
    const int32_t creature = spell.GetSpellTargetCreatureType();
    return pass && (creature == -1 || creature == world.GetCreatureType(target));
}

// The units on the tile, released when the holder goes.
struct SWorldCastUnits
{
    // CollectUnitsAtTile fills this with one reference per unit, and the destructor gives each
    // back on every way out of the scope. Keep it a local that is not copied, since a copy would
    // release the same references a second time.
    std::vector<CUnit*> units;
    ~SWorldCastUnits()
    {
        for (CUnit* unit : units) {
            unit->Release();
        }
    }
};

// Events carry object ids, not pointers, so a unit may be gone by the time its id is looked up.
// The holder is then empty and callers must test it.
SmartPtr<CUnit> FindWorldCastUnit(const CWorld& world, int32_t objectId)
{
    SmartPtr<CUnit> unit;
    unit.Attach(world.GetUnitByID(objectId));
    return unit;
}

// The one-time (not per-turn) resource costs of the spell, paid by the
// caster's player.
void PayWorldCastOneTimeCosts(const CWorld& world, const CSpellDef& spell, const CUnit& caster)
{
    CPlayer* player = world.GetPlayer(caster.GetOwner());
    if (player == nullptr) {
        return;
    }
    // Both callers run this once per casting unit: a one-time cost of 25 with three casters takes
    // 75 in all, each share from the player who owns that unit.
    for (int32_t index = 0; index < spell.GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell.GetResourceCost(index));
        // Per-turn costs are left out here; the amount is negated because AdjustResource adds what
        // it is given.
        if (cost && cost->IsPerTurn() == 0) {
            player->AdjustResource(cost->GetResource().c_str(), -cost->GetAmount(), 0, 0.0f, 1);
        }
    }
}

// The casters of the event that still exist, with a reference each; the
// event's caster when it lists none.
std::vector<SmartPtr<CUnit>> CollectWorldCastCasters(const CEventData_UnitCastSpell& event)
{
    std::vector<SmartPtr<CUnit>> casters;
    for (uint32_t index = 0; index < event.GetAffectedUnitCount(); ++index) {
        SmartPtr<CUnit> unit;
        unit.Attach(event.GetAffectedUnit(index));
        // A unit that no longer exists is skipped, so the result can be shorter than the event's
        // count. If it ends up empty, the loops over it pay nothing and apply nothing. The
        // references keep the units alive while modifiers are being applied.
        if (unit) {
            casters.push_back(unit);
        }
    }
    return casters;
}

// A networked game's machine that is not the host applies what the host
// decided and decides nothing itself.
bool IsWorldCastClient()
{
    // A single-player game answers false here and so decides everything itself, as a host does.
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && !context.IsHost();
}

// A personal item the caster chose to use with the cast is used now; the
// host's request reaches a client with the other events.
void UseWorldCastPendingItem(CUnit& caster)
{
    SmartPtr<CGameItem> item;
    // Nothing happens when no item is pending. PerformCast gets here only on the machine that
    // decides, after a client has left the loop step.
    item.Attach(caster.GetPendingUseItem());
    if (item) {
        caster.RequestUsePersonalItem(item.Get());
    }
}
} // namespace

COrvaneGameModifierInstance* CSpellRepository::CreateSpellModifierInstance(const COrvaneGameModifier* modifier,
                                                                           const CSpellDef& spell, CUnit* caster,
                                                                           CUnit* target) const
{
    // The caster and target are bound to a separate instance, not to the modifier definition,
    // which other casts share.
    COrvaneGameModifierInstance* instance = modifier != nullptr ? CreateGameModifierInstance(modifier) : nullptr;
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        EchoDebugMessage("WARNING: Spell %s failed to clone game modifier %s for calculating the effects, aborting "
                         "this modifier's application",
                         spell.GetDisplayName().c_str(), modifier != nullptr ? modifier->GetInternalName() : "");
        // An instance that came back without its modifier counts as a failure as well. It is
        // released here because the caller gets null and has nothing to release.
        if (instance != nullptr) {
            instance->Release();
        }
        return nullptr;
    }
    instance->SetActingUnit(caster);
    if (caster != nullptr) {
        instance->BindUnitValueOwner(caster, "CastingUnit");
    }
    // Tile, city and player applications pass no target, which leaves "TargetUnit" unbound for
    // them.
    if (target != nullptr) {
        instance->BindUnitValueOwner(target, "TargetUnit");
    }
    // The source name must be the internal name: ApplySpellAtTile searches a tile for an earlier
    // instance of a non-stacking spell by exactly this name.
    instance->SetSourceName(spell.GetInternalName());
    // A type id of 0 is replaced by the class's own id, so the source type still says that a spell
    // is behind the modifier.
    instance->SetSourceType(spell.GetTypeID() != 0 ? spell.GetTypeID() : CSpellDef::TYPE_ID);
    instance->SetSourceDisplayName(spell.GetDisplayName().c_str());
    instance->SetSourceImage(spell.GetImage().c_str());
    return instance;
}

int32_t CSpellRepository::CastSpellWithTargets(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                                               const std::vector<int32_t>& targets, int32_t includeArmy,
                                               int32_t cooldownFlag, int32_t validate)
{
    // The shared path of CastSpellAtTile and CastSpellOnUnits. An unknown spell name, like a
    // missing caster or world, gives 0 with nothing requested.
    if (caster == nullptr || GetWorld() == nullptr) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    // FindSpell hands over a reference. Attach takes it without adding another, so the holder
    // releases it on each return below.
    spell.Attach(FindSpell(spellName));
    if (!spell) {
        return 0;
    }
    // For a spell that is not a ranged attack the flag becomes 0 whatever was passed, and the
    // caster then casts alone.
    const int32_t army = spell->IsRangedAttack() != 0 ? includeArmy : 0;
    if (RequestCast(caster, *spell, x, y, army, targets, cooldownFlag, validate) == 0) {
        return 0;
    }
    // Logged once the request is posted. The result 1 means just that: modifiers, costs and moves
    // follow when PerformCast handles the event.
    EchoDebugMessage("Spell cast: %s at %d, %d by %s (unitID %d).", spell->GetInternalName(), x, y,
                     caster->GetName().c_str(), caster->GetObjectID());
    return 1;
}

int32_t CSpellRepository::CastSpellOnUnits(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                                           const std::vector<int32_t>& targets, int32_t castValue,
                                           int32_t cooldownFlag, int32_t validate)
{
    CWorld* world = GetWorld();
    // An empty list is refused here, whereas CastSpellAtTile passes one on purpose to mean the
    // tile itself.
    if (caster == nullptr || world == nullptr || targets.empty()) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindSpell(spellName));
    if (!spell) {
        return 0;
    }
    // The list was made a moment ago, but a unit may have fallen or moved
    // since: a cast is never asked for a unit the spell cannot take.
    const CSpellWorldTargetRules rules(*spell, *world);
    // One failing unit refuses the whole cast: if the second of three picked units has fallen, the
    // other two are not targeted either. This check runs whatever validate says; validate governs
    // the tile check in RequestCast.
    for (int32_t id : targets) {
        SmartPtr<CUnit> target = FindWorldCastUnit(*world, id);
        if (!target || rules.ValidateTarget(*caster, target.Get(), nullptr) == 0) {
            EchoDebugMessage("WARNING: Spell %s not cast: unit %d is no target of it", spell->GetInternalName(), id);
            return 0;
        }
    }
    return CastSpellWithTargets(caster, spellName, x, y, targets, castValue, cooldownFlag, validate);
}

int32_t CSpellRepository::CastSpellAtTile(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                                          int32_t includeArmy, int32_t cooldownFlag, int32_t validate)
{
    // With no chosen targets, PerformCast takes the first unit it finds on the tile both for its
    // stacking check and as the first target of the effects.
    return CastSpellWithTargets(caster, spellName, x, y, {}, includeArmy, cooldownFlag, validate);
}

int32_t CSpellRepository::CastSpellAtObject(CUnit* caster, const char* spellName, int32_t includeArmy,
                                            CBasicGameObject* target, int32_t cooldownFlag, int32_t validate)
{
    if (caster == nullptr || target == nullptr || GetWorld() == nullptr) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindSpell(spellName));
    if (!spell) {
        return 0;
    }
    // The tile is read when the cast is requested and travels with it. If the object has moved
    // away by the time the host checks a received cast, the cast is refused there.
    const int32_t x = target->GetTileX();
    const int32_t y = target->GetTileY();
    // The army flag is passed on as given, also for a spell that is not a ranged attack;
    // CastSpellWithTargets clears it in that case.
    if (RequestCast(caster, *spell, x, y, includeArmy, {target->GetObjectID()}, cooldownFlag, validate) == 0) {
        return 0;
    }
    EchoDebugMessage("Spell cast: %s at %d, %d by %s (unitID %d).", spell->GetInternalName(), x, y,
                     caster->GetName().c_str(), caster->GetObjectID());
    return 1;
}

int32_t CSpellRepository::RequestCast(CUnit* caster, const CSpellDef& spell, int32_t x, int32_t y,
                                      int32_t includeArmy, const std::vector<int32_t>& targets, int32_t cooldownFlag,
                                      int32_t validate)
{
    CWorld* world = GetWorld();
    if (caster == nullptr || world == nullptr) {
        return 0;
    }
    // Built from the plain pointer, this takes a reference of its own, which keeps the caster
    // alive until the request has been made.
    SmartPtr<CUnit> hold(caster);
    // A unit in an army moves with it, so the army's moves are tested and the army posts the
    // request. The comparison is made in float so that fractional costs count: 1 move left does
    // not pay for a cost of 1.5, but 2 do.
    CUnit* acting = caster->IsInArmy() ? caster->GetArmy() : caster;
    if (float(acting->GetMovesLeft()) < spell.GetMoveCost()) {
        return 0;
    }
    std::vector<int32_t> casters;
    // A caster who cannot cast is left out instead of ending the request, since with the army flag
    // other members may still do so. The cast fails when nobody is left.
    if (caster->GetActionAvailability(&spell, 0, spell.IsRangedAttack() == 0 ? 1 : 0, nullptr, nullptr) != 0) {
        casters.push_back(caster->GetObjectID());
    }
    if (includeArmy != 0) {
        for (uint32_t index = 0; index < caster->GetGroupedObjectCount(); ++index) {
            // Grouped objects that are not units turn into null here and are passed over.
            const auto* member = dynamic_cast<const CUnit*>(caster->GetGroupedObject(index));
            if (member != nullptr && member->GetActionAvailability(&spell, 0, 0, nullptr, nullptr) != 0) {
                casters.push_back(member->GetObjectID());
            }
        }
    }
    if (casters.empty()) {
        return 0;
    }
    // With validate at 0 only this target check is skipped; moves and availability have been
    // tested in any case.
    if (validate != 0) {
        CSpellTargetReason reason;
        if (CSpellWorldTargetRules(spell, *world).ValidateTargetTile(caster, x, y, &reason) == 0) {
            // For a caster of any other player the refusal is silent, so a computer player's
            // failed try brings up no box on this screen.
            if (caster->GetOwner() == world->LocalPlayerIndex) {
                const std::string text = FormatCheckedText("invalid spell target",
                                                           GetGameText("SpellBookWnd", "InvalidTarget"), "%s",
                                                           {SFormatArg::Text(reason.GetText().c_str())});
                GetGamePresentation().ShowMessageBox(nullptr, text.c_str(), "Anti_Icon.png", 0);
            }
            return 0;
        }
    }
    // The posting unit may be the army, so the list of caster ids, not the poster, says who casts.
    return acting->RequestCastSpell(spell.GetInternalName(), x, y, targets, spell.GetManaCost(), casters,
                                    cooldownFlag, 0);
}

int32_t CSpellRepository::ValidateReceivedCast(const CEventData_UnitCastSpell& event) const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The sender's number serves the ownership test and the log lines. This method changes neither
    // the event nor the world, so a refusal leaves nothing to undo.
    const int32_t sender = event.GetSenderPlayer();
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindSpell(event.GetSpellName().c_str()));
    SmartPtr<CUnit> caster = FindWorldCastUnit(*world, event.GetCasterID());
    if (!spell || !caster) {
        EchoDebugMessage("ERROR: Spell cast from player %d refused: spell '%s' or caster %d unknown", sender,
                         event.GetSpellName().c_str(), event.GetCasterID());
        return 0;
    }
    // An event made on this machine carries LOCAL_SENDER and skips the ownership test. For others
    // the numbers must match: sender 2 with a caster owned by player 1 is refused.
    if (sender != COrvaneEventData::LOCAL_SENDER && caster->GetOwner() != sender) {
        EchoDebugMessage("ERROR: Spell cast from player %d refused: caster %d belongs to player %d", sender,
                         caster->GetObjectID(), caster->GetOwner());
        return 0;
    }
    const CUnit* acting = caster->IsInArmy() ? caster->GetArmy() : caster.Get();
    // The moves are tested again because they may have been spent between the request and its
    // arrival.
    if (float(acting->GetMovesLeft()) < spell->GetMoveCost()) {
        EchoDebugMessage("ERROR: Spell cast from player %d refused: caster %d lacks the moves for '%s'", sender,
                         caster->GetObjectID(), spell->GetInternalName());
        return 0;
    }
    std::vector<int32_t> casters = event.GetCasters();
    // An event that lists no casters is taken as cast by its caster alone, who then passes through
    // the same tests as a listed one.
    if (casters.empty()) {
        casters.push_back(caster->GetObjectID());
    }
    for (int32_t id : casters) {
        SmartPtr<CUnit> unit = FindWorldCastUnit(*world, id);
        // Only the caster itself or its army's members cast along.
        const bool inArmy = unit && (unit == caster || unit->GetArmy() == caster.Get() ||
                                     (caster->IsInArmy() && unit->GetArmy() == caster->GetArmy()));
        // One unfit unit refuses the whole cast, where RequestCast would merely have left it out.
        // The null test has to stay first, as the others use the unit.
        if (!unit || unit->GetOwner() != caster->GetOwner() || !inArmy ||
            unit->GetActionAvailability(spell.Get(), 0, 0, nullptr, nullptr) == 0) {
            EchoDebugMessage("ERROR: Spell cast from player %d refused: unit %d may not cast '%s'", sender, id,
                             spell->GetInternalName());
            return 0;
        }
    }
    // Chosen targets (a unit spell's picked units) must each be a unit the
    // spell may take from this caster, standing on the cast's tile (an army
    // member where its leader stands).
    const CSpellWorldTargetRules rules(*spell, *world);
    for (int32_t id : event.GetChosenTargets()) {
        SmartPtr<CUnit> target = FindWorldCastUnit(*world, id);
        const CUnit* standing = target && target->IsInArmy() ? target->GetArmy() : target.Get();
        // A missing target is tested first because standing is null with it. For a cast at (10,
        // 4), a target whose army stands at (10, 5) is refused even if the spell could otherwise
        // take it.
        if (!target || standing->GetTileX() != event.GetTileX() || standing->GetTileY() != event.GetTileY() ||
            rules.ValidateTarget(*caster, target.Get(), nullptr) == 0) {
            EchoDebugMessage("ERROR: Spell cast from player %d refused: unit %d is no target of '%s' at %d, %d",
                             sender, id, spell->GetInternalName(), event.GetTileX(), event.GetTileY());
            return 0;
        }
    }
    CSpellTargetReason reason;
    // Done for each event that gets this far; there is no flag for the sender to switch it off, as
    // validate does in RequestCast.
    if (rules.ValidateTargetTile(caster.Get(), event.GetTileX(), event.GetTileY(), &reason) == 0) {
        EchoDebugMessage("ERROR: Spell cast from player %d refused: '%s' at %d, %d is not a valid target (%s)", sender,
                         spell->GetInternalName(), event.GetTileX(), event.GetTileY(), reason.GetKey().c_str());
        return 0;
    }
    return 1;
}

int32_t CSpellRepository::BeginChannelling(CEventData_UnitCastSpell& event)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindSpell(event.GetSpellName().c_str()));
    SmartPtr<CUnit> caster = FindWorldCastUnit(*world, event.GetCasterID());
    if (!spell || !caster) {
        return 0;
    }
    // The number is set before the event is cloned so that the caster's copy carries it. A client
    // keeps the number that came with the event.
    if (!IsWorldCastClient()) {
        event.SetCastId(world->NextCastID());
    }
    // Copied before anything is paid, so a failed copy returns 0 with the player's resources
    // untouched.
    std::unique_ptr<CEventData_UnitCastSpell> pending = event.Clone();
    if (pending == nullptr) {
        return 0;
    }
    // The costs are taken now, when channelling starts. PerformCast leaves them out for a spell
    // with a whole cast time above 0, so they are not paid twice.
    for (const SmartPtr<CUnit>& unit : CollectWorldCastCasters(event)) {
        PayWorldCastOneTimeCosts(*world, *spell, *unit);
    }
    // The caster takes ownership of the copy, and pending is empty afterwards. The cast time loses
    // its fraction, as it does in PerformCast, so both agree on which spells count as channelled.
    caster->BeginChannelling(int32_t(spell->GetCastTime()), std::move(pending));
    OverrideWorldLightForCast(*spell);
    return 1;
}

int32_t CSpellRepository::PerformCast(CEventData_UnitCastSpell& event)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(FindSpell(event.GetSpellName().c_str()));
    SmartPtr<CUnit> caster = FindWorldCastUnit(*world, event.GetCasterID());
    if (!spell || !caster) {
        return 0;
    }
    const bool client = IsWorldCastClient();
    // A channelled cast gets a fresh number here in place of the one given when channelling began.
    // ApplySpellAtTile passes it along when it asks whether a tile already carries the spell.
    if (!client) {
        event.SetCastId(world->NextCastID());
    }
    const int32_t x = event.GetTileX();
    const int32_t y = event.GetTileY();
    // The references last until the method returns. tileUnit is used again for the effects, after
    // the modifiers may have killed or removed that unit.
    SWorldCastUnits onTile;
    world->CollectUnitsAtTile(x, y, onTile.units);
    CUnit* tileUnit = onTile.units.empty() ? nullptr : onTile.units.front();

    // A spell that does not stack is refused when every unit it was aimed
    // at carries it already.
    if (spell->CanStack() == 0 && CSpellWorldTargetRules::IsUnitTargetType(spell->GetSpellTargetType())) {
        // With three chosen units, two of them carrying the spell, the cast goes on and
        // ApplySpellAtTile skips those two; with all three carrying it, it is refused. A unit that
        // is gone counts as not carrying. Without chosen units the first one on the tile decides.
        // The refusal comes before any cost, move or cooldown is taken.
        const std::vector<int32_t>& chosen = event.GetChosenTargets();
        if (!chosen.empty()) {
            size_t carrying = 0;
            for (int32_t id : chosen) {
                SmartPtr<CUnit> unit = FindWorldCastUnit(*world, id);
                if (unit && unit->HasSpell(spell.Get()) != 0) {
                    ++carrying;
                }
            }
            if (carrying == chosen.size()) {
                return 0;
            }
        } else if (tileUnit != nullptr && tileUnit->HasSpell(spell.Get()) != 0) {
            return 0;
        }
    }

    float tileCentre[3];
    world->GetTileCentre(x, y, tileCentre);
    caster->SetFacing(caster->GetDirectionToTile(x, y));
    IEffectManager* effects = GetEffectManager();
    // This effect runs from the caster's tile to the target tile. The spell's own list of effects
    // is started further down, after the modifiers.
    if (effects != nullptr && !spell->GetSpellCastEffectName().empty()) {
        float casterCentre[3];
        world->GetTileCentre(caster->GetTileX(), caster->GetTileY(), casterCentre);
        const float rotation[3] = {0.0f, 0.0f, 0.0f};
        effects->StartEffect(casterCentre, tileCentre, rotation, spell->GetSpellCastEffectName().c_str(), GetWorldMapEffectScene(),
                             spell->GetSpellCastEffectScale(), 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
    }

    const int32_t type = spell->GetSpellTargetType();
    const int32_t animationType = spell->GetCasterAnimationType();
    // The first match wins: ranged attack, then a range of exactly 1, then the listed target
    // types, then the area pose. The spell's own animation type replaces the default in the two
    // middle cases, where -1 means that it has none.
    if (spell->IsRangedAttack() != 0) {
        caster->SetAnimationStatus(CUnit::ANIMATION_CAST_RANGED);
    } else if (CSpellWorldTargetRules(*spell, *world).GetRange(caster.Get()) == 1.0f) {
        caster->SetAnimationStatus(animationType != -1 ? animationType : CUnit::ANIMATION_CAST_MELEE);
    } else if (type == 1 || type == 5 || type == 8 || type == 9 || type == 21) {
        caster->SetAnimationStatus(animationType != -1 ? animationType : CUnit::ANIMATION_CAST_TARGETED);
    } else {
        caster->SetAnimationStatus(CUnit::ANIMATION_CAST_AREA);
    }
    // The subtraction is done in float and the rest cut to a whole number: 5 moves less a cost of
    // 1.5 leave 3.5, stored as 3.
    caster->SetMovesLeft(int32_t(float(caster->GetMovesLeft()) - spell->GetMoveCost()));

    const bool radius = spell->GetRadius() > 0.0f;
    const bool delayed = spell->GetModifierDelay() > WORLD_CAST_IMMEDIATE_DELAY;
    for (const SmartPtr<CUnit>& unit : CollectWorldCastCasters(event)) {
        // A cast time of 2 was paid for in BeginChannelling and is passed over. One of 0.5 is cut
        // to 0 and paid here.
        if (int32_t(spell->GetCastTime()) == 0) {
            PayWorldCastOneTimeCosts(*world, *spell, *unit);
        }
        if (event.GetCooldownFlag() != 0) {
            unit->SetSpellCooldown(spell->GetInternalName(), spell->GetCooldown());
        }
        // Costs and cooldowns above are settled on every machine. The application below is not: a
        // client applies the recorded targets after the loop, and going on here would apply the
        // spell a second time.
        if (client) {
            continue;
        }
        // Set before the event is cloned or applied, so a delayed copy carries it too;
        // ApplySpellAtTile asks the event about every unit it meets.
        if (radius) {
            event.SetAcceptAnyTarget(1);
        }
        // The process gets its own copy of the event, since it records its targets after this call
        // has returned. Each caster starts a process of its own.
        if (delayed) {
            // The enchantment is left once the delayed application has
            // recorded its targets.
            auto* process = new (std::nothrow) CApplyModifiersProcess(
                spell.Get(), unit.Get(), x, y, event.Clone(),
                radius ? CApplyModifiersProcess::MODE_RADIUS : CApplyModifiersProcess::MODE_TILE,
                spell->GetModifierDelay());
            CBasicGameShell* shell = GetBasicGameShell();
            // Once AddProcess accepts the process it belongs to the shell. In the other cases it
            // is deleted here; deleting null does nothing.
            if (process == nullptr || shell == nullptr || shell->AddProcess(process) == 0) {
                EchoDebugMessage("WARNING: Spell %s: its delayed application could not be started",
                                 spell->GetInternalName());
                delete process;
            }
            // The item is used at once, without waiting for the delay to run out.
            UseWorldCastPendingItem(*unit);
            continue;
        }
        if (radius) {
            ApplySpellInRadius(*spell, unit.Get(), x, y, event);
        } else {
            ApplySpellAtTile(*spell, unit.Get(), x, y, event);
        }
        // Must follow the application, as the enchantment is built from the targets that were just
        // recorded in the event.
        LeaveEnchantment(*spell, *unit, event);
        UseWorldCastPendingItem(*unit);
    }

    if (client) {
        // The host decided the targets: this machine applies what it sent.
        event.ApplyEnchantments(*spell);
    }

    // Placed once per cast, however many units cast it, and on clients as well. A delayed spell
    // changes the terrain now, before its modifiers arrive.
    PlaceWorldCastStamp(*spell, world->GetMapWidth(), x, y);

    const bool local = caster->GetOwner() == world->LocalPlayerIndex;
    IGamePresentation& presentation = GetGamePresentation();
    // The sound is picked before the owner is looked at, so the pick is made on every machine
    // although only the caster's player hears it. The camera shakes below are not tied to the
    // owner.
    if (const char* hit = spell->GetRandomHitSound(); hit != nullptr && local) {
        presentation.PlaySound(hit, 1, 1);
    }
    if (spell->GetCameraShakeDuration() > 0.0f) {
        presentation.ShakeCamera(spell->GetCameraShakeDuration(), spell->GetCameraShakeStrength(), 0.0f, 1);
    }
    if (spell->ShakesCamOnModifier() != 0) {
        // Zero or less counts as not set and becomes 1, separately for each value: a duration of 0
        // with a strength of 2.5 shakes with 1 and 2.5.
        const float duration = spell->GetSecondCamShakeDuration() > 0.0f ? spell->GetSecondCamShakeDuration() : 1.0f;
        const float strength = spell->GetSecondCamShakeStrength() > 0.0f ? spell->GetSecondCamShakeStrength() : 1.0f;
        presentation.ShakeCamera(duration, strength, spell->GetShakeCamDelay(), 1);
    }

    SmartPtr<CUnit> firstTarget;
    // If the first chosen unit is gone, the first target stays empty; the unit on the tile does
    // not step in for it.
    if (!event.GetChosenTargets().empty()) {
        firstTarget = FindWorldCastUnit(*world, event.GetChosenTargets().front());
    } else if (tileUnit != nullptr) {
        firstTarget = SmartPtr<CUnit>(tileUnit);
    }
    // Separate copies, so that moving the effects to a city's hub leaves the target tile alone.
    int32_t effectX = x;
    int32_t effectY = y;
    FindWorldCastEffectTile(*world, *spell, effectX, effectY);
    float effectCentre[3];
    world->GetTileCentre(effectX, effectY, effectCentre);
    // An effect stands on the ground only when it snaps to the terrain;
    // otherwise its local height is taken from 0.
    effectCentre[1] = 0.0f;
    // Visibility is asked of the tile where the effects play, which for a city building's spell is
    // the hub and not the target.
    if (effects != nullptr && world->IsVisibleToLocalPlayer(effectX, effectY)) {
        for (int32_t index = 0; index < spell->GetEffectCount(); ++index) {
            SmartPtr<CSpellDefEffect> effect;
            effect.Attach(spell->GetEffect(index));
            if (!effect) {
                continue;
            }
            float position[3];
            for (int axis = 0; axis < 3; ++axis) {
                position[axis] = effectCentre[axis] + effect->GetLocalPosition()[axis];
            }
            if (spell->GetUnitAppSpecifier() == CSpellDef::UNIT_APP_APPLY_TO_FIRST && firstTarget) {
                float unitCentre[3];
                world->GetTileCentre(firstTarget->GetTileX(), firstTarget->GetTileY(), unitCentre);
                position[0] += unitCentre[0];
                position[2] += unitCentre[2];
            }
            // This follows the horizontal placement because the ground is measured at the final
            // spot. A local height of 2 over ground at 5 gives 7; without snapping it stays 2.
            if (effect->SnapsToTerrain() != 0) {
                position[1] += world->GetTerrainHeight(position[0], position[2]);
            }
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            effects->StartEffect(position, position, rotation, effect->GetEffectName().c_str(), GetWorldMapEffectScene(),
                                 effect->GetEffectScale(), effect->GetEffectDelay(), 0, 0, EFFECT_HANDLE_NONE, 0);
        }
    }
    if (local) {
        // The cast yields null when the spell has no scene of this type, and no scene is shown.
        if (const auto* scene = dynamic_cast<const CMiniCutSceneData*>(spell->GetMiniCutScene())) {
            presentation.ShowMiniCutScene(world->LocalPlayerIndex, *scene, firstTarget.Get());
        }
        world->OnTutorialPhase("TutorialPhase_CastCitySpell", 0);
    }
    OverrideWorldLightForCast(*spell);
    return 1;
}

void CSpellRepository::LeaveEnchantment(const CSpellDef& spell, CUnit& caster, CEventData_UnitCastSpell& event)
{
    // Both the immediate and the delayed path end here. The const_cast is needed because the
    // event's method takes the definition as non-const.
    event.GiveEnchantmentToOwner(const_cast<CSpellDef&>(spell), caster);
}

void CSpellRepository::ApplyDelayedCast(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                                        CEventData_UnitCastSpell& event, int32_t radius)
{
    // radius is a yes-or-no flag here; the distance itself comes from the spell.
    if (radius != 0) {
        ApplySpellInRadius(spell, caster, x, y, event);
    } else {
        ApplySpellAtTile(spell, caster, x, y, event);
    }
    // An enchantment belongs to the caster's player, so without a caster none is left, even if
    // tile modifiers were applied.
    if (caster != nullptr) {
        LeaveEnchantment(spell, *caster, event);
    }
}

void CSpellRepository::ApplySpellAtTile(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                                        CEventData_UnitCastSpell& event)
{
    CWorld* world = GetWorld();
    // ApplySpellInRadius relies on this test: near an edge it passes tiles beyond the map, and
    // they end here.
    if (world == nullptr || !world->IsTileOnMap(x, y)) {
        return;
    }
    const int32_t type = spell.GetSpellTargetType();
    SWorldCastUnits onTile;
    if (IsWorldCastUnitTargetType(type)) {
        world->CollectUnitsAtTile(x, y, onTile.units);
        // Modifiers that act once (on the caster or the tile) act once per
        // application, however many units stand here.
        bool actedOnce = false;
        for (CUnit* unit : onTile.units) {
            // The stacking question is asked once per unit, before its first modifier, so a
            // spell's first modifier cannot block its second on the same unit.
            if (!event.IsAllowedTarget(unit->GetObjectID()) || (spell.CanStack() == 0 && unit->HasSpell(&spell) != 0)) {
                continue;
            }
            // Immune, or the spell missed it: the unit escapes it whole.
            if (event.IsSpellTargetAvoided(unit->GetObjectID())) {
                continue;
            }
            const bool resisted = event.IsSpellTargetResisted(unit->GetObjectID());
            // A unit that resists gets the resist list in place of the normal one, not in addition
            // to it. If that list is empty, the unit receives nothing.
            const auto modifiers =
                PickWorldCastModifiers(spell, resisted ? spell.GetSpellResistModifiers() : spell.GetModifiers());
            bool received = false;
            for (const COrvaneGameModifier* modifier : modifiers) {
                CUnit* target = unit;
                if (!modifier->IsUnitModifier() && actedOnce) {
                    continue;
                }
                // With three units on the tile, a modifier for the caster acts once and not three
                // times. The caster still has to pass the target test below, now in the role of
                // the target.
                if (modifier->ApplyToCaster != 0) {
                    if (actedOnce || caster == nullptr) {
                        continue;
                    }
                    actedOnce = true;
                    target = caster;
                } else if (modifier->ApplyToTile != 0) {
                    if (actedOnce) {
                        continue;
                    }
                    actedOnce = true;
                    // A tile modifier skips the target test and needs no caster. It does not count
                    // as received by the unit, so it does not end an apply-to-first spell.
                    SmartPtr<COrvaneGameModifierInstance> instance;
                    instance.Attach(CreateSpellModifierInstance(modifier, spell, caster, nullptr));
                    if (instance) {
                        world->PlaceGameModifierOnTile(x, y, instance.Get(), 0);
                        event.AddTileTarget(instance.Get(), x, y);
                    }
                    continue;
                }
                // Without a caster no owner can be compared, so in this branch tile modifiers are
                // all that can take effect.
                if (caster == nullptr || !PassesWorldCastTargetTest(*world, spell, *modifier, *caster, *target)) {
                    continue;
                }
                SmartPtr<COrvaneGameModifierInstance> instance;
                instance.Attach(CreateSpellModifierInstance(modifier, spell, caster, target));
                if (instance) {
                    // A resisted target took the resist modifiers above;
                    // the dispatch needs nothing more of the outcome.
                    world->ApplyGameModifierToObject(instance.Get(), target, nullptr);
                    // The record is what the enchantment is later made from, so a modifier applied
                    // without it would be missing there.
                    event.AddUnitTarget(instance.Get(), target);
                    received = true;
                }
            }
            // The first unit for which something was applied ends the loop. If the first unit
            // avoids the spell and the second receives it, a third is left alone.
            if (received && spell.GetUnitAppSpecifier() == CSpellDef::UNIT_APP_APPLY_TO_FIRST) {
                break;
            }
        }
    } else {
        SmartPtr<CCity> city;
        // The city stays empty for the other target types and for a tile without one; the
        // modifiers then act on the tile. Resist modifiers play no part in this branch.
        if (type == CastCodes::TARGET_FRIENDLY_CITY || type == CastCodes::TARGET_ENEMY_CITY) {
            city.Attach(world->GetCityAtTile(x, y));
        }
        for (const COrvaneGameModifier* modifier : PickWorldCastModifiers(spell, spell.GetModifiers())) {
            // Asked per modifier and only without a city. The cast's own number goes along with
            // the question, since earlier modifiers of this same cast may already lie on the tile.
            if (!city && spell.CanStack() == 0 &&
                world->HasGameModifierInstance(spell.GetInternalName(), x, y, 0, event.GetCastId())) {
                continue;
            }
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateSpellModifierInstance(modifier, spell, caster, nullptr));
            if (!instance) {
                continue;
            }
            // The order of these branches decides when several flags are set: a player-wide
            // modifier on a city goes to the owner even if it is also marked for the tile. Then
            // come tile, caster, city, and last the plain application at the tile.
            if (city && (modifier->ApplyToPlayer != 0 || modifier->IsPlayerWideModifier())) {
                const int32_t owner = city->GetOwnerPlayerId();
                CPlayer* player = world->GetPlayer(owner);
                if (player != nullptr) {
                    world->ApplyGameModifier_Player(instance.Get(), player);
                }
                // Recorded with the owner's number even when no player object was found for it.
                event.AddPlayerTarget(instance.Get(), player, owner);
            } else if (modifier->ApplyToTile != 0) {
                world->PlaceGameModifierOnTile(x, y, instance.Get(), 0);
                event.AddTileTarget(instance.Get(), x, y);
            } else if (city && modifier->ApplyToCaster != 0 && caster != nullptr) {
                world->ApplyGameModifier_Unit(instance.Get(), caster, nullptr);
                event.AddUnitTarget(instance.Get(), caster);
            } else if (city) {
                world->ApplyGameModifierToCity(instance.Get(), city.Get());
                // What the city may build can change with the spell.
                city->SetProductionQueueDirty(1);
                event.AddCityTarget(instance.Get(), city->GetCityID());
            } else {
                world->ApplyGameModifierAtTile(instance.Get(), x, y, 0);
                event.AddTileTarget(instance.Get(), x, y);
            }
        }
    }
    if (caster != nullptr) {
        // What the caster sees may have changed with the spell.
        caster->UpdateSightSource(false);
    }
}

void CSpellRepository::ApplySpellInRadius(const CSpellDef& spell, CUnit* caster, int32_t x, int32_t y,
                                          CEventData_UnitCastSpell& event)
{
    if (spell.GetModifiers().empty() && spell.GetSpellResistModifiers().empty()) {
        return;
    }
    // The half tile rounds out the circle. Radius 1 gives 1.5, squared 2.25: the diagonal
    // neighbour at 1 + 1 = 2 is in, the tile two steps away at 4 is out, nine tiles in all. With a
    // plain 1 the diagonals would be lost and five would remain.
    const float r = spell.GetRadius() + 0.5f;
    // A radius that is not finite, or below -0.5, falls back to the centre tile. The test must
    // come before the conversion to a whole number, which is undefined for such values.
    if (!std::isfinite(r) || r < 0.0f) {
        ApplySpellAtTile(spell, caster, x, y, event);
        return;
    }
    // A radius beyond the map's size reaches no further tile.
    const CWorld* world = GetWorld();
    const int32_t mapSize = world != nullptr ? std::max(world->GetMapWidth(), world->GetMapHeight()) : 0;
    // Limited while still a float, so a huge radius neither overflows the conversion nor makes the
    // loops endless. Without a world the reach is 0, and ApplySpellAtTile then returns by itself.
    const int32_t reach = int32_t(std::min(r, float(std::max(mapSize, 0))));
    for (int32_t ty = y - reach; ty <= y + reach; ++ty) {
        for (int32_t tx = x - reach; tx <= x + reach; ++tx) {
            const float dx = float(tx - x);
            const float dy = float(ty - y);
            // The loops walk a square and this cuts it to a circle. For radius 2 the limit is
            // 6.25: an offset of (2, 1) gives 5 and is in, (2, 2) gives 8 and is out, which leaves
            // 21 of the 25 tiles. A random modifier is drawn again for each tile.
            if (dx * dx + dy * dy <= r * r) {
                ApplySpellAtTile(spell, caster, tx, ty, event);
            }
        }
    }
}
