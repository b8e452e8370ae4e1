/*
 * Holds one spell cast as an event record and turns it into bytes and back, also for saved games.
 * Serialize writes the shared fields, the outcomes, the targets in an embedded archive and last
 * the derived class's own fields; ReadWhole reads the same order and commits only after the whole
 * buffer has passed its checks. Derived classes take part through the write, read and commit
 * hooks. Their constructors that name a caster roll the outcomes, while blank records wait to be
 * filled by Deserialize or Clone.
 */
#include "game/Events/SpellEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Events/EmbeddedArchive.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Spells/EnchantmentTarget.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace
{
// The smallest embedded target: the flag and six words.
constexpr uint32_t SPELL_EVENT_MIN_TARGET_BYTES = 7 * 4;
// An outcome on the wire: unit id and kind.
constexpr uint32_t SPELL_EVENT_OUTCOME_BYTES = 8;

// Bounds the loops that trust a count taken off the wire. Dividing the remaining bytes avoids the
// overflow that multiplying the count could cause: with 60 bytes left and 8 per outcome, 60 / 8
// gives 7, so 8 outcomes are refused although they are under the cap. itemBytes must not be 0.
bool IsSpellEventCountSane(const char* what, uint32_t count, uint32_t cap, uint32_t itemBytes, uint32_t remaining)
{
    if (count <= cap && count <= remaining / itemBytes) {
        return true;
    }
    EchoDebugMessage("ERROR: Spell cast event: %u %s refused, %u bytes remain (limit %u)", count, what, remaining,
                     cap);
    return false;
}
} // namespace

// ---- CEventData_SpellEvent ----

CEventData_SpellEvent::CEventData_SpellEvent(const char* eventName, int32_t casterId, const std::string& spellName,
                                             int32_t x, int32_t y, float strength, int32_t option)
    : COrvaneEventData(eventName), m_CasterID(casterId), m_SpellName(spellName), m_X(x), m_Y(y),
      m_Strength(strength), m_Option(option)
{
}

// Defined here, where SEnchantmentTarget is a complete type, since the owning pointers need that
// to delete their targets.
CEventData_SpellEvent::~CEventData_SpellEvent() = default;

void CEventData_SpellEvent::SetCastId(int32_t castId)
{
    m_CastID = castId;
    for (const auto& target : m_Targets) {
        target->SetCastId(castId);
    }
}

int32_t CEventData_SpellEvent::GetTargetOutcome(int32_t unitId) const
{
    const auto found = m_Outcomes.find(unitId);
    return found != m_Outcomes.end() ? found->second : OUTCOME_NONE;
}

void CEventData_SpellEvent::AddPlayerTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId)
{
    if (instance != nullptr) {
        m_Targets.push_back(std::make_unique<SEnchantmentTarget>(instance, player, playerId));
        m_Targets.back()->SetCastId(m_CastID);
    }
}

void CEventData_SpellEvent::AddUnitTarget(COrvaneGameModifierInstance* instance, CUnit* unit)
{
    if (instance != nullptr) {
        m_Targets.push_back(std::make_unique<SEnchantmentTarget>(instance, unit));
        m_Targets.back()->SetCastId(m_CastID);
    }
}

void CEventData_SpellEvent::AddCityTarget(COrvaneGameModifierInstance* instance, int32_t cityId)
{
    if (instance != nullptr) {
        m_Targets.push_back(SEnchantmentTarget::ForCity(instance, cityId));
        m_Targets.back()->SetCastId(m_CastID);
    }
}

void CEventData_SpellEvent::AddTileTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y)
{
    if (instance != nullptr) {
        m_Targets.push_back(std::make_unique<SEnchantmentTarget>(instance, x, y));
        m_Targets.back()->SetCastId(m_CastID);
    }
}

// Each target is duplicated by its own Copy because a unique_ptr cannot be shared. The other
// record must be a different object, as this one's targets are emptied before the other's are
// read. The event name and the sender are not carried over here.
void CEventData_SpellEvent::CopyBaseFrom(const CEventData_SpellEvent& other)
{
    m_CasterID = other.m_CasterID;
    m_SpellName = other.m_SpellName;
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Strength = other.m_Strength;
    m_Option = other.m_Option;
    m_CastID = other.m_CastID;
    m_Outcomes = other.m_Outcomes;
    m_Targets.clear();
    for (const auto& target : other.m_Targets) {
        m_Targets.push_back(target->Copy());
    }
}

