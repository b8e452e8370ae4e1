/*
 * Turns the arguments of city events into byte buffers and back, so that an event can be rebuilt
 * on another machine. Serialize writes the fields through a CEventRecordWriter, and Deserialize
 * must read them in exactly the same order. Cities, improvements and types travel as ids or names
 * and are looked up again on the receiving side, while build requests and level bonuses travel as
 * embedded archives. Each Deserialize here reads into locals and assigns the members only after
 * its checks pass, so a refused buffer leaves the record as it was.
 */
#include "game/Events/CityEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Events/EmbeddedArchive.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/TileFootprint.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{
// What a record that refuses to be written hands back.
int CityRecordWritesNothing(uint8_t** outBuffer, uint32_t* outLength)
{
    // Either out pointer may be null. Both outputs are cleared, so a caller that overlooks the 0
    // result finds no stale buffer or length.
    if (outBuffer != nullptr) {
        *outBuffer = nullptr;
    }
    if (outLength != nullptr) {
        *outLength = 0;
    }
    return 0;
}

// The world's improvement of that id with a reference, or null.
CImprovement* CityRecordFindImprovement(int32_t objectId)
{
    // An id of -1 means no improvement and is not looked up. Callers pass the returned reference
    // to a SmartPtr with Attach or give it back with Release; simply dropping the pointer would
    // leak it.
    CWorld* world = GetWorld();
    return world != nullptr && objectId != -1 ? world->GetImprovementByID(objectId) : nullptr;
}
} // namespace

// ---- CEventData_GenericCityMsg ----

CEventData_GenericCityMsg::CEventData_GenericCityMsg(int32_t command, int32_t argument)
    : COrvaneEventData(EVENT_NAME)
    , m_Command(command)
    , m_Argument(argument)
{
}

int CEventData_GenericCityMsg::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Command);
    writer.WriteString(m_Text);
    writer.WriteInt32(m_Argument);
    // The extra values go out without a count, so EXTRA_COUNT has to be the same for the writer
    // and the reader.
    for (int32_t value : m_Extra) {
        writer.WriteInt32(value);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_GenericCityMsg::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t command = reader.ReadInt32();
    std::string text;
    reader.ReadString(text);
    const int32_t argument = reader.ReadInt32();
    int32_t extra[EXTRA_COUNT] = {};
    for (int32_t& value : extra) {
        value = reader.ReadInt32();
    }
    // This one check after the last read stands for all the reads above. Until it passes, the
    // locals may hold values from a buffer that was too short.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Command = command;
    m_Text = std::move(text);
    m_Argument = argument;
    for (uint32_t i = 0; i < EXTRA_COUNT; ++i) {
        m_Extra[i] = extra[i];
    }
    return 1;
}

// ---- CEventData_BuildImprovement ----

CEventData_BuildImprovement::CEventData_BuildImprovement(CCity* city, CImprovement* improvement)
    : COrvaneEventData(EVENT_NAME)
    , m_Improvement(improvement)
{
    m_City.Set(city);
}

// Defined where CImprovement is a complete type, which the smart pointer member may need to
// release its object.
CEventData_BuildImprovement::~CEventData_BuildImprovement() = default;

int CEventData_BuildImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // The message consists of two ids, and the receiver refuses it unless both resolve. A record
    // lacking either object is therefore not written at all.
    if (m_City.Get() == nullptr || m_Improvement.Get() == nullptr) {
        return CityRecordWritesNothing(outBuffer, outLength);
    }
    CEventRecordWriter writer;
    writer.WriteInt32(m_City.GetCityID());
    writer.WriteInt32(m_Improvement->GetObjectID());
    return writer.Finish(outBuffer, outLength);
}

int CEventData_BuildImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t cityId = reader.ReadInt32();
    const int32_t improvementId = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // The improvement is looked up only once the city is found, so the single null test below
    // covers both. With a known city and an improvement id of -1, for instance, the lookup gives
    // null and the record is refused.
    CEventCityRef city;
    city.ResolveByID(cityId);
    SmartPtr<CImprovement> improvement;
    if (city.Get() != nullptr) {
        // Attach takes over the reference that the lookup already returned, without counting
        // another.
        improvement.Attach(CityRecordFindImprovement(improvementId));
    }
    if (improvement.Get() == nullptr) {
        return 0;
    }
    m_City.Set(city.Get());
    m_Improvement = std::move(improvement);
    return 1;
}

