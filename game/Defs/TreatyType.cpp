/*
 * Holds the definition of a treaty: its texts, relation limits, prerequisites, AI hints and the
 * formula that gives its worth. While definition data loads, SetField and AddChild fill the object
 * and formulas collect in a waiting list; OnEndLoadData then links them and picks the treaty's
 * own, so values can be computed after that call. Save and Load carry the finished object through
 * an archive in one fixed field order, with version gates for older streams. To get a value,
 * BindPlayers must come before ComputeValue, and FormatTreatyValueText runs that pair on a
 * temporary copy so the shared definition stays as it was.
 */
#include "game/Defs/TreatyType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/CalculatorChildren.h"
#include "engine/Data/ValueCalculator.h"
#include "game/AI/AIData.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Player/Player.h"
#include "game/Player/RelationLevels.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace
{
struct SKindName
{
    const char* name;
    int32_t kind;
};

// KindFromName searches this table ignoring case but otherwise needs the exact text; note that the
// non-aggression entry has a hyphen and a space and no "Treaty" suffix.
const SKindName KIND_NAMES[] = {
    {"TradeTreaty", CTreatyType::KIND_TRADE},
    {"TechTreaty", CTreatyType::KIND_TECH},
    {"AllianceTreaty", CTreatyType::KIND_ALLIANCE},
    {"PeaceTreaty", CTreatyType::KIND_PEACE},
    {"Non-Aggression Pact", CTreatyType::KIND_NON_AGGRESSION},
    {"TradeRouteTreaty", CTreatyType::KIND_TRADE_ROUTE},
    {"OfferSurrenderTreaty", CTreatyType::KIND_OFFER_SURRENDER},
    {"DemandSurrenderTreaty", CTreatyType::KIND_DEMAND_SURRENDER},
    {"GiveTributeTreaty", CTreatyType::KIND_GIVE_TRIBUTE},
    {"ReceiveTributeTreaty", CTreatyType::KIND_RECEIVE_TRIBUTE},
};

// Saved streams before these versions lack the field.
constexpr int32_t VERSION_KIND = 97;
constexpr int32_t VERSION_AI_DATA = 99;
constexpr int32_t VERSION_OFFER_TOPIC = 104;
// Gates two fields that lie apart in the stream: the matching treaty's name and the additional
// trading flag.
constexpr int32_t VERSION_MATCHING = 158;
// A treaty type holds a handful of prerequisites.
constexpr uint32_t MAX_PREREQS = 64;

// True when the stream is new enough to hold the field. A version 100 stream, for example, has the
// kind (97) and the AI hints (99), but not the offer topic (104) or the fields of version 158.
bool IsGated(const CSaveArchive* archive, int32_t version)
{
    return archive->GetVersion() >= version;
}

// A level name sets the level; anything else leaves it.
void SetLevelField(int32_t& field, const char* value)
{
    // The lookup writes into a copy, so a name it does not know cannot disturb the field.
    int32_t level = field;
    if (FindRelationLevelByName(value, level) != 0) {
        field = level;
    }
}
} // namespace

CTreatyType::CTreatyType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

// The formula is duplicated, because BindPlayers and Calculate work on it and a copy must not
// change the original's. Prerequisites are shared by reference. Formulas still waiting for
// OnEndLoadData are not carried over, so copy a type after its loading has ended.
CTreatyType::CTreatyType(const CTreatyType& other)
    : CDataDefObject(other)
    , m_DisplayName(other.m_DisplayName)
    , m_Description(other.m_Description)
    , m_TreatyValueDescription(other.m_TreatyValueDescription)
    , m_Units(other.m_Units)
    , m_OneUnit(other.m_OneUnit)
    , m_Image(other.m_Image)
    , m_AIOfferTopic(other.m_AIOfferTopic)
    , m_MatchingTreatyType(other.m_MatchingTreatyType)
    , m_Duration(other.m_Duration)
    , m_Kind(other.m_Kind)
    , m_MinimumRelations(other.m_MinimumRelations)
    , m_MaximumRelations(other.m_MaximumRelations)
    , m_RequiredRelations(other.m_RequiredRelations)
    , m_SetRelations(other.m_SetRelations)
    , m_LastValue(other.m_LastValue)
    , m_BasePerceivedValue(other.m_BasePerceivedValue)
    , m_AllowsAdditionalTrading(other.m_AllowsAdditionalTrading)
{
    if (other.m_ValueCalculator != nullptr) {
        // When memory runs out the copy stays usable without a formula, and its ComputeValue then
        // returns 0.
        m_ValueCalculator = new (std::nothrow) CValueCalculator(*other.m_ValueCalculator);
        if (m_ValueCalculator != nullptr) {
            m_ValueCalculator->AddRef();
        } else {
            EchoDebugMessage("WARNING: CTreatyType: the formula of %s could not be copied", GetInternalName());
        }
    }
    // Each shared prerequisite gains a reference for this list, matching the one that
    // ReleaseChildren gives up.
    for (CPrereqType* prereq : other.m_Prereqs) {
        prereq->AddRef();
        m_Prereqs.push_back(prereq);
    }
    m_AIData.CopyFrom(other.m_AIData);
}

