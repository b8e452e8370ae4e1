/*
 * Holds one flavour text: its alternative wordings, the faction, relation, rank, history and tag
 * conditions on it, and any extra fields. The data fills it one tag at a time through SetField, or
 * an archive record fills it through Load, which reads in exactly the order Save writes. The
 * condition checks are const and independent of each other, so a caller combines the ones it needs
 * before asking for a wording. Across the numeric conditions -1 stands for "not set", and both
 * ClearData and the defaults for older streams rely on that.
 */
#include "game/Defs/FlavorText.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

namespace
{
// Two length words: the least an extra field takes in a record.
constexpr size_t FLAVOR_FIELD_MIN_BYTES = 8;

// A faction text of the data: "Generic" in any letter case means anyone.
void SetFlavorFaction(const char* value, std::string& faction, int32_t& generic)
{
    // Name and flag are written together on both paths, so a later tag fully replaces an earlier
    // one: "Generic" after a named faction leaves no stale name behind.
    if (value != nullptr && platform::EqualsNoCase(value, "Generic")) {
        faction.clear();
        generic = 1;
        return;
    }
    faction = DefText(value);
    generic = 0;
}
} // namespace

CFlavorText::CFlavorText()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

// Everything after the base part goes into locals first and reaches the members only once the
// archive reports no error. The base part is loaded straight into the object, before that check.
int CFlavorText::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    const int32_t speakerGeneric = archive->ReadInt32();
    const int32_t listenerGeneric = archive->ReadInt32();
    const int32_t barrier = archive->ReadInt32();
    const int32_t relationsMax = archive->ReadInt32();
    std::vector<std::string> texts;
    ReadDefStrings(archive, texts);
    std::string faction;
    std::string listeningFaction;
    std::string topic;
    archive->ReadString(faction);
    archive->ReadString(listeningFaction);
    archive->ReadString(topic);
    std::array<int32_t, RULE_COUNT> rules{};
    const uint32_t ruleCount = archive->ReadCount(sizeof(int32_t));
    // Flags beyond RULE_COUNT are still read, because the fields after them start where the last
    // flag ends. With a count of 40 the last five are dropped; with 30, rules 30 to 34 stay 0.
    for (uint32_t i = 0; i < ruleCount; ++i) {
        const int32_t flag = archive->ReadInt32();
        if (i < uint32_t(RULE_COUNT)) {
            rules[i] = flag;
        }
    }
    std::map<std::string, std::string> fields;
    const uint32_t fieldCount = archive->ReadCount(FLAVOR_FIELD_MIN_BYTES);
    for (uint32_t i = 0; i < fieldCount && !archive->HasError(); ++i) {
        std::string name;
        std::string text;
        archive->ReadString(name);
        archive->ReadString(text);
        // A name that occurs twice in the record keeps its last text.
        fields[name] = text;
    }
    std::vector<std::string> required;
    if (version >= REQUIRED_TAGS_VERSION) {
        ReadDefStrings(archive, required);
    }
    // Streams older than CONDITIONS_VERSION keep these values, so their texts load without a lower
    // relation bound, rank bounds or unit history.
    int32_t relationsMin = -1;
    int32_t rankMax = -1;
    int32_t rankMin = -1;
    std::string unitHistory;
    if (version >= CONDITIONS_VERSION) {
        relationsMin = archive->ReadInt32();
        rankMax = archive->ReadInt32();
        rankMin = archive->ReadInt32();
        archive->ReadString(unitHistory);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_SpeakerGeneric = speakerGeneric;
    m_ListenerGeneric = listenerGeneric;
    m_RevisitedTopicBarrier = barrier;
    m_RelationsMax = relationsMax;
    m_Texts.swap(texts);
    m_Faction.swap(faction);
    m_ListeningFaction.swap(listeningFaction);
    m_Topic.swap(topic);
    m_Rules = rules;
    m_Fields.swap(fields);
    m_Required.swap(required);
    m_RelationsMin = relationsMin;
    m_UnitCombatRankMax = rankMax;
    m_UnitCombatRankMin = rankMin;
    m_UnitHistory.swap(unitHistory);
    return 1;
}

int CFlavorText::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteInt32(m_SpeakerGeneric);
    archive->WriteInt32(m_ListenerGeneric);
    archive->WriteInt32(m_RevisitedTopicBarrier);
    archive->WriteInt32(m_RelationsMax);
    archive->WriteStringVector(m_Texts);
    archive->WriteString(m_Faction);
    archive->WriteString(m_ListeningFaction);
    archive->WriteString(m_Topic);
    // The count goes ahead of the flags so that Load can step over a number of rules different
    // from its own.
    archive->WriteInt32(RULE_COUNT);
    for (int32_t flag : m_Rules) {
        archive->WriteInt32(flag);
    }
    archive->WriteInt32(int32_t(m_Fields.size()));
    for (const auto& [name, text] : m_Fields) {
        archive->WriteString(name);
        archive->WriteString(text);
    }
    // The version tests must match those in Load; a field written but not read would shift
    // everything that follows it in the stream.
    const int32_t version = archive->GetVersion();
    if (version >= REQUIRED_TAGS_VERSION) {
        archive->WriteStringVector(m_Required);
    }
    // Only streams that will be read with them carry the further
    // conditions: saved games of an older format keep their layout.
    if (version >= CONDITIONS_VERSION) {
        archive->WriteInt32(m_RelationsMin);
        archive->WriteInt32(m_UnitCombatRankMax);
        archive->WriteInt32(m_UnitCombatRankMin);
        archive->WriteString(m_UnitHistory);
    }
    return archive->HasError() ? 0 : 1;
}

