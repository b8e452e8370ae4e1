/*
 * Turns world events into byte buffers and back, with game objects travelling as embedded save
 * archives beside plain ids, flags and strings. Each Serialize writes its fields in the order the
 * matching Deserialize reads them, so the two must change together. Each Deserialize reads into
 * locals and updates the members only after the whole buffer has passed, so a failed read leaves
 * the record as it was. A poster fills the archive block before Serialize runs; the receiver looks
 * at it after Deserialize returns 1. The hoard and hut records lead with a flag that picks either
 * an archive or plain creation values.
 */
#include "game/Events/WorldArchiveRecords.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Objects/Improvement.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <utility>

namespace
{
// The city with that id, with the world's reference for the record; null
// for -1, an unknown id or no world.
CCity* ResolveCity(int32_t cityId)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetCityByID(cityId) : nullptr;
}

// Records whose hoard or hut travels as an archive refuse to write one that
// broke while the object saved itself: peers would build a different object.
bool IsArchiveBroken(const CEmbeddedArchive& block)
{
    // A block that was never created has no archive, so it is not broken and its record goes out
    // in the plain layout. Only an archive that exists but does not count as present gives true.
    return block.GetArchive() != nullptr && !block.IsPresent();
}
} // namespace

// ---- Event_CreateDynastyMemberChild ----

CEventData_CreateDynastyMemberChild::CEventData_CreateDynastyMemberChild(int32_t memberId)
    : COrvaneEventData(EVENT_NAME)
    , m_MemberId(memberId)
{
}

int CEventData_CreateDynastyMemberChild::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_MemberId);
    m_ChildInfo.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

// An absent "ChildInfo" block does not fail the read, unlike in the build and trade offer records,
// so users of GetChildInfo must check IsPresent themselves.
int CEventData_CreateDynastyMemberChild::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t memberId = reader.ReadInt32();
    // Takes the member's own name because the move below replaces the whole member, name included.
    CEmbeddedArchive childInfo(m_ChildInfo.GetName());
    // The block must be read before IsComplete is asked, since only after the last field can
    // leftover bytes be told from unread ones. The id read above has no check of its own: this one
    // covers it.
    if (childInfo.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_MemberId = memberId;
    m_ChildInfo = std::move(childInfo);
    return 1;
}

// ---- Event_CreateDynastyMemberSpouse ----

CEventData_CreateDynastyMemberSpouse::CEventData_CreateDynastyMemberSpouse(int32_t memberId)
    : COrvaneEventData(EVENT_NAME)
    , m_MemberId(memberId)
{
}

int CEventData_CreateDynastyMemberSpouse::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_MemberId);
    m_SpouseInfo.Write(writer);
    m_UnitTypeInfo.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

// Both blocks go through locals, so a good spouse block followed by a bad unit type block changes
// neither member.
int CEventData_CreateDynastyMemberSpouse::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t memberId = reader.ReadInt32();
    CEmbeddedArchive spouseInfo(m_SpouseInfo.GetName());
    CEmbeddedArchive unitTypeInfo(m_UnitTypeInfo.GetName());
    // The || chain also fixes the read order: spouse, then unit type, as Serialize wrote them.
    // Swapping the operands would read each block from the other's bytes.
    if (spouseInfo.Read(reader) == 0 || unitTypeInfo.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_MemberId = memberId;
    m_SpouseInfo = std::move(spouseInfo);
    m_UnitTypeInfo = std::move(unitTypeInfo);
    return 1;
}

// ---- Event_BuildWildImprovement ----

CEventData_BuildWildImprovement::CEventData_BuildWildImprovement()
    : COrvaneEventData(EVENT_NAME)
{
}

int CEventData_BuildWildImprovement::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    m_Params.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_BuildWildImprovement::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    CEmbeddedArchive params(m_Params.GetName());
    if (params.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    // Without its build info there is nothing to build.
    if (!params.IsPresent()) {
        EchoDebugMessage("ERROR: CEventData_BuildWildImprovement: no \"%s\" block", params.GetName());
        return 0;
    }
    m_Params = std::move(params);
    return 1;
}