CTreatyType::~CTreatyType()
{
    ReleaseChildren();
}

// Serves the destructor, ClearData and both ends of Load. The formula pointer is nulled and the
// waiting list emptied, so calling it again does not drop them twice.
void CTreatyType::ReleaseChildren()
{
    if (m_ValueCalculator != nullptr) {
        DropOwnedCalculator(m_ValueCalculator);
        m_ValueCalculator = nullptr;
    }
    // The member list is emptied before anything is dropped, so it never holds a pointer to a
    // calculator that is already gone.
    std::vector<CValueCalculator*> pending;
    pending.swap(m_PendingCalculators);
    for (CValueCalculator* calculator : pending) {
        DropOwnedCalculator(calculator);
    }
    ReleaseDefChildren(m_Prereqs);
    m_AIData.Clear();
}

void CTreatyType::ClearData()
{
    ReleaseChildren();
    m_DisplayName.clear();
    m_Description.clear();
    m_TreatyValueDescription.clear();
    m_Units.clear();
    m_OneUnit.clear();
    m_Image.clear();
    m_AIOfferTopic.clear();
    m_MatchingTreatyType.clear();
    m_Duration = -1;
    m_Kind = KIND_NONE;
    // For the minimum, maximum and required level, -1 means no restriction; IsRelationLevelAllowed
    // tests for exactly that value.
    m_MinimumRelations = m_MaximumRelations = m_RequiredRelations = m_SetRelations = -1;
    m_LastValue = 0.0;
    m_BasePerceivedValue = 10000.0f;
    m_AllowsAdditionalTrading = 1;
}

int32_t CTreatyType::KindFromName(const char* name)
{
    if (name == nullptr) {
        return KIND_NONE;
    }
    for (const SKindName& entry : KIND_NAMES) {
        if (strcasecmp(entry.name, name) == 0) {
            return entry.kind;
        }
    }
    return KIND_NONE;
}

// Returns 1 when the tag is known and 0 otherwise. An empty value is refused before the tag is
// looked at, so a field cannot be cleared this way. Tags are case-sensitive. A relation tag counts
// as taken even when its level name is unknown and the field keeps its level.
int CTreatyType::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr || name[0] == '\0' || value[0] == '\0') {
        return 0;
    }
    struct STextField
    {
        const char* tag;
        // A pointer to member rather than an address, so one static table serves every treaty
        // object.
        std::string CTreatyType::*field;
    };
    static const STextField TEXT_FIELDS[] = {
        {"DisplayName", &CTreatyType::m_DisplayName},
        {"Description", &CTreatyType::m_Description},
        {"Image", &CTreatyType::m_Image},
        {"Units", &CTreatyType::m_Units},
        {"OneUnit", &CTreatyType::m_OneUnit},
        {"TreatyValueDescription", &CTreatyType::m_TreatyValueDescription},
        {"MatchingTreatyType", &CTreatyType::m_MatchingTreatyType},
        {"AIOfferTopic", &CTreatyType::m_AIOfferTopic},
    };
    for (const STextField& entry : TEXT_FIELDS) {
        if (std::strcmp(entry.tag, name) == 0) {
            this->*entry.field = value;
            return 1;
        }
    }
    if (std::strcmp(name, "Duration") == 0) {
        // Text that does not start with a number yields 0 here, which differs from the unset
        // duration of -1.
        m_Duration = int32_t(std::atol(value));
    } else if (std::strcmp(name, "MinimumRelations") == 0) {
        SetLevelField(m_MinimumRelations, value);
    } else if (std::strcmp(name, "MaximumRelations") == 0) {
        SetLevelField(m_MaximumRelations, value);
    } else if (std::strcmp(name, "RequiredRelations") == 0) {
        SetLevelField(m_RequiredRelations, value);
    } else if (std::strcmp(name, "SetRelations") == 0) {
        SetLevelField(m_SetRelations, value);
    } else if (std::strcmp(name, "BasePerceivedValue") == 0) {
        m_BasePerceivedValue = float(std::atof(value));
    } else if (std::strcmp(name, "AllowsAdditionalTrading") == 0) {
        m_AllowsAdditionalTrading = int32_t(std::atol(value));
    } else {
        return 0;
    }
    return 1;
}