// ---- CEventData_QueueImprovement ----

CEventData_QueueImprovement::CEventData_QueueImprovement()
    : COrvaneEventData(EVENT_NAME)
{
}

// This constructor sets m_HasBuildInfo. A record made without arguments has no request to send or
// lay out until a Deserialize succeeds.
CEventData_QueueImprovement::CEventData_QueueImprovement(const CImprovementBuildInfo& request, int32_t first,
                                                         int32_t second)
    : COrvaneEventData(EVENT_NAME)
    , m_BuildInfo(request)
    , m_HasBuildInfo(true)
    , m_First(first)
    , m_Second(second)
{
}

int CEventData_QueueImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    CEmbeddedArchive params(PARAMS_ARCHIVE);
    // Without a request the archive is never created and the block goes out as absent. The two
    // ints still follow it, but the receiving Deserialize refuses such a record.
    if (m_HasBuildInfo) {
        CSaveArchive* archive = params.Create();
        if (archive != nullptr) {
            m_BuildInfo.Save(archive);
        }
    }
    // An archive that could not be made or written goes out as flag 0.
    params.Write(writer);
    writer.WriteInt32(m_First);
    writer.WriteInt32(m_Second);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_QueueImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    CEmbeddedArchive params(PARAMS_ARCHIVE);
    // The result is kept and judged after the ints have been read. It tells whether the block
    // could be read; a block that was properly marked absent is caught by the separate IsPresent
    // test.
    const int blockRead = params.Read(reader);
    const int32_t first = reader.ReadInt32();
    const int32_t second = reader.ReadInt32();
    if (blockRead == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    if (!params.IsPresent() || params.GetArchive() == nullptr) {
        EchoDebugMessage("ERROR: CEventData_QueueImprovement: no \"%s\" block", PARAMS_ARCHIVE);
        return 0;
    }
    // Loading goes into a local request, so one that fails halfway does not overwrite m_BuildInfo.
    CImprovementBuildInfo request;
    if (request.Load(params.GetArchive()) == 0) {
        EchoDebugMessage("ERROR: CEventData_QueueImprovement: the build request cannot be read");
        return 0;
    }
    m_BuildInfo = request;
    m_HasBuildInfo = true;
    m_First = first;
    m_Second = second;
    return 1;
}

// Lists the distinct tiles the requested building would cover. The list is empty without a request
// or when either tile coordinate is negative; otherwise it holds at least the request's own tile.
std::vector<CGridPoint> CEventData_QueueImprovement::GetFootprintTiles() const
{
    std::vector<CGridPoint> tiles;
    if (!m_HasBuildInfo || m_BuildInfo.GetTileX() < 0 || m_BuildInfo.GetTileY() < 0) {
        return tiles;
    }
    // As the city's build lays it out: a large place straddling two rows is
    // named by its lower row, its anchor the row above.
    const CImprovementType* type = m_BuildInfo.GetType();
    // A request whose type is null is laid out as a small place.
    const bool large = type != nullptr && type->GetSubTileCount() == 4;
    const uint32_t mask = m_BuildInfo.GetQuarterMask();
    // For a large place at tile (5, 8) whose mask is LOT_STRADDLE_ROWS, the anchor row is 7. With
    // another mask, or for a place that is not large, it stays 8. This has to match the city's own
    // layout, or the listed tiles would differ from those built on.
    const int32_t anchorY = large && mask == CCity::LOT_STRADDLE_ROWS ? m_BuildInfo.GetTileY() - 1
                                                                       : m_BuildInfo.GetTileY();
    CTileFootprint footprint;
    CCity::FillLotFootprint(footprint, m_BuildInfo.GetTileX(), anchorY, mask, large);
    for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
        const CGridPoint tile(footprint.GetTileX(i), footprint.GetTileY(i));
        // A tile the footprint names repeatedly is kept once, at its first position. Entries (5,
        // 7), (5, 7), (5, 8), (5, 8) would give (5, 7) and (5, 8).
        if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) {
            tiles.push_back(tile);
        }
    }
    // A mask that names no large place still covers the request's tile.
    if (tiles.empty()) {
        tiles.emplace_back(m_BuildInfo.GetTileX(), m_BuildInfo.GetTileY());
    }
    return tiles;
}

// ---- CEventData_DestroyImprovement ----

