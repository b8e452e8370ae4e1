#pragma once

#include "engine/Data/DataDefObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFlavorText_TagReplacer;

// One flavour text ("FlavorText", type id 106): the alternative texts of a
// topic ("Talk_Greeting_Generic", "CityLevelUpText" ...) with the conditions
// under which they may be said: the speaking and listening factions, the
// relation between them, how often the topic was heard, the unit it is
// about and the tags the caller must be able to fill. The flavour-text
// manager files the texts by topic and picks one per request.
//
// Threads: filled by one loading thread, read-only afterwards.
class CFlavorText : public CDataDefObject
{
public:
    static constexpr const char* TAG = "FlavorText";
    static constexpr int32_t TYPE_ID = 106;
    static constexpr int32_t RULE_COUNT = 35;
    // The definition streams from which a record holds its required tags,
    // and from which it holds RelationsMin, the combat-rank bounds and
    // UnitHistory.
    static constexpr int32_t REQUIRED_TAGS_VERSION = 104;
    static constexpr int32_t CONDITIONS_VERSION = 231;

    CFlavorText();

    // After the base: the two generic flags, RevisitedTopicBarrier,
    // RelationsMax, the texts, Faction, ListeningFaction, Topic, the rule
    // flags (a count, then that many; at most 35 kept), the extra fields in
    // name order, the required tags (streams of 104 on) and the further
    // conditions (streams of 231 on, written only into such streams). Load
    // replaces the text only when the whole record was read; 0 otherwise.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Every tag is taken (any letter case for the named ones; the others are
    // kept as extra fields under the tag as written). Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    // The text at index; for -1 or an index past the end one by CrtRand();
    // empty when the flavour text has none.
    std::string GetText(int32_t index) const;
    // The extra field of that name (exact letter case); without one, out
    // becomes Topic and name joined by "_" and the result is false.
    bool GetField(const char* name, std::string& out) const;
    // 0 for n outside 0..34.
    int32_t GetRule(int32_t n) const;

    // The conditions; values are compared unsigned, -1 meaning "no bound".
    bool PassesRevisitBarrier(int32_t visits) const;
    // A single bound asks for equality, both bounds for the range.
    bool IsRelationInRange(int32_t level) const;
    bool HasRelationCondition() const { return m_RelationsMin != -1 || m_RelationsMax != -1; }
    bool IsCombatRankInRange(int32_t rating) const;
    // Null option or no UnitHistory: true; else the names in any letter case.
    bool MatchesUnitHistory(const char* optionName) const;
    bool HasRequiredTags(const CFlavorText_TagReplacer* replacer) const;

    const std::string& GetFaction() const { return m_Faction; }
    bool IsSpeakerGeneric() const { return m_SpeakerGeneric != 0; }
    const std::string& GetListeningFaction() const { return m_ListeningFaction; }
    bool IsListenerGeneric() const { return m_ListenerGeneric != 0; }
    const std::string& GetTopic() const { return m_Topic; }
    const std::vector<std::string>& GetTexts() const { return m_Texts; }
    const std::vector<std::string>& GetRequiredTags() const { return m_Required; }
    size_t GetRequiredTagCount() const { return m_Required.size(); }
    int32_t GetRelationsMin() const { return m_RelationsMin; }
    int32_t GetRelationsMax() const { return m_RelationsMax; }
    int32_t GetUnitCombatRankMin() const { return m_UnitCombatRankMin; }
    int32_t GetUnitCombatRankMax() const { return m_UnitCombatRankMax; }
    const std::string& GetUnitHistory() const { return m_UnitHistory; }

private:
    std::string m_Faction;
    int32_t m_SpeakerGeneric = 1;
    std::string m_ListeningFaction;
    int32_t m_ListenerGeneric = 1;
    std::string m_Topic;
    std::vector<std::string> m_Texts;
    std::map<std::string, std::string> m_Fields;   // extra fields by name
    std::array<int32_t, RULE_COUNT> m_Rules{};
    int32_t m_RevisitedTopicBarrier = -1;
    int32_t m_RelationsMax = -1;
    int32_t m_RelationsMin = -1;
    int32_t m_UnitCombatRankMax = -1;
    int32_t m_UnitCombatRankMin = -1;
    std::string m_UnitHistory;
    std::vector<std::string> m_Required;
};