// Only makes the child; it joins the treaty when it is passed to AddChild. An unknown tag gives
// null.
CDataDefObject* CTreatyType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (std::strcmp(tag, CValueCalculator::TAG) == 0) {
        return CreateCalculatorChild(tag, name);
    }
    if (std::strcmp(tag, CPrereqType::TAG) == 0) {
        return CreateUnlistedDataDef(CPrereqType::TAG, name);
    }
    if (std::strcmp(tag, CAIData::TAG) == 0) {
        return m_AIData.CreateChild(tag, name);
    }
    return nullptr;
}

int CTreatyType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CValueCalculator::TYPE_ID:
        // The treaty's own formula cannot be told from an operand until the whole set is known, so
        // each one waits here for OnEndLoadData.
        return AdoptCalculatorChild(m_PendingCalculators, child);
    case CPrereqType::TYPE_ID:
        if (auto* prereq = dynamic_cast<CPrereqType*>(child)) {
            // This reference belongs to the list and is separate from the one the caller holds.
            prereq->AddRef();
            prereq->SetKeepAlive(1);
            m_Prereqs.push_back(prereq);
            return 1;
        }
        return 0;
    case CAIData::TYPE_ID:
        return m_AIData.AddChild(child);
    default:
        return 0;
    }
}

// A formula or prerequisite matched here comes back with an added reference, which the caller must
// release. Formulas are looked up in the waiting list until the treaty has its own; after that the
// search starts at its own formula and goes on into that formula's children.
CDataDefObject* CTreatyType::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || name == nullptr) {
        return nullptr;
    }
    if (std::strcmp(tag, CValueCalculator::TAG) == 0) {
        if (m_ValueCalculator != nullptr) {
            if (std::strcmp(m_ValueCalculator->GetInternalName(), name) == 0) {
                m_ValueCalculator->AddRef();
                return m_ValueCalculator;
            }
            return m_ValueCalculator->FindChild(tag, name);
        }
        return FindCalculatorChild(m_PendingCalculators, name);
    }
    if (std::strcmp(tag, CPrereqType::TAG) == 0) {
        const int32_t key = HashDefName(name);
        for (CPrereqType* prereq : m_Prereqs) {
            if (prereq->GetNameHash() == key) {
                prereq->AddRef();
                return prereq;
            }
        }
    }
    return nullptr;
}

int CTreatyType::OnEndLoadData()
{
    SetKindFromName();
    m_AIData.OnEndLoadData();
    // From the last formula to the first: one that an earlier formula names
    // becomes that formula's operand; the last one no one names is the
    // treaty's own.
    std::vector<CValueCalculator*> pending;
    pending.swap(m_PendingCalculators);
    // Take A, B, C where A names B and B names C. C is offered to A and then B, and B takes it; B
    // goes to A; A has nothing before it and becomes the treaty's own. Going backwards, B already
    // has its operand when A receives it.
    for (size_t index = pending.size(); index-- > 0;) {
        CValueCalculator* candidate = pending[index];
        bool adopted = false;
        for (size_t earlier = 0; earlier < index && !adopted; ++earlier) {
            adopted = pending[earlier]->AttachReferencedCalculator(candidate) != 0;
        }
        // Covers an operand listed before its user. With A, C where C names A, C is claimed by no
        // one and becomes the treaty's own, and A is then offered to it here.
        if (!adopted && m_ValueCalculator != nullptr) {
            adopted = m_ValueCalculator->AttachReferencedCalculator(candidate) != 0;
        }
        if (!adopted && m_ValueCalculator == nullptr) {
            // The treaty takes its own reference before the waiting list's is dropped below. A
            // formula that is neither adopted nor chosen gets no new holder and just loses the
            // list's hold.
            candidate->AddRef();
            m_ValueCalculator = candidate;
        }
        DropOwnedCalculator(candidate);
    }
    return 1;
}

// Treaty types cannot be written as XML: both arguments are ignored and the call reports failure.
HRESULT CTreatyType::WriteXML(const char* path, int flag)
{
    (void)path;
    (void)flag;
    return E_FAIL;
}

