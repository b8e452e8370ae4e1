/*
 * Carries a unit's status change from the whole unit down to single scene nodes.
 * DispatchUnitAnimationStatus finds the multi-character graphic and calls DoUnitAnimation per
 * member, which picks one start delay, collects the character and perhaps its rider, and for each
 * clears the queue, queues a fade-out, runs the status's routine, then sets light and takes a tiny
 * update step. That order matters, because the routine's entries must come after the clearing and
 * before the step that starts them. HasAnimationsForKind stands apart and answers from a table of
 * type ranges. Interface pointers are owned references held in SmartPtr.
 */
#include "game/SceneNodes/UnitAnimationDriver.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/SoundPack.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "game/SceneNodes/UnitAnimationAccessors.h"
#include "game/SceneNodes/UnitAnimationQueueing.h"
#include "game/SceneNodes/UnitAnimationRoutines.h"
#include "game/SceneNodes/UnitMarkerGraphic.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldMapViewServices.h"

#include <string>
#include <utility>

namespace
{
// Used in two ways: as the upper end of the random start delay and as the fade-out time of
// whatever was playing, both in seconds.
constexpr float DRIVER_MAX_START_DELAY = 0.3f;
// The step is drawn between one and two thousandths of a second: enough to make an update happen,
// too short to show as movement.
constexpr float DRIVER_NUDGE_MIN_SECONDS = 0.001f;
constexpr float DRIVER_NUDGE_MAX_SECONDS = 0.002f;
// The tool modes of a character's hand.
constexpr int32_t DRIVER_TOOL_SHOVEL = 0;
constexpr int32_t DRIVER_TOOL_NONE = 2;
// Played once.
constexpr uint32_t DRIVER_SOUND_ONCE = 1;

// The interface with a reference for the caller, or null.
template <typename T>
T* DriverQuery(CSceneNode* node, uint32_t id)
{
    // The result comes back as a void pointer and is cast straight to T, so T must be the very
    // type that the interface id stands for. A null node gives null, which lets callers chain
    // queries without checks between them.
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(id, &out)) {
        return nullptr;
    }
    return static_cast<T*>(out);
}

// Null fails both class tests, so this also serves as the null check for the request's unit.
bool IsDriverUnit(const CBasicGameObject* unit)
{
    return IsWorldUnit(unit) || IsTacticalUnit(unit);
}

// An empty slot counts as not living. The index is not checked here, so callers must keep it below
// the list's size.
bool IsLivingRecord(const CharacterGfxDataList& list, size_t index)
{
    return list[index] != nullptr && list[index]->dead == 0;
}

// The types whose animations serve a status (HasAnimationsForKind): one row
// per inclusive range of animation types.
struct SStatusTypeRange
{
    // One status may own several rows, and rows of different statuses may overlap: type 22 serves
    // OverrideHold and also lies in the attack range 17 to 24. A reader must therefore go through
    // the whole table and match on the status.
    int32_t status;
    int32_t first;
    int32_t last;
};