// The archive belongs to m_Params and is only borrowed here, so it is not freed. A second call
// starts a new block, replacing the earlier request instead of adding to it.
int CEventData_BuildWildImprovement::WriteBuildRequest(const CImprovementBuildInfo& request)
{
    CSaveArchive* archive = m_Params.Create();
    if (archive == nullptr) {
        return 0;
    }
    request.Save(archive);
    return 1;
}

// Works on a local request and assigns out only at the end, so a caller's object is untouched
// whenever 0 comes back. A request from this machine skips the sender rules and keeps its built,
// costs-paid and replace values as posted.
int CEventData_BuildWildImprovement::ReadBuildRequest(CImprovementBuildInfo& out) const
{
    // A copy: a request posted on this machine is read from the start too.
    std::unique_ptr<CSaveArchive> archive = m_Params.OpenCopy();
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CEventData_BuildWildImprovement: no \"%s\" block", m_Params.GetName());
        return 0;
    }
    CImprovementBuildInfo request;
    if (request.Load(archive.get()) == 0) {
        EchoDebugMessage("ERROR: CEventData_BuildWildImprovement: the build request cannot be read");
        return 0;
    }
    const int32_t sender = GetSenderPlayer();
    if (sender != LOCAL_SENDER) {
        // A client asks; what it may claim is decided here.
        if (request.Owner != sender) {
            EchoDebugMessage("ERROR: CEventData_BuildWildImprovement: player %d asked to build for player %d",
                             sender, request.Owner);
            return 0;
        }
        // Cleared without looking at the sent values, so a remote request cannot arrive as already
        // built or already paid for.
        request.Built = 0;
        request.CostsPaid = 0;
        // A replace value of 0 needs no lookup. Any other value is reduced to 0 or 1 by what
        // stands on the tile: for sender 3, an improvement of player 3 gives 1, while one of
        // player 5, an empty tile or a missing world gives 0.
        if (request.Replace != 0) {
            CWorld* world = GetWorld();
            // The lookup hands over a reference, which is why it is released below, after GetOwner
            // has been used.
            CImprovement* standing =
                world != nullptr ? world->GetImprovementAtTile(request.GetTileX(), request.GetTileY()) : nullptr;
            // The ?: binds last, so the whole && expression is its condition and GetOwner is not
            // called on null.
            request.Replace = standing != nullptr && standing->GetOwner() == sender ? 1 : 0;
            if (standing != nullptr) {
                standing->Release();
            }
        }
    }
    out = request;
    return 1;
}

// ---- Event_ApplyTradeOffer ----