// Writes every field without version gates, in the order in which Load reads them. A field added
// or moved here needs the same change in Load, with a gate there if older streams lack it.
int CTreatyType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_TreatyValueDescription, &m_Units, &m_OneUnit,
                                    &m_Image, &m_AIOfferTopic, &m_MatchingTreatyType}) {
        archive->WriteString(*text);
    }
    for (int32_t value : {m_Duration, m_MinimumRelations, m_MaximumRelations, m_RequiredRelations, m_SetRelations,
                          m_Kind}) {
        archive->WriteInt32(value);
    }
    archive->WriteDouble(m_LastValue);
    archive->WriteFloat(m_BasePerceivedValue);
    archive->WriteInt32(m_AllowsAdditionalTrading);
    // A flag of 1 or 0 tells Load whether a formula record follows.
    archive->WriteInt32(m_ValueCalculator != nullptr ? 1 : 0);
    if (m_ValueCalculator != nullptr && m_ValueCalculator->Save(archive) == 0) {
        return 0;
    }
    if (WriteDefChildren(archive, m_Prereqs) == 0 || m_AIData.Save(archive) == 0) {
        return 0;
    }
    // The results of the plain writes are not checked one by one, so the archive's error state
    // decides at the end.
    return archive->HasError() ? 0 : 1;
}

// Fields missing from an older stream keep the value the object had before the call. Any error
// makes the whole load fail with 0.
int CTreatyType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Loading over a filled object replaces its formula, prerequisites and hints instead of adding
    // to them.
    ReleaseChildren();
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    archive->ReadString(m_TreatyValueDescription);
    archive->ReadString(m_Units);
    archive->ReadString(m_OneUnit);
    archive->ReadString(m_Image);
    // Reading a field that the stream lacks would consume the bytes of the next one and shift
    // everything after it.
    if (IsGated(archive, VERSION_OFFER_TOPIC)) {
        archive->ReadString(m_AIOfferTopic);
    }
    if (IsGated(archive, VERSION_MATCHING)) {
        archive->ReadString(m_MatchingTreatyType);
    }
    m_Duration = archive->ReadInt32();
    m_MinimumRelations = archive->ReadInt32();
    m_MaximumRelations = archive->ReadInt32();
    m_RequiredRelations = archive->ReadInt32();
    m_SetRelations = archive->ReadInt32();
    if (IsGated(archive, VERSION_KIND)) {
        m_Kind = archive->ReadInt32();
    }
    m_LastValue = archive->ReadDouble();
    m_BasePerceivedValue = archive->ReadFloat();
    if (IsGated(archive, VERSION_MATCHING)) {
        m_AllowsAdditionalTrading = archive->ReadInt32();
    }
    // The flag has to be read in any case to keep the position; the error test keeps a failed read
    // from being taken for a formula.
    if (archive->ReadInt32() != 0 && !archive->HasError()) {
        m_ValueCalculator = new (std::nothrow) CValueCalculator();
        if (m_ValueCalculator == nullptr) {
            // Without an object to read into, the formula's bytes cannot be passed over, so the
            // rest of the record is out of reach and the load must fail.
            archive->SetError("CTreatyType::Load: the formula could not be made");
        } else {
            m_ValueCalculator->AddRef();
            // An error is set only if the formula set none itself, which keeps the first and more
            // precise message.
            if (m_ValueCalculator->Load(archive) == 0 && !archive->HasError()) {
                archive->SetError("CTreatyType::Load: the formula could not be read");
            }
        }
    }
    if (!archive->HasError()) {
        const uint32_t before = uint32_t(m_Prereqs.size());
        AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs, [] {
            return dynamic_cast<CPrereqType*>(CreateUnlistedDataDef(CPrereqType::TAG, nullptr));
        });
        // Counts what this read added: 64 prerequisites pass and 65 fail the load.
        if (m_Prereqs.size() - before > MAX_PREREQS) {
            archive->SetError("CTreatyType::Load: more prerequisites than a treaty holds");
        }
    }
    if (!archive->HasError() && IsGated(archive, VERSION_AI_DATA) && m_AIData.Load(archive) == 0 &&
        !archive->HasError()) {
        archive->SetError("CTreatyType::Load: the AI hints could not be read");
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CTreatyType::Load: the record of treaty type '%s' is unreadable", GetInternalName());
        // Only the children are dropped. Texts and numbers read before the error stay in the
        // object, so the caller must not use it after a 0.
        ReleaseChildren();
        return 0;
    }
    return 1;
}