// Read only by HasAnimationsForKind; the routines are not driven by it. When a routine starts to
// use another type, a row is needed here as well, or a character having only that type is reported
// as having no animation for the status.
constexpr SStatusTypeRange STATUS_TYPE_RANGES[] = {
    {UnitAnimationStatus::Idle, 0, 1},              // "Idle", "StaffIdle"
    {UnitAnimationStatus::Idle, 81, 81},            // "ProneIdle"
    {UnitAnimationStatus::Idle, 111, 111},          // "SpellIdle"
    {UnitAnimationStatus::KnockBack, 0, 1},
    {UnitAnimationStatus::KnockBack, 81, 81},
    {UnitAnimationStatus::KnockBack, 111, 111},
    {UnitAnimationStatus::Run, 13, 14},             // "Walk", "Run"
    {UnitAnimationStatus::Run, 80, 80},             // "BattleRun"
    {UnitAnimationStatus::MoveOrIdle, 13, 14},
    {UnitAnimationStatus::MoveOrIdle, 80, 80},
    {UnitAnimationStatus::Walk, 13, 14},
    {UnitAnimationStatus::AttackLoop, 17, 24},      // "Attack" .. "AttackSpearAndShield"
    {UnitAnimationStatus::AttackLoop, 75, 75},      // "AttackStaff"
    {UnitAnimationStatus::AttackOnce, 17, 24},
    {UnitAnimationStatus::AttackOnce, 75, 75},
    {UnitAnimationStatus::RangedAttackOnce, 17, 24},
    {UnitAnimationStatus::RangedAttackOnce, 75, 75},
    {UnitAnimationStatus::Death, 15, 16},           // "Death", "DeathFlyBack"
    {UnitAnimationStatus::Death, 92, 92},           // "ProneDeath"
    {UnitAnimationStatus::BattleIdle, 3, 10},
    {UnitAnimationStatus::BattleIdle, 74, 74},      // "BattleIdleStaff"
    {UnitAnimationStatus::BattleIdle, 81, 81},
    {UnitAnimationStatus::BattleIdle, 111, 111},
    {UnitAnimationStatus::SpellIdle, 111, 111},
    {UnitAnimationStatus::WorkerDig, 58, 58},
    {UnitAnimationStatus::AttackKillOnce, 25, 32},
    {UnitAnimationStatus::AttackKillOnce, 76, 76},  // "AttackKillStaff"
    {UnitAnimationStatus::OnHitOnce, 33, 40},
    {UnitAnimationStatus::OnHitOnce, 78, 78},       // "OnHitStaff"
    {UnitAnimationStatus::OnHitOnce, 82, 82},       // "OnHitProne"
    {UnitAnimationStatus::CastSpellRanged, 121, 129},
    {UnitAnimationStatus::CastSpellMelee, 50, 50},
    {UnitAnimationStatus::CastSpellGlobal, 130, 138},
    {UnitAnimationStatus::Greeting, 12, 12},
    {UnitAnimationStatus::DodgeOnce, 41, 48},
    {UnitAnimationStatus::DodgeOnce, 77, 77},       // "DodgeStaff"
    {UnitAnimationStatus::KnockedProne, 83, 91},
    {UnitAnimationStatus::Recover, 102, 110},
    {UnitAnimationStatus::Stunned, 93, 101},
    {UnitAnimationStatus::OverrideHold, 22, 22},
    {UnitAnimationStatus::BlockOnce, 112, 120},
    {UnitAnimationStatus::Awaken, 79, 79},
    {UnitAnimationStatus::OverrideOnce, 25, 25},
    {UnitAnimationStatus::CrushingBlow, 139, 141},
    {UnitAnimationStatus::DoubleStrike, 142, 145},
    {UnitAnimationStatus::SweepAttack, 146, 148},
    {UnitAnimationStatus::GamblerStrike, 149, 152},
    {UnitAnimationStatus::StunStrike, 153, 156},
    {UnitAnimationStatus::TrueStrike, 157, 160},
};

// The special strikes 26..31: the record's variant and the plain type.
std::pair<int32_t, int32_t> GetStrikeTypes(int32_t status, const CharacterGfxData& record)
{
    // The first number is the variant stored in the member's record, the second the plain type of
    // that strike. For CrushingBlow with a stored variant of 140 the result is {140, 139}. The
    // plain types equal the first type of each strike's range in the table above.
    switch (status) {
    case UnitAnimationStatus::CrushingBlow:
        return {record.crushingBlowType, 139};
    case UnitAnimationStatus::DoubleStrike:
        return {record.doubleStrikeType, 142};
    case UnitAnimationStatus::SweepAttack:
        return {record.sweepAttackType, 146};
    case UnitAnimationStatus::GamblerStrike:
        return {record.gamblerStrikeType, 149};
    case UnitAnimationStatus::StunStrike:
        return {record.stunStrikeType, 153};
    // TrueStrike lands here. The caller passes only the six strike statuses, so the default never
    // stands for anything else.
    default:
        return {record.trueStrikeType, 157};
    }
}

// What one item of a member is: its node, the item, and the rest of the
// request the routines need.
struct SDriverItem
{
    // The pointers are borrowed; DoUnitAnimation holds the references for node and item while the
    // routine runs. node is the animation interface of the same object that item points to.
    IAnimationNode* node;
    CSceneNode* item;
    CharacterGfxData* record;
    CBasicGameObject* unit;
    float delay;
    // True for the member's own character and false for the node attached to it. It becomes the
    // move argument of the running and walking routines.
    bool isCharacter;
    bool firstLiving;
    SUnitAnimationMember member;
};