CEventData_DestroyImprovement::CEventData_DestroyImprovement(int32_t improvementId, int32_t buildingList,
                                                             int32_t notifyOwner, int32_t emptyLot, int32_t reason)
    : CEventData_IntFields(EVENT_NAME, {improvementId, buildingList, notifyOwner, emptyLot, reason})
{
}

// ---- CEventData_DestroyMultipleImprovements ----

CEventData_DestroyMultipleImprovements::CEventData_DestroyMultipleImprovements()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_DestroyMultipleImprovements::CEventData_DestroyMultipleImprovements(
    const std::vector<int32_t>& queuedIds, const std::vector<int32_t>& improvementIds, int32_t first,
    int32_t second, int32_t third)
    : COrvaneEventData(EVENT_NAME)
    , m_QueuedIds(queuedIds)
    , m_ImprovementIds(improvementIds)
    , m_Ints{first, second, third}
{
}

int CEventData_DestroyMultipleImprovements::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // The limit holds for each list separately, and a list of exactly MAX_IDS still goes out.
    // Deserialize hands the same limit to the reader, so the two must change together.
    if (m_QueuedIds.size() > MAX_IDS || m_ImprovementIds.size() > MAX_IDS) {
        EchoDebugMessage("ERROR: CEventData_DestroyMultipleImprovements: %zu and %zu ids, more than %u; not sent",
                         m_QueuedIds.size(), m_ImprovementIds.size(), MAX_IDS);
        return CityRecordWritesNothing(outBuffer, outLength);
    }
    CEventRecordWriter writer;
    writer.WriteIntList(m_QueuedIds);
    writer.WriteIntList(m_ImprovementIds);
    for (int32_t value : m_Ints) {
        writer.WriteInt32(value);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_DestroyMultipleImprovements::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::vector<int32_t> queuedIds;
    std::vector<int32_t> improvementIds;
    // Both lists are read before the ints, as written. The limit is passed along because the list
    // lengths come from the message.
    reader.ReadIntList(queuedIds, MAX_IDS);
    reader.ReadIntList(improvementIds, MAX_IDS);
    int32_t ints[INT_COUNT] = {};
    for (int32_t& value : ints) {
        value = reader.ReadInt32();
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_QueuedIds = std::move(queuedIds);
    m_ImprovementIds = std::move(improvementIds);
    for (uint32_t i = 0; i < INT_COUNT; ++i) {
        m_Ints[i] = ints[i];
    }
    return 1;
}

// ---- SEventImprovementRef ----

SEventImprovementRef SEventImprovementRef::Of(const CImprovement* improvement)
{
    // A null improvement leaves the ref at its default values, and those are what gets written for
    // it.
    SEventImprovementRef ref;
    if (improvement != nullptr) {
        ref.objectId = improvement->GetObjectID();
        ref.cityId = improvement->GetOwnerCityID();
        ref.owner = improvement->GetOwner();
    }
    return ref;
}

// Finds the improvement again by one of two routes: with a city id through the world, otherwise
// through the owning player's lists. The playerList argument matters only on the second route.
// Callers take the result with Attach, so both routes have to hand back a reference, and null is
// an ordinary result that they must expect.
CImprovement* SEventImprovementRef::Resolve(int32_t playerList) const
{
    if (objectId == -1) {
        return nullptr;
    }
    if (cityId != -1) {
        // The city's improvement: the world's of that id, if it stands in
        // that city.
        CImprovement* improvement = CityRecordFindImprovement(objectId);
        // An improvement with the right id can stand in another city: a ref naming city 3 does not
        // accept one that now belongs to city 5. The reference from the lookup has to be released
        // before the pointer is cleared.
        if (improvement != nullptr && improvement->GetOwnerCityID() != cityId) {
            improvement->Release();
            improvement = nullptr;
        }
        return improvement;
    }
    CWorld* world = GetWorld();
    // An owner of -1 means no player, so the search ends here with null.
    CPlayer* player = world != nullptr && owner != -1 ? world->GetPlayer(owner) : nullptr;
    if (player == nullptr) {
        return nullptr;
    }
    if (playerList != ANY_LIST) {
        return player->FindImprovementById(objectId, playerList);
    }
    // With ANY_LIST, list 0 is searched first and list 1 only when that finds nothing.
    CImprovement* improvement = player->FindImprovementById(objectId, 0);
    return improvement != nullptr ? improvement : player->FindImprovementById(objectId, 1);
}

namespace
{
// The order is city, owner, object, matched by CityRecordReadImprovementRef. The upgrade record
// does not use this pair, since it writes the object id first and the type name between the ids.
void CityRecordWriteImprovementRef(CEventRecordWriter& writer, const SEventImprovementRef& ref)
{
    writer.WriteInt32(ref.cityId);
    writer.WriteInt32(ref.owner);
    writer.WriteInt32(ref.objectId);
}

// Read errors are not tested here. The caller must check IsComplete before it resolves the ref.
SEventImprovementRef CityRecordReadImprovementRef(CEventRecordReader& reader)
{
    SEventImprovementRef ref;
    ref.cityId = reader.ReadInt32();
    ref.owner = reader.ReadInt32();
    ref.objectId = reader.ReadInt32();
    return ref;
}
} // namespace

// ---- CEventData_UpgradeImprovement ----

CEventData_UpgradeImprovement::CEventData_UpgradeImprovement()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_UpgradeImprovement::CEventData_UpgradeImprovement(CImprovement* improvement, CImprovementType* type,
                                                             int32_t notInCityList)
    : COrvaneEventData(EVENT_NAME)
    , m_Improvement(improvement)
    , m_Type(type)
    , m_NotInCityList(notInCityList)
{
}

CEventData_UpgradeImprovement::~CEventData_UpgradeImprovement() = default;

int CEventData_UpgradeImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // Unlike the build record, this one is written even when the improvement or the type is null,
    // so the receiver may end up with a record that lacks either.
    const SEventImprovementRef ref = SEventImprovementRef::Of(m_Improvement.Get());
    const char* typeName = m_Type.Get() != nullptr ? m_Type->GetInternalName() : nullptr;
    CEventRecordWriter writer;
    writer.WriteInt32(ref.objectId);
    // A missing type and a type without a name are written alike, and the receiver cannot tell
    // them apart.
    writer.WriteString(typeName != nullptr ? typeName : "");
    writer.WriteInt32(ref.cityId);
    writer.WriteInt32(ref.owner);
    writer.WriteInt32(m_NotInCityList);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UpgradeImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    SEventImprovementRef ref;
    ref.objectId = reader.ReadInt32();
    std::string typeName;
    reader.ReadString(typeName);
    ref.cityId = reader.ReadInt32();
    ref.owner = reader.ReadInt32();
    const int32_t notInCityList = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // A nonzero flag selects the player's list 1 and zero selects list 0, which counts only when
    // the ref has no city. Failed lookups of the improvement or the type do not fail the record:
    // it returns 1 with null pointers, so whoever handles the event has to test them.
    m_Improvement.Attach(ref.Resolve(notInCityList != 0 ? 1 : 0));
    m_Type.Attach(FindImprovementTypeByName(typeName.c_str()));
    m_NotInCityList = notInCityList;
    return 1;
}