CEventData_ApplyTradeOffer::CEventData_ApplyTradeOffer(int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
{
}

int CEventData_ApplyTradeOffer::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    m_TradeOffer.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_ApplyTradeOffer::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    CEmbeddedArchive tradeOffer(m_TradeOffer.GetName());
    if (tradeOffer.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    // Read can succeed on a block that is marked absent, so presence needs its own test before any
    // member changes.
    if (!tradeOffer.IsPresent()) {
        EchoDebugMessage("ERROR: CEventData_ApplyTradeOffer: no \"%s\" block", tradeOffer.GetName());
        return 0;
    }
    m_Player = player;
    m_TradeOffer = std::move(tradeOffer);
    return 1;
}

// ---- Event_CreateTradeRouteForTreaty ----

CEventData_CreateTradeRouteForTreaty::CEventData_CreateTradeRouteForTreaty()
    : COrvaneEventData(EVENT_NAME)
{
}

// Takes its own reference on each city and caches its id, because Serialize writes the ids and not
// the pointers. A null city leaves its id at -1. The outpost object stays null, with id -1.
CEventData_CreateTradeRouteForTreaty::CEventData_CreateTradeRouteForTreaty(CCity* city, CCity* partnerCity)
    : COrvaneEventData(EVENT_NAME)
    , m_City(city)
    , m_PartnerCity(partnerCity)
{
    if (m_City != nullptr) {
        m_City->AddRef();
        m_CityId = m_City->GetCityID();
    }
    if (m_PartnerCity != nullptr) {
        m_PartnerCity->AddRef();
        m_PartnerCityId = m_PartnerCity->GetCityID();
    }
}

// The same for a city and a map object, leaving the partner city null with id -1. A bare nullptr
// as second argument would be ambiguous between the two overloads, so callers need a typed
// pointer.
CEventData_CreateTradeRouteForTreaty::CEventData_CreateTradeRouteForTreaty(CCity* city,
                                                                           CBasicGameObject* object)
    : COrvaneEventData(EVENT_NAME)
    , m_City(city)
    , m_Object(object)
{
    if (m_City != nullptr) {
        m_City->AddRef();
        m_CityId = m_City->GetCityID();
    }
    if (m_Object != nullptr) {
        m_Object->AddRef();
        m_ObjectId = m_Object->GetObjectID();
    }
}

CEventData_CreateTradeRouteForTreaty::~CEventData_CreateTradeRouteForTreaty()
{
    ReleaseAll();
}

// Nulls each pointer after its release, so the destructor can run this after Deserialize already
// has without releasing twice. The cached ids are left alone; Deserialize overwrites them itself.
void CEventData_CreateTradeRouteForTreaty::ReleaseAll()
{
    if (m_City != nullptr) {
        m_City->Release();
        m_City = nullptr;
    }
    if (m_PartnerCity != nullptr) {
        m_PartnerCity->Release();
        m_PartnerCity = nullptr;
    }
    if (m_Object != nullptr) {
        m_Object->Release();
        m_Object = nullptr;
    }
}

int CEventData_CreateTradeRouteForTreaty::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_CityId);
    writer.WriteInt32(m_PartnerCityId);
    writer.WriteInt32(m_ObjectId);
    m_Road.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CreateTradeRouteForTreaty::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t cityId = reader.ReadInt32();
    const int32_t partnerCityId = reader.ReadInt32();
    const int32_t objectId = reader.ReadInt32();
    CEmbeddedArchive road(m_Road.GetName());
    if (road.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    // Runs only once the buffer has passed, so a failed read keeps the old references. It must
    // come before the pointers are overwritten, or those references would be lost. It also clears
    // m_Object, which is not resolved again here.
    ReleaseAll();
    m_CityId = cityId;
    m_PartnerCityId = partnerCityId;
    m_ObjectId = objectId;
    // Stored without AddRef, since the lookup already supplies the reference that ReleaseAll gives
    // back. An id the world does not know still counts as a good read: for partner id 7 with no
    // such city, GetPartnerCity is null while GetPartnerCityID answers 7.
    m_City = ResolveCity(cityId);
    m_PartnerCity = ResolveCity(partnerCityId);
    m_Road = std::move(road);
    return 1;
}

// ---- Event_SpawnResourceHoard ----

CEventData_SpawnResourceHoard::CEventData_SpawnResourceHoard()
    : COrvaneEventData(EVENT_NAME)
{
}

// The parameter order differs from both the member order and the wire order. Three parameters are
// strings and four are int32, so swapped arguments of the same type compile without complaint.
CEventData_SpawnResourceHoard::CEventData_SpawnResourceHoard(const std::string& hoardName, int32_t column,
                                                             int32_t row, const std::string& resourceTypeName,
                                                             int32_t specialFlag, const std::string& givenName,
                                                             int32_t firstFlag, int32_t secondFlag)
    : COrvaneEventData(EVENT_NAME)
    , m_Column(column)
    , m_Row(row)
    , m_ResourceTypeName(resourceTypeName)
    , m_HoardName(hoardName)
    , m_GivenName(givenName)
    , m_SpecialFlag(specialFlag)
    , m_FirstFlag(firstFlag)
    , m_SecondFlag(secondFlag)
{
}