// Text and Required add an entry on each call and Rule switches on one more flag, while the other
// named tags overwrite their value. Extra fields keep their letter case, so two spellings of an
// unknown tag become two fields.
int CFlavorText::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (EqualsNoCase(name, "Topic")) {
        m_Topic = DefText(value);
    } else if (EqualsNoCase(name, "Faction")) {
        SetFlavorFaction(value, m_Faction, m_SpeakerGeneric);
    } else if (EqualsNoCase(name, "ListeningFaction")) {
        SetFlavorFaction(value, m_ListeningFaction, m_ListenerGeneric);
    } else if (EqualsNoCase(name, "Text")) {
        m_Texts.push_back(DefText(value));
    } else if (EqualsNoCase(name, "Rule")) {
        const int32_t rule = ParseDefInt(value);
        // A rule number outside the array is ignored, and the call still returns 1.
        if (rule >= 0 && rule < RULE_COUNT) {
            m_Rules[size_t(rule)] = 1;
        }
    } else if (EqualsNoCase(name, "RevisitedTopicBarrier")) {
        m_RevisitedTopicBarrier = ParseDefInt(value);
    } else if (EqualsNoCase(name, "RelationsMax")) {
        m_RelationsMax = ParseDefInt(value);
    } else if (EqualsNoCase(name, "RelationsMin")) {
        m_RelationsMin = ParseDefInt(value);
    } else if (EqualsNoCase(name, "UnitCombatRankMax")) {
        m_UnitCombatRankMax = ParseDefInt(value);
    } else if (EqualsNoCase(name, "UnitCombatRankMin")) {
        m_UnitCombatRankMin = ParseDefInt(value);
    } else if (EqualsNoCase(name, "UnitHistory")) {
        m_UnitHistory = DefText(value);
    } else if (EqualsNoCase(name, "Required")) {
        m_Required.push_back(DefText(value));
    } else {
        m_Fields[name] = DefText(value);
    }
    return 1;
}

// Restores the values the member initialisers give; the base class's data, such as the internal
// name, is not touched here.
void CFlavorText::ClearData()
{
    m_Faction.clear();
    m_SpeakerGeneric = 1;
    m_ListeningFaction.clear();
    m_ListenerGeneric = 1;
    m_Topic.clear();
    m_Texts.clear();
    m_Fields.clear();
    m_Rules.fill(0);
    m_RevisitedTopicBarrier = -1;
    m_RelationsMax = -1;
    m_RelationsMin = -1;
    m_UnitCombatRankMax = -1;
    m_UnitCombatRankMin = -1;
    m_UnitHistory.clear();
    m_Required.clear();
}

std::string CFlavorText::GetText(int32_t index) const
{
    if (m_Texts.empty()) {
        return std::string();
    }
    if (index < 0 || size_t(index) >= m_Texts.size()) {
        // The generator is advanced only on this path. The remainder keeps the index in range: a
        // draw of 7 with three texts picks index 1.
        index = int32_t(size_t(platform::CrtRand()) % m_Texts.size());
    }
    return m_Texts[size_t(index)];
}

bool CFlavorText::GetField(const char* name, std::string& out) const
{
    const std::string key = DefText(name);
    const auto found = m_Fields.find(key);
    if (found != m_Fields.end()) {
        out = found->second;
        return true;
    }
    // The out string is set even on failure: topic "Talk_Greeting" and name "Title" give
    // "Talk_Greeting_Title".
    out = m_Topic + "_" + key;
    return false;
}

int32_t CFlavorText::GetRule(int32_t n) const
{
    return n >= 0 && n < RULE_COUNT ? m_Rules[size_t(n)] : 0;
}

bool CFlavorText::PassesRevisitBarrier(int32_t visits) const
{
    // A barrier of 3 fails 2 visits and passes 3. A negative visit count turns into a huge
    // unsigned value and passes.
    return m_RevisitedTopicBarrier == -1 || uint32_t(visits) >= uint32_t(m_RevisitedTopicBarrier);
}

bool CFlavorText::IsRelationInRange(int32_t level) const
{
    const uint32_t value = uint32_t(level);
    if (m_RelationsMin == -1 && m_RelationsMax == -1) {
        return true;
    }
    if (m_RelationsMax == -1) {
        return value == uint32_t(m_RelationsMin);
    }
    if (m_RelationsMin == -1) {
        return value == uint32_t(m_RelationsMax);
    }
    // Both ends count: bounds 2 and 5 accept 2 to 5. A minimum above the maximum accepts nothing.
    return uint32_t(m_RelationsMin) <= value && value <= uint32_t(m_RelationsMax);
}

bool CFlavorText::IsCombatRankInRange(int32_t rating) const
{
    const uint32_t value = uint32_t(rating);
    // Unlike the relation check, a lone bound here is open-ended: a minimum of 3 accepts 3 and
    // everything above. The -1 test is needed because -1 as unsigned is the largest value and
    // would reject nearly every rating.
    if (m_UnitCombatRankMin != -1 && value < uint32_t(m_UnitCombatRankMin)) {
        return false;
    }
    return m_UnitCombatRankMax == -1 || value <= uint32_t(m_UnitCombatRankMax);
}

bool CFlavorText::MatchesUnitHistory(const char* optionName) const
{
    if (optionName == nullptr || m_UnitHistory.empty()) {
        return true;
    }
    return platform::EqualsNoCase(m_UnitHistory, optionName);
}

bool CFlavorText::HasRequiredTags(const CFlavorText_TagReplacer* replacer) const
{
    // Without a replacer no tag can be filled, so only a text that requires none passes.
    if (replacer == nullptr) {
        return m_Required.empty();
    }
    for (const std::string& tag : m_Required) {
        if (!replacer->HasTag(tag.c_str())) {
            return false;
        }
    }
    return true;
}