int CEventData_SpellEvent::WriteDerivedFields(CEventRecordWriter& /*writer*/) const
{
    return 1;
}

int CEventData_SpellEvent::ReadDerivedFields(CEventRecordReader& /*reader*/)
{
    return 1;
}

void CEventData_SpellEvent::CommitDerivedFields() {}

int CEventData_SpellEvent::WriteTargets(CEventRecordWriter& writer) const
{
    const auto present = uint32_t(m_Targets.size());
    writer.WriteUint32(present);
    // With no targets the count stands alone, and ReadTargets likewise stops after a 0 without
    // looking for an archive.
    if (present == 0) {
        return 1;
    }
    CEmbeddedArchive block(TARGETS_ARCHIVE);
    CSaveArchive* archive = block.Create();
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: Spell cast event: the target archive could not be made");
        return 0;
    }
    // The targets go into the block first, and the writer receives it only when all have saved. On
    // failure Serialize throws away the count already written, together with the writer's other
    // bytes.
    for (const auto& target : m_Targets) {
        if (target->SaveWithInstance(*archive) == 0) {
            EchoDebugMessage("ERROR: Spell cast event: a target could not save itself");
            return 0;
        }
    }
    return block.WriteBody(writer);
}

int CEventData_SpellEvent::ReadTargets(CEventRecordReader& reader, std::vector<std::unique_ptr<SEnchantmentTarget>>& out)
{
    out.clear();
    const uint32_t count = reader.ReadUint32();
    if (reader.GetError() != 0) {
        return 0;
    }
    if (count == 0) {
        return 1;
    }
    // The bytes left include what follows the targets, so this is a coarse bound: 100 bytes left
    // allow 3 targets at 28 each. The loads below settle whether the count is true.
    if (!IsSpellEventCountSane("targets", count, MAX_TARGETS, SPELL_EVENT_MIN_TARGET_BYTES, reader.GetRemaining())) {
        return 0;
    }
    CEmbeddedArchive block(TARGETS_ARCHIVE);
    if (block.ReadBody(reader) == 0 || block.GetArchive() == nullptr) {
        EchoDebugMessage("ERROR: Spell cast event: the target archive does not read");
        return 0;
    }
    CSaveArchive& archive = *block.GetArchive();
    for (uint32_t i = 0; i < count; ++i) {
        auto target = std::make_unique<SEnchantmentTarget>();
        if (target->LoadWithInstance(archive) == 0) {
            EchoDebugMessage("ERROR: Spell cast event: target %u of %u does not read", i, count);
            out.clear();
            return 0;
        }
        out.push_back(std::move(target));
    }
    if (archive.GetRemaining() != 0) {
        EchoDebugMessage("ERROR: Spell cast event: %u stray bytes after the targets", uint32_t(archive.GetRemaining()));
        out.clear();
        return 0;
    }
    return 1;
}