// The routine of the status for one item (the status table of the driver).
void RunStatusRoutine(int32_t status, const SDriverItem& at)
{
    IAnimationNode* node = at.node;
    CSceneNode* item = at.item;
    CharacterGfxData* record = at.record;
    CBasicGameObject* unit = at.unit;
    const float delay = at.delay;
    // Only the character itself gets 1. An attached rider gets 0, and so is told apart from the
    // node that carries it in the routines taking this flag.
    const int32_t move = at.isCharacter ? 1 : 0;
    IMultiCharacterGraphic* characters = at.member.characters;
    switch (status) {
    case UnitAnimationStatus::Idle:
        DoUnitAnimation_Idle(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::Run:
        DoUnitAnimation_Run(node, item, record, unit, delay, move);
        break;
    case UnitAnimationStatus::MoveOrIdle:
        // Either flag is enough to run. A member with both at 0 stands idle, so members of one
        // unit can differ under the same status.
        if (record->active != 0 || record->moving != 0) {
            DoUnitAnimation_Run(node, item, record, unit, delay, move);
        } else {
            DoUnitAnimation_Idle(node, item, record, unit, delay);
        }
        break;
    case UnitAnimationStatus::Walk:
        DoUnitAnimation_Walk(node, item, record, unit, delay, move);
        break;
    case UnitAnimationStatus::AttackLoop:
        DoUnitAnimation_Attack(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::Death:
        DoUnitAnimation_Death(node, item, record, unit, delay, at.member);
        break;
    case UnitAnimationStatus::BattleIdle:
        DoUnitAnimation_BattleIdle(node, item, record, unit, delay, 0.0f);
        break;
    case UnitAnimationStatus::SpellIdle:
        DoUnitAnimation_SpellIdle(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::WorkerDig:
        DoUnitAnimation_WorkerDig(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::AttackOnce:
        DoUnitAnimation_AttackOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::AttackKillOnce:
        DoUnitAnimationAttackKillOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::RangedAttackOnce:
        // Members without a ranged attack idle while the others shoot. GetUnitAnimationStartDelay
        // makes the same test and gives them a delay of 0, so the two conditions have to change
        // together.
        if (record->ranged == 1) {
            DoUnitAnimationRangedAttackOnce(node, item, record, unit, delay, characters);
        } else {
            DoUnitAnimation_Idle(node, item, record, unit, delay);
        }
        break;
    case UnitAnimationStatus::OnHitOnce:
        DoUnitAnimationOnHitOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::CastSpellRanged:
    case UnitAnimationStatus::CastSpellMelee:
    case UnitAnimationStatus::CastSpellGlobal:
        // One caster: the first living member; the file stands by.
        if (!at.firstLiving) {
            DoUnitAnimation_Idle(node, item, record, unit, delay);
        } else if (status == UnitAnimationStatus::CastSpellRanged) {
            DoUnitAnimation_CastSpellRanged(node, item, record, unit, delay, characters);
        } else if (status == UnitAnimationStatus::CastSpellMelee) {
            DoUnitAnimation_CastSpellMelee(node, item, record, unit, delay, characters);
        } else {
            DoUnitAnimation_CastSpellGlobal(node, item, record, unit, delay, characters);
        }
        break;
    case UnitAnimationStatus::Greeting:
        DoUnitAnimation_Greeting(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::DodgeOnce:
        DoUnitAnimation_DodgeOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::KnockBack:
        // Takes no delay, unlike the other routines, but needs the member details to know which
        // character of which unit is concerned.
        DoUnitAnimation_KnockBack(node, item, record, unit, at.member);
        break;
    case UnitAnimationStatus::KnockedProne:
        DoUnitAnimation_KnockedProne(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::Recover:
        DoUnitAnimation_Recover(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::Stunned:
        DoUnitAnimation_Stunned(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::OverrideHold:
        DoUnitAnimation_OverrideHold(node, item, record, unit, delay, move);
        break;
    case UnitAnimationStatus::BlockOnce:
        DoUnitAnimation_BlockOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::Awaken:
        DoUnitAnimation_Awaken(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::OverrideOnce:
        DoUnitAnimation_OverrideOnce(node, item, record, unit, delay);
        break;
    case UnitAnimationStatus::CrushingBlow:
    case UnitAnimationStatus::DoubleStrike:
    case UnitAnimationStatus::SweepAttack:
    case UnitAnimationStatus::GamblerStrike:
    case UnitAnimationStatus::StunStrike:
    case UnitAnimationStatus::TrueStrike: {
        // Both types go to the play-once routine, the record's variant ahead of the plain one.
        const std::pair<int32_t, int32_t> types = GetStrikeTypes(status, *record);
        DoUnitAnimationOfType_PlayOnce(node, item, record, unit, delay, types.first, types.second, 0.0f);
        break;
    }
    // An unknown status queues nothing new. The caller has by then already cleared the old queue
    // and queued the fade-out.
    default:
        break;
    }
}

// A random name of the slot in the pack of that name; empty without it.
std::string PickNamedPackSound(const char* packName, const char* slot)
{
    SmartPtr<CSoundPack> pack;
    // FindSoundPackByName hands over a reference, so it is attached rather than copied. The name
    // is returned as a string of its own and outlives the pack's reference.
    pack.Attach(FindSoundPackByName(packName));
    return pack ? pack->PickSound(slot) : std::string();
}

// The unit's own sound of the slot, else the generic pack's for its kind.
std::string PickUnitSound(const CSoundPack* pack, const char* slot, CBasicGameObject* unit, bool askIntelligence)
{
    std::string name = pack != nullptr ? pack->PickSound(slot) : std::string();
    if (!name.empty()) {
        return name;
    }
    // With askIntelligence set, a creature above the intelligence limit gets the voice of its
    // gender instead. A male creature of intelligence 9 thus dies with the male pack, since Death
    // asks, but is hit with the creature pack, since OnHitOnce does not.
    const bool creature =
        IsUnitCreature(unit) != 0 && (!askIntelligence || IsUnitIntelligent(unit) == 0);
    const char* generic = creature                  ? "SoundPack_Generic_Creature"
                          : IsUnitFemale(unit) != 0 ? "SoundPack_Generic_Female"
                                                    : "SoundPack_Generic_Male";
    return PickNamedPackSound(generic, slot);
}

// Through the unit's own emitter when it has one, else at its place.
void PlayUnitReactionSound(CBasicGameObject* unit, const std::string& name)
{
    // A tactical unit always reports an emitter, so the other branch is reached by world units
    // without one. An object of neither kind also goes there and stays silent, because
    // PlayUnitPositionalSound ignores it.
    if (UnitHasSoundEmitter(unit) != 0) {
        unit->PlaySoundIfInView(name.c_str(), DRIVER_SOUND_ONCE);
    } else {
        PlayUnitPositionalSound(unit, name.c_str(), 1, 1);
    }
}
} // namespace

void DoUnitAnimation(UnitAnimationRequest request)
{
    // Checked before any pointer is followed; from here on the unit, node, characters and record
    // list are used without further tests.
    if (!IsDriverUnit(request.unit) || request.sceneNode == nullptr || request.characters == nullptr ||
        request.memberData == nullptr) {
        return;
    }
    CharacterGfxDataList& members = *request.memberData;
    const size_t index = request.memberIndex;
    // A record already marked dead is refused, so a Death status has to be dispatched before the
    // dead flag is set. The size test comes first because IsLivingRecord indexes without checking.
    if (index >= members.size() || !IsLivingRecord(members, index)) {
        return;
    }
    SmartPtr<CSceneNode> character;
    character.Attach(request.characters->GetMember(request.memberIndex));
    if (!character) {
        return;
    }
    CharacterGfxData* record = members[index].get();
    // Looks for a living record before this one and stops at the first. If records 0 and 1 are
    // dead or empty, member 2 is the first living one and member 3 is not. The cast routines use
    // this to choose a single caster.
    bool firstLiving = true;
    for (size_t i = 0; i < index && firstLiving; ++i) {
        firstLiving = !IsLivingRecord(members, i);
    }
    const int32_t status = request.status;
    // Drawn once per member and outside the item loop, so a character and its rider start
    // together, while different members may start apart.
    const float delay = GetUnitAnimationStartDelay(status, *record, firstLiving);

    std::vector<CSceneNode*> items;
    BuildAnimatedItemList(character.Get(), items, record->hasAttachedNode);
    for (size_t position = 0; position < items.size(); ++position) {
        SmartPtr<CSceneNode> item;
        // The list holds plain pointers that each carry a reference. Attaching at the top of the
        // loop releases it on every path, including the continue below.
        item.Attach(items[position]);
        SmartPtr<IOrvaneAnimationNode> orvane;
        orvane.Attach(DriverQuery<IOrvaneAnimationNode>(item.Get(), IID_ORVANE_ANIMATION_NODE));
        SmartPtr<IAnimationNode> node;
        node.Attach(DriverQuery<IAnimationNode>(item.Get(), IID_ANIMATION_NODE));
        // Both interfaces are required although only node is used afterwards; an item lacking
        // either is skipped without touching its queue.
        if (!orvane || !node) {
            continue;
        }
        // Clearing has to come first: done after the routine it would throw away the entries just
        // queued.
        node->ClearAnimationQueue();
        item->SetUserFlag(false);
        // Whatever plays fades out as the new status starts; the cloth
        // map's figurines change pose at once.
        const bool clothMap = IsClothMapActive();
        // The stop carries the same delay as the new status, so a member waiting 0.2 seconds keeps
        // its old animation until then. It then fades over 0.3 seconds, or at once on the cloth
        // map.
        QueueStopAllAnimations(node.Get(), item.Get(), delay, clothMap ? 0.0f : DRIVER_MAX_START_DELAY);
        const bool isCharacter = item.Get() == character.Get();
        if (clothMap) {
            // The status is not passed on here: on the cloth map a figurine shows its pose
            // whatever the unit is doing, and its hands are emptied.
            DoUnitAnimation_ClothPose(isCharacter ? 1 : 0, node.Get(), item.Get(), record, request.unit);
            SetCharacterToolMode(item.Get(), DRIVER_TOOL_NONE);
        } else {
            SDriverItem at{node.Get(), item.Get(), record, request.unit, delay, isCharacter, firstLiving, {}};
            at.member.characters = request.characters;
            at.member.memberIndex = request.memberIndex;
            // Position 0 is the character and 1 the attached node, in the order
            // BuildAnimatedItemList fills the list.
            at.member.itemPosition = int32_t(position);
            at.member.sceneNode = request.sceneNode;
            at.member.members = request.memberData;
            RunStatusRoutine(status, at);
            // Only WorkerDig puts the shovel in the hand; every other known status takes it away,
            // so no separate clean-up is needed when digging ends. A status outside the range
            // leaves the hand as it was.
            if (status >= 0 && status <= UnitAnimationStatus::Last) {
                SetCharacterToolMode(item.Get(),
                                     status == UnitAnimationStatus::WorkerDig ? DRIVER_TOOL_SHOVEL : DRIVER_TOOL_NONE);
            }
        }
        ApplyTileLightingToNode(node.Get(), request.unit->GetTileX(), request.unit->GetTileY());
        // Steps the character even when the current item is its rider, so a member with a usable
        // rider is stepped twice.
        NudgeCharacterGraphic(node.Get(), character.Get());
    }
    // Runs once per member that passed the checks above, not once per unit, and also when none of
    // the items could be animated.
    PlayUnitAnimationSound(status, request.unit);
}

int32_t DispatchUnitAnimationStatus(CBasicGameObject* unit, int32_t status, CharacterGfxDataList* memberData,
                                    CSceneNode* sceneNode)
{
    if (sceneNode == nullptr) {
        return 0;
    }
    // A level-of-detail container holds the close model as its first child.
    SmartPtr<CSceneNode> level;
    level.Attach(DriverQuery<CSceneNode>(sceneNode, IID_LOD_CONTAINER));
    // Without a container the node itself is taken as the model. A null child is harmless, since
    // the query below then gives null and the function returns 0.
    CSceneNode* modelNode = level ? level->GetChild(0) : sceneNode;
    SmartPtr<IMultiCharacterGraphic> characters;
    characters.Attach(DriverQuery<IMultiCharacterGraphic>(modelNode, IID_MULTI_CHARACTER_GRAPHIC));
    if (!characters) {
        return 0;
    }
    const uint32_t count = characters->GetMemberCount();
    for (uint32_t i = 0; i < count; ++i) {
        UnitAnimationRequest request;
        request.unit = unit;
        request.status = status;
        request.memberData = memberData;
        request.memberIndex = i;
        request.sceneNode = modelNode;
        request.characters = characters.Get();
        DoUnitAnimation(request);
    }
    // The count is that of the characters in the graphic. Members that DoUnitAnimation turned
    // away, such as dead ones, are included.
    return int32_t(count);
}

bool HasAnimationsForKind(IMultiCharacterGraphic* characters, int32_t status)
{
    if (characters == nullptr || status < 0 || status > UnitAnimationStatus::Last) {
        return false;
    }
    SmartPtr<CSceneNode> first;
    first.Attach(characters->GetMember(0));
    SmartPtr<IOrvaneAnimationNode> orvane;
    // first may be null; the queries then give null too and the check below covers both cases.
    orvane.Attach(DriverQuery<IOrvaneAnimationNode>(first.Get(), IID_ORVANE_ANIMATION_NODE));
    SmartPtr<IAnimationNode> node;
    node.Attach(DriverQuery<IAnimationNode>(first.Get(), IID_ANIMATION_NODE));
    if (!orvane || !node) {
        return false;
    }
    int32_t total = 0;
    for (const SStatusTypeRange& range : STATUS_TYPE_RANGES) {
        // The status test sits in the loop condition, so rows of another status end at once. For
        // AttackLoop the types 17 to 24 and then 75 are counted, nine in all, and a single
        // animation among them is enough for true.
        for (int32_t type = range.first; range.status == status && type <= range.last; ++type) {
            total += node->GetAnimationCountOfType(type);
        }
    }
    return total > 0;
}

void PlayUnitAnimationSound(int32_t status, CBasicGameObject* unit)
{
    // A hidden unit is left alone entirely: no sound is started, and the idle statuses do not stop
    // one either.
    if (unit == nullptr || unit->IsHiddenFromLocalPlayer()) {
        return;
    }
    // GetBaseUnit adds a reference, which is attached here and kept until the function ends, so
    // the world unit stays alive while its pack is in use.
    SmartPtr<CUnit> base;
    base.Attach(GetBaseUnit(unit));
    const CSoundPack* pack = base ? dynamic_cast<const CSoundPack*>(base->GetSoundPack()) : nullptr;
    switch (status) {
    case UnitAnimationStatus::Idle:
    case UnitAnimationStatus::BattleIdle:
    case UnitAnimationStatus::SpellIdle:
        unit->StopSound();
        break;
    case UnitAnimationStatus::Death:
        PlayUnitReactionSound(unit, PickUnitSound(pack, "Death_Generic", unit, true));
        break;
    case UnitAnimationStatus::AttackOnce:
    case UnitAnimationStatus::AttackKillOnce:
        // Attacks have no generic replacement: a unit without a pack strikes silently, whereas
        // deaths and hits fall back in PickUnitSound.
        if (pack != nullptr) {
            unit->PlaySoundIfInView(pack->PickSound("Attack_Generic").c_str(), DRIVER_SOUND_ONCE);
        }
        break;
    case UnitAnimationStatus::OnHitOnce:
        PlayUnitReactionSound(unit, PickUnitSound(pack, "Hit_Generic", unit, false));
        break;
    default:
        // A run's footsteps are the moving unit's own (its move sounds).
        break;
    }
}

float GetUnitAnimationStartDelay(int32_t status, const CharacterGfxData& record, bool firstLiving)
{
    (void)firstLiving;   // the casts start at once for every member
    const bool acts = record.target != CharacterGfxData::NO_TARGET || record.active != 0;
    // The first switch sorts out members that will not really act. They return 0 without a draw,
    // so the number of random values used depends on the records. An AttackOnce with no target and
    // active at 0 takes none; with a target it goes on and draws between 0 and 0.3 seconds.
    switch (status) {
    case UnitAnimationStatus::AttackOnce:
    case UnitAnimationStatus::AttackKillOnce:
    case UnitAnimationStatus::OnHitOnce:
    case UnitAnimationStatus::DodgeOnce:
    case UnitAnimationStatus::BlockOnce:
        if (!acts) {
            return 0.0f;
        }
        break;
    case UnitAnimationStatus::RangedAttackOnce:
        if (record.ranged != 1) {
            return 0.0f;
        }
        break;
    default:
        break;
    }
    switch (status) {
    case UnitAnimationStatus::AttackOnce:
    case UnitAnimationStatus::RangedAttackOnce:
    case UnitAnimationStatus::DodgeOnce:
    case UnitAnimationStatus::Recover:
    case UnitAnimationStatus::Stunned:
    case UnitAnimationStatus::BlockOnce:
        return PresentationRandomFloatInRange(0.0f, DRIVER_MAX_START_DELAY);
    case UnitAnimationStatus::Death:
    case UnitAnimationStatus::AttackKillOnce:
    case UnitAnimationStatus::OnHitOnce:
    case UnitAnimationStatus::KnockedProne:
        // No stagger, but the draw is made: the stream stays where a
        // staggered status would leave it.
        return PresentationRandomFloatInRange(0.0f, 0.0f);
    default:
        return 0.0f;
    }
}

void BuildAnimatedItemList(CSceneNode* character, std::vector<CSceneNode*>& items, int32_t includeAttached)
{
    items.clear();
    if (character == nullptr) {
        return;
    }
    // The caller keeps its own reference to the character, so the list needs one more that it can
    // give away.
    character->AddRef();
    items.push_back(character);
    if (includeAttached == 0) {
        return;
    }
    // A board piece holds the unit's model in its place: the rider hangs on
    // that model.
    SmartPtr<CSceneNode> owner(character);
    SmartPtr<IUnitMarkerGraphic> marker;
    marker.Attach(DriverQuery<IUnitMarkerGraphic>(character, IID_UNIT_MARKER_GRAPHIC));
    if (marker) {
        // From here owner is the model inside the piece, while the list still holds the piece
        // itself as its first item.
        owner.Attach(marker->GetUnitGraphic());
    }
    SmartPtr<IAnimationNode> node;
    node.Attach(DriverQuery<IAnimationNode>(owner.Get(), IID_ANIMATION_NODE));
    if (node) {
        // Only the first attached node is taken, so the list has at most two items. Its reference
        // passes to the list without another AddRef.
        if (CSceneNode* attached = node->GetAttachedNodeAt(0)) {
            items.push_back(attached);
        }
    }
}

void ApplyTileLightingToNode(IAnimationNode* node, int32_t tileX, int32_t tileY)
{
    if (node == nullptr) {
        return;
    }
    SDefColor ambient;
    SDefColor diffuse;
    SDefColor rim0;
    SDefColor rim1;
    // The light is that of the unit's tile as passed in, so all members of a unit are lit alike
    // even where they stand apart.
    GetTileLighting(tileX, tileY, ambient, diffuse, rim0, rim1);
    node->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    node->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    node->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
    node->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
}

void NudgeCharacterGraphic(IAnimationNode* node, CSceneNode* character)
{
    if (node == nullptr || character == nullptr) {
        return;
    }
    // Our nodes keep no update option to switch off around the step: the
    // character's own update starts what was queued.
    character->Update(PresentationRandomFloatInRange(DRIVER_NUDGE_MIN_SECONDS, DRIVER_NUDGE_MAX_SECONDS));
}

void PlayUnitPositionalSound(CBasicGameObject* unit, const char* soundName, int32_t farAlways,
                             int32_t farIfSelected)
{
    // PlayUnitSound receives farIfSelected before farAlways, the other way round from this
    // function's own parameters. A tactical unit plays the sound without either flag.
    if (CUnit* world = dynamic_cast<CUnit*>(unit)) {
        world->PlayUnitSound(soundName, DRIVER_SOUND_ONCE, farIfSelected, farAlways);
    } else if (IsTacticalUnit(unit)) {
        unit->PlaySound(soundName, DRIVER_SOUND_ONCE);
    }
}

void SetCharacterToolMode(CSceneNode* item, int32_t mode)
{
    SmartPtr<ICharacterGraphic> character;
    character.Attach(DriverQuery<ICharacterGraphic>(item, IID_CHARACTER_GRAPHIC));
    // Items that are no character graphic, which may be the case for an attached node, are passed
    // over.
    if (character) {
        character->SetHeldItem(mode);
    }
}