// A required level overrides the range: with 3 required, only 3 passes, whatever the minimum and
// maximum say. Otherwise both bounds are inclusive, so 2 to 4 admits 2, 3 and 4. The comparison is
// unsigned, which makes a negative level a very large one that exceeds any ordinary maximum.
bool CTreatyType::IsRelationLevelAllowed(int32_t level) const
{
    const uint32_t value = uint32_t(level);
    if (m_RequiredRelations != -1) {
        return value == uint32_t(m_RequiredRelations);
    }
    if (m_MinimumRelations != -1 && value < uint32_t(m_MinimumRelations)) {
        return false;
    }
    return m_MaximumRelations == -1 || value <= uint32_t(m_MaximumRelations);
}

// One satisfied technology prerequisite is enough; they need not all hold. Other kinds are passed
// over, so a list with entries passes only through a technology one. An empty list passes for any
// player, but a null player never does.
bool CTreatyType::ArePrerequisitesMet(const CPlayer* player) const
{
    if (player == nullptr) {
        return false;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->GetKind() == CPrereqType::KIND_TECH && prereq->IsSatisfied(player, 0) != 0) {
            return true;
        }
    }
    return m_Prereqs.empty();
}

// A treaty that names no counterpart is its own match. The caller receives a reference to release
// on either path, hence the AddRef on this object.
CTreatyType* CTreatyType::GetMatchingTreatyType()
{
    if (!m_MatchingTreatyType.empty()) {
        return FindTreatyTypeByName(m_MatchingTreatyType.c_str());
    }
    AddRef();
    return this;
}

// Attach takes over the reference handed out above, so it is released on return. A name that finds
// no type gives -1.
int32_t CTreatyType::GetMatchingTreatyKind()
{
    SmartPtr<CTreatyType> matching;
    matching.Attach(GetMatchingTreatyType());
    return matching ? matching->GetKind() : -1;
}

bool CTreatyType::IsAvailableBetween(const CPlayer* player, const CPlayer* other) const
{
    return player != nullptr && other != nullptr && player->IsTreatyAvailableWith(this, other);
}

// Sets the owners that the formula knows as Player_1 and Player_2. A null argument leaves that
// slot's earlier owner in place, so bind both before computing for a new pair.
void CTreatyType::BindPlayers(IPropertyBucket* first, IPropertyBucket* second)
{
    if (m_ValueCalculator == nullptr) {
        return;
    }
    if (first != nullptr) {
        m_ValueCalculator->SetValueOwner(first, "Player_1");
    }
    if (second != nullptr) {
        m_ValueCalculator->SetValueOwner(second, "Player_2");
    }
}

// Without a formula it returns 0, clears the name and leaves the caller's value untouched. The
// result is also kept in m_LastValue, which Save writes, so computing changes the object.
int CTreatyType::ComputeValue(std::string& valueName, double& value)
{
    m_LastValue = 0.0;
    if (m_ValueCalculator == nullptr) {
        valueName.clear();
        return 0;
    }
    valueName = m_ValueCalculator->GetInternalName();
    m_LastValue = m_ValueCalculator->Calculate();
    value = m_LastValue;
    return 1;
}

const char* CTreatyType::GetAIOfferTopic() const
{
    return m_AIOfferTopic.empty() ? "Talk_RequestGenericTreaty" : m_AIOfferTopic.c_str();
}

float CTreatyType::GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const
{
    return m_AIData.GetHintValue(personality, atWar, earlyBuildUp);
}

// The hint for a personality with both the war and the early build-up condition off.
float CTreatyType::GetAIPersonalityValue(const char* personality) const
{
    return m_AIData.GetHintValue(personality, false, false);
}

// Gives a number and its unit, such as the singular for 1 and the plural for 2. It returns false
// with an empty text when an argument is null, the copy cannot be made or the treaty has no
// formula.
bool FormatTreatyValueText(std::string& out, const CTreatyType* type, CPlayer* first, CPlayer* second)
{
    out.clear();
    if (type == nullptr || first == nullptr || second == nullptr) {
        return false;
    }
    auto* made = new (std::nothrow) CTreatyType(*type);
    if (made == nullptr) {
        return false;
    }
    // The copy is no list's: the holder below frees it.
    made->SetKeepAlive(0);
    SmartPtr<CTreatyType> copy(made);
    copy->BindPlayers(first, second);
    std::string valueName;
    double value = 0.0;
    if (copy->ComputeValue(valueName, value) == 0) {
        return false;
    }
    std::string number;
    FormatRoundedNumber(value, 2, number);
    // The singular needs a value of exactly 1 and a singular text that is set. The test uses the
    // unrounded value, so 0.999 takes the plural however it is printed.
    const std::string& unit = value == 1.0 && !copy->GetOneUnitText().empty() ? copy->GetOneUnitText()
                                                                             : copy->GetUnitsText();
    out = number + " " + unit;
    return !out.empty();
}