// ---- CEventData_TrainUnitMsg ----

CEventData_TrainUnitMsg::CEventData_TrainUnitMsg(const std::string& designName, int32_t groupingId)
    : COrvaneEventData(EVENT_NAME)
    , m_DesignName(designName)
    , m_GroupingId(groupingId)
{
}

int CEventData_TrainUnitMsg::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    // The design travels as its name alone; nothing here checks that the receiver knows a design
    // so called.
    writer.WriteString(m_DesignName);
    writer.WriteInt32(m_GroupingId);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_TrainUnitMsg::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string designName;
    reader.ReadString(designName);
    const int32_t groupingId = reader.ReadInt32();
    // The name and the grouping id are stored together or not at all, so a truncated message
    // cannot pair a new design with an old grouping.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_DesignName = std::move(designName);
    m_GroupingId = groupingId;
    return 1;
}

// ---- CEventData_CityLevelUp ----

CEventData_CityLevelUp::CEventData_CityLevelUp(const std::string& levelName)
    : COrvaneEventData(EVENT_NAME)
    , m_LevelName(levelName)
{
}

int CEventData_CityLevelUp::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteString(m_LevelName);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CityLevelUp::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    std::string levelName;
    reader.ReadString(levelName);
    // The level name is moved into the member only once the whole message has proved readable.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_LevelName = std::move(levelName);
    return 1;
}

// ---- CEventData_ApplyCityLevelBonus ----

CEventData_ApplyCityLevelBonus::CEventData_ApplyCityLevelBonus()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_ApplyCityLevelBonus::~CEventData_ApplyCityLevelBonus() = default;