int CEventData_SpawnResourceHoard::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // Finish is not reached when the archive is broken, so the outputs are emptied up front and
    // the caller does not see stale values beside the 0.
    if (outBuffer != nullptr && outLength != nullptr) {
        *outBuffer = nullptr;
        *outLength = 0;
    }
    if (IsArchiveBroken(m_Hoard)) {
        EchoDebugMessage("ERROR: CEventData_SpawnResourceHoard: the \"%s\" archive is broken, not sent",
                         m_Hoard.GetName());
        return 0;
    }
    // Taken once so that the flag written and the layout chosen below agree.
    const bool present = m_Hoard.IsPresent();
    CEventRecordWriter writer;
    writer.WriteInt32(present ? 1 : 0);
    writer.WriteInt32(m_SpecialFlag);
    writer.WriteString(m_GivenName);
    writer.WriteInt32(m_FirstFlag);
    writer.WriteInt32(m_SecondFlag);
    // The body is written without a presence marker of its own because the leading flag already
    // says it is there. The reader must therefore pair this with ReadBody.
    if (present) {
        m_Hoard.WriteBody(writer);
    } else {
        writer.WriteInt32(m_Column);
        writer.WriteInt32(m_Row);
        writer.WriteString(m_ResourceTypeName);
        writer.WriteString(m_HoardName);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpawnResourceHoard::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t present = reader.ReadInt32();
    const int32_t specialFlag = reader.ReadInt32();
    std::string givenName;
    reader.ReadString(givenName);
    const int32_t firstFlag = reader.ReadInt32();
    const int32_t secondFlag = reader.ReadInt32();
    // The flag decides how the remaining bytes are laid out, so it is checked before any of them
    // are read. A value such as 2 is refused rather than treated as either layout.
    if (reader.GetError() != 0 || (present != 0 && present != 1)) {
        return 0;
    }
    CEmbeddedArchive hoard(m_Hoard.GetName());
    // These defaults stay when the hoard comes as an archive. The record then answers -1, -1 and
    // empty names, and the position has to come from the hoard itself.
    int32_t column = -1;
    int32_t row = -1;
    std::string resourceTypeName;
    std::string hoardName;
    if (present == 1) {
        if (hoard.ReadBody(reader) == 0) {
            return 0;
        }
    } else {
        column = reader.ReadInt32();
        row = reader.ReadInt32();
        reader.ReadString(resourceTypeName);
        reader.ReadString(hoardName);
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_SpecialFlag = specialFlag;
    m_GivenName = std::move(givenName);
    m_FirstFlag = firstFlag;
    m_SecondFlag = secondFlag;
    m_Column = column;
    m_Row = row;
    m_ResourceTypeName = std::move(resourceTypeName);
    m_HoardName = std::move(hoardName);
    // Assigned in both layouts: after a plain read this puts an empty block in place, so an
    // archive from an earlier use of the record does not linger.
    m_Hoard = std::move(hoard);
    return 1;
}

// ---- Event_SpawnGoodieHut ----

CEventData_SpawnGoodieHut::CEventData_SpawnGoodieHut()
    : COrvaneEventData(EVENT_NAME)
{
}

// The name comes before the type name here, but the wire has the type name first. Both are
// strings, so a mix-up compiles.
CEventData_SpawnGoodieHut::CEventData_SpawnGoodieHut(const std::string& hutName, int32_t column, int32_t row,
                                                     const std::string& hutTypeName, int32_t creationValue,
                                                     int32_t level, int32_t ownerValue)
    : COrvaneEventData(EVENT_NAME)
    , m_Column(column)
    , m_Row(row)
    , m_HutTypeName(hutTypeName)
    , m_HutName(hutName)
    , m_CreationValue(creationValue)
    , m_Level(level)
    , m_OwnerValue(ownerValue)
{
}

// Unlike the hoard record, no fields sit between the flag and the branch: with an archive, the
// creation value, level and owner value are not sent separately.
int CEventData_SpawnGoodieHut::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    if (outBuffer != nullptr && outLength != nullptr) {
        *outBuffer = nullptr;
        *outLength = 0;
    }
    // Tested before the presence flag is written, because a broken archive also answers not
    // present and would otherwise go out in the plain layout, as if no hut had been saved.
    if (IsArchiveBroken(m_Hut)) {
        EchoDebugMessage("ERROR: CEventData_SpawnGoodieHut: the \"%s\" archive is broken, not sent", m_Hut.GetName());
        return 0;
    }
    const bool present = m_Hut.IsPresent();
    CEventRecordWriter writer;
    writer.WriteInt32(present ? 1 : 0);
    if (present) {
        m_Hut.WriteBody(writer);
    } else {
        writer.WriteInt32(m_Column);
        writer.WriteInt32(m_Row);
        writer.WriteString(m_HutTypeName);
        writer.WriteString(m_HutName);
        writer.WriteInt32(m_CreationValue);
        writer.WriteInt32(m_Level);
        writer.WriteInt32(m_OwnerValue);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpawnGoodieHut::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t present = reader.ReadInt32();
    if (reader.GetError() != 0 || (present != 0 && present != 1)) {
        return 0;
    }
    CEmbeddedArchive hut(m_Hut.GetName());
    // The same defaults as a blank record, so a read that brings an archive resets old creation
    // values instead of mixing them with the new hut.
    int32_t column = -1;
    int32_t row = -1;
    std::string hutTypeName;
    std::string hutName;
    int32_t creationValue = DEFAULT_CREATION_VALUE;
    int32_t level = 0;
    int32_t ownerValue = -1;
    if (present == 1) {
        if (hut.ReadBody(reader) == 0) {
            return 0;
        }
    } else {
        column = reader.ReadInt32();
        row = reader.ReadInt32();
        reader.ReadString(hutTypeName);
        reader.ReadString(hutName);
        creationValue = reader.ReadInt32();
        level = reader.ReadInt32();
        ownerValue = reader.ReadInt32();
    }
    // One check covers the plain fields too, which are read above without individual tests.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Column = column;
    m_Row = row;
    m_HutTypeName = std::move(hutTypeName);
    m_HutName = std::move(hutName);
    m_CreationValue = creationValue;
    m_Level = level;
    m_OwnerValue = ownerValue;
    m_Hut = std::move(hut);
    return 1;
}

// ---- Event_Goodie_Hut_Intersect ----

CEventData_GoodieHutIntersect::CEventData_GoodieHutIntersect(int32_t hutId, int32_t unitId)
    : COrvaneEventData(EVENT_NAME)
    , m_HutId(hutId)
    , m_UnitId(unitId)
{
}

// Copies the struct, so the caller's object need not outlive the call. The unit info block is
// separate and is filled through CreateEncounterUnitInfoBlock.
void CEventData_GoodieHutIntersect::SetEncounter(const SGoodieHutEncounter& encounter)
{
    m_Encounter = encounter;
    m_HasEncounter = true;
}

int CEventData_GoodieHutIntersect::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_HutId);
    writer.WriteInt32(m_UnitId);
    writer.WriteInt32(m_HasEncounter ? 1 : 0);
    // The unit info block is written only inside this branch, so filling it without calling
    // SetEncounter sends nothing of it. Without an encounter the record is just three int32
    // values: for hut 12 and unit 40 that is 12, 40, 0.
    if (m_HasEncounter) {
        writer.WriteInt32(m_Encounter.kind);
        writer.WriteInt32(m_Encounter.hutId);
        writer.WriteInt32(m_Encounter.index);
        writer.WriteInt32(m_Encounter.value);
        writer.WriteInt32(m_Encounter.unitId);
        m_EncounterUnitInfo.Write(writer);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_GoodieHutIntersect::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t hutId = reader.ReadInt32();
    const int32_t unitId = reader.ReadInt32();
    const int32_t present = reader.ReadInt32();
    if (reader.GetError() != 0 || (present != 0 && present != 1)) {
        return 0;
    }
    // Starts with every field at -1. Since owner is not read below, a received encounter has owner
    // -1 whatever the sender had set.
    SGoodieHutEncounter encounter;
    CEmbeddedArchive unitInfo(m_EncounterUnitInfo.GetName());
    if (present == 1) {
        encounter.kind = reader.ReadInt32();
        encounter.hutId = reader.ReadInt32();
        encounter.index = reader.ReadInt32();
        encounter.value = reader.ReadInt32();
        encounter.unitId = reader.ReadInt32();
        // Returns at once on a bad block, before the members are touched, so an encounter is not
        // kept without its unit info having been read.
        if (unitInfo.Read(reader) == 0) {
            return 0;
        }
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_HutId = hutId;
    m_UnitId = unitId;
    m_HasEncounter = present == 1;
    // Assigned even when the flag was 0, which resets an earlier encounter to its defaults;
    // GetEncounter then answers null through m_HasEncounter.
    m_Encounter = encounter;
    m_EncounterUnitInfo = std::move(unitInfo);
    return 1;
}