int CEventData_SpellEvent::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_CasterID);
    writer.WriteString(m_SpellName);
    writer.WriteInt32(m_X);
    writer.WriteInt32(m_Y);
    writer.WriteFloat(m_Strength);
    writer.WriteInt32(m_Option);
    writer.WriteInt32(m_CastID);
    writer.WriteUint32(uint32_t(m_Outcomes.size()));
    // The map iterates by ascending unit id, so equal outcomes are written in the same order.
    // Outcome 2 for unit 5 and 0 for unit 9 go out as 2, 5, 2, 9, 0, the first number being the
    // count.
    for (const auto& [unitId, outcome] : m_Outcomes) {
        writer.WriteInt32(unitId);
        writer.WriteInt32(outcome);
    }
    if (WriteTargets(writer) == 0 || WriteDerivedFields(writer) == 0) {
        uint8_t* discard = nullptr;
        uint32_t discardLength = 0;
        // The bytes gathered so far are taken out of the writer only to be freed; the caller gets
        // null and 0.
        if (writer.Finish(&discard, &discardLength) != 0) {
            FreeSerialized(discard);
        }
        if (outBuffer != nullptr) {
            *outBuffer = nullptr;
        }
        if (outLength != nullptr) {
            *outLength = 0;
        }
        return 0;
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpellEvent::Deserialize(const uint8_t* buffer, uint32_t length)
{
    if (ReadWhole(buffer, length) != 0) {
        return 1;
    }
    EchoDebugMessage("ERROR: Spell cast event: a record of %u bytes refused", length);
    return 0;
}

// The order of these reads must match Serialize exactly: a field added on one side has to be added
// on the other in the same place.
int CEventData_SpellEvent::ReadWhole(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t casterId = reader.ReadInt32();
    std::string spellName;
    reader.ReadString(spellName);
    const int32_t x = reader.ReadInt32();
    const int32_t y = reader.ReadInt32();
    const float strength = reader.ReadFloat();
    const int32_t option = reader.ReadInt32();
    const int32_t castId = reader.ReadInt32();
    const uint32_t outcomeCount = reader.ReadUint32();
    if (reader.GetError() != 0 || !IsSpellEventCountSane("outcomes", outcomeCount, MAX_OUTCOMES,
                                                          SPELL_EVENT_OUTCOME_BYTES, reader.GetRemaining())) {
        return 0;
    }
    std::map<int32_t, int32_t> outcomes;
    for (uint32_t i = 0; i < outcomeCount; ++i) {
        // Read in its own statement so that the id is taken before the outcome. A repeated id
        // keeps the last outcome read.
        const int32_t unitId = reader.ReadInt32();
        outcomes[unitId] = reader.ReadInt32();
    }
    std::vector<std::unique_ptr<SEnchantmentTarget>> targets;
    // The derived hook runs on the live object, so a derived class has to keep what it reads aside
    // until CommitDerivedFields.
    if (reader.GetError() != 0 || ReadTargets(reader, targets) == 0 || ReadDerivedFields(reader) == 0) {
        return 0;
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_CasterID = casterId;
    m_SpellName = std::move(spellName);
    m_X = x;
    m_Y = y;
    m_Strength = strength;
    m_Option = option;
    m_CastID = castId;
    m_Outcomes = std::move(outcomes);
    m_Targets = std::move(targets);
    CommitDerivedFields();
    return 1;
}

// ---- CEventData_UnitCastSpell ----

CEventData_UnitCastSpell::CEventData_UnitCastSpell(const char* eventName)
    : CEventData_SpellEvent(eventName, -1, std::string(), -1, -1, 0.0f, 0),
      m_CastTime(eventName != nullptr && std::strcmp(eventName, CAST_TIME_EVENT_NAME) == 0)
{
}

// An empty list of chosen targets sets the any-target flag to 1; a list such as {4, 7} sets it to
// 0.
CEventData_UnitCastSpell::CEventData_UnitCastSpell(const char* eventName, int32_t casterId,
                                                   const std::string& spellName, int32_t x, int32_t y,
                                                   const std::vector<int32_t>& chosenTargets, float strength,
                                                   const std::vector<int32_t>& casters, int32_t cooldownFlag)
    : CEventData_SpellEvent(eventName, casterId, spellName, x, y, strength, cooldownFlag), m_Casters(casters),
      m_ChosenTargets(chosenTargets), m_AnyTarget(chosenTargets.empty() ? 1 : 0),
      m_CastTime(eventName != nullptr && std::strcmp(eventName, CAST_TIME_EVENT_NAME) == 0)
{
    // The roll reads base fields, already filled by now, and takes the world branch since this
    // class keeps the base's IsTacticalCast.
    ComputeOutcomes();
}

// Starts from the blank constructor, which does not roll, then copies the outcomes already
// decided; rolling again could give the copy different results. Null when the object's memory
// cannot be had.
std::unique_ptr<CEventData_UnitCastSpell> CEventData_UnitCastSpell::Clone() const
{
    std::unique_ptr<CEventData_UnitCastSpell> copy(
        new (std::nothrow) CEventData_UnitCastSpell(IsCastTimeEvent() ? CAST_TIME_EVENT_NAME : EVENT_NAME));
    if (copy != nullptr) {
        copy->CopyBaseFrom(*this);
        copy->m_Casters = m_Casters;
        copy->m_ChosenTargets = m_ChosenTargets;
        copy->m_AnyTarget = m_AnyTarget;
        copy->SetSenderPlayer(GetSenderPlayer());
    }
    return copy;
}

int CEventData_UnitCastSpell::SaveTo(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (Serialize(&bytes, &length) == 0) {
        archive->SetError("CEventData_UnitCastSpell::SaveTo: the cast could not be written");
        return 0;
    }
    archive->WriteInt32(int32_t(length));
    archive->Write(bytes, length);
    FreeSerialized(bytes);
    return archive->HasError() ? 0 : 1;
}

int CEventData_UnitCastSpell::LoadFrom(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const uint32_t length = archive->ReadCount(1);
    // A length of 0 leaves the pointer null and is refused below, since even a blank cast has its
    // fixed fields.
    const uint8_t* bytes = length != 0 ? archive->Skip(length) : nullptr;
    if (archive->HasError() || bytes == nullptr || Deserialize(bytes, length) == 0) {
        if (!archive->HasError()) {
            archive->SetError("CEventData_UnitCastSpell::LoadFrom: the saved cast does not read");
        }
        return 0;
    }
    return 1;
}

// With chosen targets {4, 7} and the flag at 0, unit 7 passes and unit 5 does not; with the flag
// at 1 both pass. Clearing the flag has no effect while the chosen list is empty.
bool CEventData_UnitCastSpell::IsAllowedTarget(int32_t unitId) const
{
    return m_AnyTarget != 0 || m_ChosenTargets.empty() ||
           std::find(m_ChosenTargets.begin(), m_ChosenTargets.end(), unitId) != m_ChosenTargets.end();
}

int CEventData_UnitCastSpell::WriteDerivedFields(CEventRecordWriter& writer) const
{
    writer.WriteIntList(m_Casters);
    writer.WriteIntList(m_ChosenTargets);
    writer.WriteInt32(m_AnyTarget);
    return 1;
}

int CEventData_UnitCastSpell::ReadDerivedFields(CEventRecordReader& reader)
{
    if (reader.ReadIntList(m_ReadCasters, MAX_UNITS) == 0 || reader.ReadIntList(m_ReadChosenTargets, MAX_UNITS) == 0) {
        return 0;
    }
    m_ReadAnyTarget = reader.ReadInt32();
    if (reader.GetError() != 0) {
        return 0;
    }
    // The constructors and SetAcceptAnyTarget yield only 0 or 1, so another value marks a damaged
    // record.
    if (m_ReadAnyTarget != 0 && m_ReadAnyTarget != 1) {
        EchoDebugMessage("ERROR: Spell cast event: any-target flag %d refused", m_ReadAnyTarget);
        return 0;
    }
    return 1;
}

void CEventData_UnitCastSpell::CommitDerivedFields()
{
    m_Casters = std::move(m_ReadCasters);
    m_ChosenTargets = std::move(m_ReadChosenTargets);
    m_AnyTarget = m_ReadAnyTarget;
    m_ReadCasters.clear();
    m_ReadChosenTargets.clear();
}

CEventData_UnitCastTacticalSpell::CEventData_UnitCastTacticalSpell()
    : CEventData_SpellEvent(EVENT_NAME, -1, std::string(), -1, -1, 0.0f, 0)
{
}

CEventData_UnitCastTacticalSpell::CEventData_UnitCastTacticalSpell(int32_t casterId, const std::string& spellName,
                                                                   int32_t x, int32_t y, float strength)
    : CEventData_SpellEvent(EVENT_NAME, casterId, spellName, x, y, strength, 1)
{
    // Called from this constructor's body, where the virtual IsTacticalCast already resolves to
    // this class and gives true. From the base constructor it would resolve to the base's false,
    // and the caster would be looked for in the world.
    ComputeOutcomes();
}