// Nulls are dropped here, which lets Serialize use every stored bonus without a test. The number
// is not limited at this point; more than MAX_BONUSES can be added and applied locally, but
// Serialize then refuses the record.
void CEventData_ApplyCityLevelBonus::AddBonus(COrvaneGameModifierInstance* bonus)
{
    if (bonus != nullptr) {
        m_Bonuses.emplace_back(bonus);
    }
}

// Returns 1 once each bonus has been handed to the world, whatever the world made of it, and 0
// when there was nothing to apply, no city or no world. The bonuses stay in the record, so a
// second call hands them over again.
int32_t CEventData_ApplyCityLevelBonus::ApplyTo(CCity* city) const
{
    CWorld* world = GetWorld();
    if (m_Bonuses.empty() || city == nullptr || world == nullptr) {
        return 0;
    }
    for (const SmartPtr<COrvaneGameModifierInstance>& bonus : m_Bonuses) {
        world->ApplyGameModifier_City(bonus.Get(), city);
    }
    return 1;
}

int CEventData_ApplyCityLevelBonus::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    if (m_Bonuses.size() > MAX_BONUSES) {
        EchoDebugMessage("ERROR: CEventData_ApplyCityLevelBonus: %zu bonuses, more than %u; not sent",
                         m_Bonuses.size(), MAX_BONUSES);
        return CityRecordWritesNothing(outBuffer, outLength);
    }
    CEventRecordWriter writer;
    // The count goes first because it tells the reader whether an archive follows. With no
    // bonuses, the count of 0 is the entire message.
    writer.WriteUint32(uint32_t(m_Bonuses.size()));
    if (!m_Bonuses.empty()) {
        CEmbeddedArchive block(BONUS_ARCHIVE);
        CSaveArchive* archive = block.Create();
        if (archive == nullptr) {
            return CityRecordWritesNothing(outBuffer, outLength);
        }
        for (const SmartPtr<COrvaneGameModifierInstance>& bonus : m_Bonuses) {
            // One bonus that cannot be saved stops the whole record. The count is already written,
            // and leaving a bonus out would make the reader look for more than the archive holds.
            if (bonus->Save(archive) == 0) {
                EchoDebugMessage("ERROR: CEventData_ApplyCityLevelBonus: a bonus could not save itself; not sent");
                return CityRecordWritesNothing(outBuffer, outLength);
            }
        }
        if (block.WriteBody(writer) == 0) {
            return CityRecordWritesNothing(outBuffer, outLength);
        }
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_ApplyCityLevelBonus::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const uint32_t count = reader.ReadUint32();
    // Here the error is checked straight after the first read, because the count decides what is
    // read next. IsComplete has to wait until the archive has been taken from the buffer.
    if (reader.GetError() != 0) {
        return 0;
    }
    // The count comes from the message, so it is bounded before it sizes the vector and drives the
    // loop.
    if (count > MAX_BONUSES) {
        EchoDebugMessage("ERROR: CEventData_ApplyCityLevelBonus: %u bonuses refused (limit %u)", count, MAX_BONUSES);
        return 0;
    }
    std::vector<SmartPtr<COrvaneGameModifierInstance>> bonuses;
    if (count != 0) {
        CEmbeddedArchive block(BONUS_ARCHIVE);
        if (block.ReadBody(reader) == 0 || block.GetArchive() == nullptr) {
            return 0;
        }
        bonuses.reserve(count);
        // All bonuses share one archive and are loaded in the order they were saved, so each Load
        // must consume just what its Save wrote. A failure at any of them discards those already
        // read, since they are held only by the local vector.
        for (uint32_t i = 0; i < count; ++i) {
            SmartPtr<COrvaneGameModifierInstance> bonus(new (std::nothrow) COrvaneGameModifierInstance(nullptr));
            if (bonus.Get() == nullptr || bonus->Load(block.GetArchive()) == 0 || block.GetArchive()->HasError()) {
                EchoDebugMessage("ERROR: CEventData_ApplyCityLevelBonus: bonus %u of %u could not be read", i + 1,
                                 count);
                return 0;
            }
            bonuses.push_back(std::move(bonus));
        }
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // A count of 0 skips the archive and arrives here with an empty list. That replaces any
    // earlier bonuses and succeeds, after which ApplyTo returns 0.
    m_Bonuses = std::move(bonuses);
    return 1;
}

// ---- Records of a few ints ----

CEventData_CityPopulationMsg::CEventData_CityPopulationMsg(int32_t cityId, int32_t owner, int32_t oldPopulation,
                                                           int32_t newPopulation)
    : CEventData_IntFields(EVENT_NAME, {cityId, owner, oldPopulation, newPopulation})
{
}

// The values reach the base as one list and are told apart by position, so changing their order
// here changes which value is which.
CEventData_CityEjectAllStationedUnits::CEventData_CityEjectAllStationedUnits(int32_t first, int32_t second)
    : CEventData_IntFields(EVENT_NAME, {first, second})
{
}

// ---- CEventData_CityAddImprovement ----

CEventData_CityAddImprovement::CEventData_CityAddImprovement(CCity* city, CImprovement* improvement,
                                                             int32_t first, int32_t second, int32_t third)
    : COrvaneEventData(EVENT_NAME)
    , m_Improvement(improvement)
    , m_Ints{first, second, third}
{
    m_City.Set(city);
}

CEventData_CityAddImprovement::~CEventData_CityAddImprovement() = default;

int CEventData_CityAddImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // Both ids are needed to rebuild the record, so with either object missing nothing is sent,
    // not even the three ints.
    if (m_City.Get() == nullptr || m_Improvement.Get() == nullptr) {
        return CityRecordWritesNothing(outBuffer, outLength);
    }
    CEventRecordWriter writer;
    writer.WriteInt32(m_City.GetCityID());
    writer.WriteInt32(m_Improvement->GetObjectID());
    for (int32_t value : m_Ints) {
        writer.WriteInt32(value);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CityAddImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t cityId = reader.ReadInt32();
    const int32_t improvementId = reader.ReadInt32();
    int32_t ints[INT_COUNT] = {};
    for (int32_t& value : ints) {
        value = reader.ReadInt32();
    }
    // Completeness is judged before any lookup, so the world is searched only for a message that
    // was read in full.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    CEventCityRef city;
    city.ResolveByID(cityId);
    SmartPtr<CImprovement> improvement;
    if (city.Get() != nullptr) {
        // The improvement is found by its id alone. Unlike SEventImprovementRef::Resolve, this
        // does not compare the improvement's own city with the one in the message.
        improvement.Attach(CityRecordFindImprovement(improvementId));
    }
    if (improvement.Get() == nullptr) {
        return 0;
    }
    m_City.Set(city.Get());
    m_Improvement = std::move(improvement);
    for (uint32_t i = 0; i < INT_COUNT; ++i) {
        m_Ints[i] = ints[i];
    }
    return 1;
}

// ---- CEventData_RushProduction ----

CEventData_RushProduction::CEventData_RushProduction(float cost)
    : COrvaneEventData(EVENT_NAME)
    , m_Cost(cost)
{
}

int CEventData_RushProduction::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteFloat(m_Cost);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_RushProduction::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const float cost = reader.ReadFloat();
    // The cost is the only field, so a buffer that does not hold it is refused and the earlier
    // cost stays.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Cost = cost;
    return 1;
}

// ---- CEventData_CityUpdateFOW ----

CEventData_CityUpdateFOW::CEventData_CityUpdateFOW(CImprovement* improvement)
    : COrvaneEventData(EVENT_NAME)
    , m_Improvement(improvement)
{
}

CEventData_CityUpdateFOW::~CEventData_CityUpdateFOW() = default;

int CEventData_CityUpdateFOW::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    // A null improvement is written as a default ref instead of stopping the record.
    CityRecordWriteImprovementRef(writer, SEventImprovementRef::Of(m_Improvement.Get()));
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CityUpdateFOW::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const SEventImprovementRef ref = CityRecordReadImprovementRef(reader);
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // This message carries no list flag, unlike the upgrade record, so for an improvement without
    // a city both of the player's lists are tried. An improvement that is not found still counts
    // as a good read, and Apply deals with the null.
    m_Improvement.Attach(ref.Resolve(SEventImprovementRef::ANY_LIST));
    return 1;
}

// Returns 0 when the record holds no improvement, which also happens after a Deserialize whose
// lookup found nothing, and 1 once the update has been called.
int32_t CEventData_CityUpdateFOW::Apply() const
{
    if (m_Improvement.Get() == nullptr) {
        return 0;
    }
    m_Improvement->UpdateSightSource(false);
    return 1;
}
