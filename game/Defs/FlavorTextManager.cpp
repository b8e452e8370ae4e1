/*
 * Stores flavour texts by topic and picks one for a speaker, a listener and an optional unit. New
 * texts enter a staging list and IndexNewTexts moves them to their topics. A request filters a
 * topic's texts, sorts them into faction classes and takes the best score of the first class that
 * has a winner. The live contents can be set aside and restored as a whole, while the visit counts
 * stay outside that exchange. The manager itself sits in a global slot that has its own lock.
 */
#include "game/Defs/FlavorTextManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "platform/os/AsciiText.h"

#include <array>
#include <atomic>
#include <memory>
#include <new>

namespace
{
// Atomic so that GetFlavorTextManager can read it without a lock; the slot lock keeps two threads
// from making or deleting a manager at once.
std::atomic<CFlavorTextManager*> g_FlavorTextManager{nullptr};
std::mutex g_FlavorTextManagerSlotLock;

// A topic name and a count: the least a topic takes in the block.
constexpr size_t FLAVOR_TOPIC_MIN_BYTES = 8;

// Declaration order is priority order: GetFlavorTextFor takes the winner of the first filled
// class, so a score of 0 in class A beats a score of 9 in class D.
enum EFlavorClass
{
    FLAVOR_CLASS_A,   // both factions named and matching
    FLAVOR_CLASS_B,   // speaker matching, any listener
    FLAVOR_CLASS_C,   // any speaker, listener matching
    FLAVOR_CLASS_D,   // anyone to anyone
    FLAVOR_CLASS_COUNT,
    FLAVOR_CLASS_NONE = FLAVOR_CLASS_COUNT,
};

// A text that names another faction on either side ends in FLAVOR_CLASS_NONE, even when its other
// side matches.
EFlavorClass ClassifyFlavorText(const CFlavorText& text, const SFlavorTextRequest& request)
{
    const bool speakerGeneric = text.IsSpeakerGeneric();
    const bool listenerGeneric = text.IsListenerGeneric();
    const bool speakerMatch = !speakerGeneric && platform::EqualsNoCase(text.GetFaction(), request.speakerKey);
    const bool listenerMatch =
        !listenerGeneric && platform::EqualsNoCase(text.GetListeningFaction(), request.listenerKey);
    if (speakerMatch && listenerMatch) {
        return FLAVOR_CLASS_A;
    }
    if (speakerMatch && listenerGeneric) {
        return FLAVOR_CLASS_B;
    }
    if (speakerGeneric && listenerMatch) {
        return FLAVOR_CLASS_C;
    }
    if (speakerGeneric && listenerGeneric) {
        return FLAVOR_CLASS_D;
    }
    return FLAVOR_CLASS_NONE;
}

bool IsFlavorTextEligible(const CFlavorText& text, const SFlavorTextRequest& request, int32_t visits,
                          const CFlavorText_TagReplacer* replacer)
{
    if (!text.PassesRevisitBarrier(visits) || !text.IsRelationInRange(request.relationLevel) ||
        !text.HasRequiredTags(replacer)) {
        return false;
    }
    // Without a unit, rank and history are not tested, so even a text with a rank range stays
    // eligible.
    if (!request.hasUnit) {
        return true;
    }
    if (!text.IsCombatRankInRange(request.unitRating)) {
        return false;
    }
    return request.unitHistory.empty() || text.MatchesUnitHistory(request.unitHistory.c_str());
}

// Ends the manager's hold on a text; a text someone else still holds is
// kept alive for that holder and reported.
void ReleaseFlavorText(CFlavorText* text)
{
    // Read before the release, which may destroy the text. A count of 3 is reported as 2 further
    // holders.
    const int32_t count = text->GetRefCount();
    if (count > 1) {
        EchoDebugMessage("WARNING: CFlavorTextManager::Clear: '%s' is still held %d times besides the manager's; "
                         "leaked",
                         text->GetInternalName(), count - 1);
    }
    ReleaseOwnedDataDef(text);
}

// Factory for AppendDefChildren in LoadAll: the one reference taken here becomes the topic list's.
CFlavorText* NewHeldFlavorText()
{
    CFlavorText* text = new (std::nothrow) CFlavorText();
    if (text != nullptr) {
        text->AddRef();
    }
    return text;
}
} // namespace

CFlavorTextManager::~CFlavorTextManager()
{
    // No lock is taken, so no other thread may still use the manager. The set-aside lists are
    // filled only if a replace was neither committed nor rolled back.
    ReleaseContents(m_Contents);
    ReleaseContents(m_SetAside);
}

CFlavorText* CFlavorTextManager::GetFlavorText(const char* topic, std::string& out, CPlayer* speaker,
                                               CPlayer* listener, CUnit* unit,
                                               const CFlavorText_TagReplacer* replacer)
{
    return GetFlavorTextFor(topic, out, MakeFlavorTextRequest(speaker, listener, unit), replacer);
}

CFlavorText* CFlavorTextManager::GetFlavorTextFor(const char* topicName, std::string& out,
                                                  const SFlavorTextRequest& request,
                                                  const CFlavorText_TagReplacer* replacer)
{
    const std::string topic = topicName != nullptr ? topicName : "";
    CFlavorText* result = nullptr;
    {
        std::lock_guard hold(m_Lock);
        // Lets this request find texts staged since the last filing; the nested lock works because
        // the mutex is recursive.
        if (!m_Contents.staged.empty()) {
            IndexNewTexts();
        }
        // Read before CountVisit below, so the first request for a topic between two factions sees
        // 0 visits.
        const int32_t visits = GetVisitCount(topic.c_str(), request.speakerKey.c_str(), request.listenerKey.c_str());
        // A topic not met before gets an empty list here. The reference stays valid because
        // std::map does not move its values.
        const std::vector<CFlavorText*>& texts = m_Contents.topics[topic];
        if (texts.empty()) {
            EchoDebugMessage("WARNING: Flavor Text Manager cannot find any text for the topic %s.", topic.c_str());
        }
        CFlavorText* lastResort = nullptr;
        std::array<CFlavorText*, FLAVOR_CLASS_COUNT> best{};
        std::array<int32_t, FLAVOR_CLASS_COUNT> bestScore{};
        for (CFlavorText* text : texts) {
            if (text == nullptr) {
                continue;
            }
            // The first text is the fallback even when it fails the tests below, so a topic with
            // at least one text always yields one.
            if (lastResort == nullptr) {
                lastResort = text;
            }
            if (!IsFlavorTextEligible(*text, request, visits, replacer)) {
                continue;
            }
            const EFlavorClass textClass = ClassifyFlavorText(*text, request);
            if (textClass == FLAVOR_CLASS_NONE) {
                continue;
            }
            const int32_t score = ScoreText(*text, request);
            // A later text of an equal score takes the place.
            if (best[textClass] == nullptr || score >= bestScore[textClass]) {
                best[textClass] = text;
                bestScore[textClass] = score;
            }
        }
        result = lastResort;
        for (CFlavorText* winner : best) {
            if (winner != nullptr) {
                result = winner;
                break;
            }
        }
        if (result != nullptr) {
            out = result->GetText(-1);
        }
        CountVisit(topic.c_str(), request.speakerKey.c_str(), request.listenerKey.c_str());
    }
    if (replacer != nullptr) {
        replacer->ReplaceTags(out, out);
    }
    return result;
}

// Example: a Men speaker and a Grumlins listener, rule 0 at 3, rule 2 at 4, a relation condition
// that holds and two required tags give 3 + 4 + 2 + 2 = 11. A speaker of another race gets no rule
// points but keeps the relation and tag points.
int32_t CFlavorTextManager::ScoreText(const CFlavorText& text, const SFlavorTextRequest& request)
{
    if (!request.hasSpeaker) {
        return 0;
    }
    int32_t score = 0;
    const bool listenerMen = request.hasListener && platform::EqualsNoCase(request.listenerRace, "Men");
    const bool listenerGrumlins = request.hasListener && platform::EqualsNoCase(request.listenerRace, "Grumlins");
    if (platform::EqualsNoCase(request.speakerRace, "Men")) {
        score = text.GetRule(0) + (listenerMen ? text.GetRule(1) : 0) + (listenerGrumlins ? text.GetRule(2) : 0);
    } else if (platform::EqualsNoCase(request.speakerRace, "Grumlins")) {
        // In both branches the lower listener index belongs to the speaker's own race: 1 is Men
        // above, 11 is Grumlins here.
        score = text.GetRule(10) + (listenerMen ? text.GetRule(12) : 0) + (listenerGrumlins ? text.GetRule(11) : 0);
    }
    if (text.HasRelationCondition() && text.IsRelationInRange(request.relationLevel)) {
        score += 2;
    }
    return score + int32_t(text.GetRequiredTagCount());
}

CFlavorText* CFlavorTextManager::NewFlavorText(const char* name)
{
    CFlavorText* text = new (std::nothrow) CFlavorText();
    if (text == nullptr) {
        DebugMessage("NewFlavorText FAILED - out of memory");
        return nullptr;
    }
    text->SetInternalName(name, 0);
    // One reference for the staging list and one for the caller. If the caller keeps its own,
    // ReleaseFlavorText later reports the text as held.
    text->AddRef();
    text->AddRef();
    std::lock_guard hold(m_Lock);
    m_Contents.staged.push_back(text);
    return text;
}

void CFlavorTextManager::IndexNewTexts()
{
    std::lock_guard hold(m_Lock);
    std::vector<CFlavorText*> staged;
    // Swapped out, so each staged text is filed once. Appending keeps the staging order within a
    // topic, which decides both the fallback and ties between equal scores.
    staged.swap(m_Contents.staged);
    for (CFlavorText* text : staged) {
        // The staging list's reference becomes the topic's.
        m_Contents.topics[text->GetTopic()].push_back(text);
    }
}

int CFlavorTextManager::SaveAll(CSaveArchive& archive)
{
    std::lock_guard hold(m_Lock);
    // The block holds topics only, so texts still staged would be missing from it.
    IndexNewTexts();
    archive.WriteInt32(int32_t(m_Contents.topics.size()));
    for (const auto& [topic, texts] : m_Contents.topics) {
        archive.WriteString(topic);
        if (WriteDefChildren(&archive, texts) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

// Reads into a local map without the lock and merges under it at the end, so an archive error
// leaves the live texts as they were. Staged texts and topics absent from the block are not
// touched.
int CFlavorTextManager::LoadAll(CSaveArchive& archive)
{
    TopicMap read;
    const uint32_t count = archive.ReadCount(FLAVOR_TOPIC_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        std::string topic;
        archive.ReadString(topic);
        std::vector<CFlavorText*> texts;
        const bool whole = AppendDefChildren(&archive, CFlavorText::TYPE_ID, texts, &NewHeldFlavorText);
        // A topic that comes twice keeps its last list. Texts go into the map even when the list
        // broke off, so that the error path releases them too.
        std::vector<CFlavorText*>& slot = read[topic];
        for (CFlavorText* text : slot) {
            ReleaseOwnedDataDef(text);
        }
        slot.swap(texts);
        if (!whole) {
            break;
        }
    }
    if (archive.HasError()) {
        SContents dropped;
        dropped.topics.swap(read);
        ReleaseContents(dropped);
        EchoDebugMessage("ERROR: CFlavorTextManager::LoadAll: the flavour texts could not be read");
        return 0;
    }
    std::lock_guard hold(m_Lock);
    for (auto& [topic, texts] : read) {
        std::vector<CFlavorText*>& slot = m_Contents.topics[topic];
        for (CFlavorText* text : slot) {
            ReleaseFlavorText(text);
        }
        slot.swap(texts);
    }
    return 1;
}

void CFlavorTextManager::Clear()
{
    std::lock_guard hold(m_Lock);
    ReleaseContents(m_Contents);
}

void CFlavorTextManager::ReleaseContents(SContents& contents)
{
    // Both lists move to a local first, so contents is already empty when the first text is
    // released.
    SContents held;
    std::swap(held.staged, contents.staged);
    std::swap(held.topics, contents.topics);
    for (CFlavorText* text : held.staged) {
        ReleaseFlavorText(text);
    }
    for (auto& entry : held.topics) {
        for (CFlavorText* text : entry.second) {
            if (text != nullptr) {
                ReleaseFlavorText(text);
            }
        }
    }
}

// Example: Farewell, North and South hash the string "Farewell_North_South". With the roles
// exchanged the string differs, so each direction is counted on its own.
uint32_t CFlavorTextManager::HashVisitKey(const char* topic, const char* speakerKey, const char* listenerKey)
{
    const std::string key = std::string(topic) + "_" + speakerKey + "_" + listenerKey;
    return HashName(key.c_str());
}

int32_t CFlavorTextManager::GetVisitCount(const char* topic, const char* speakerKey, const char* listenerKey) const
{
    if (topic == nullptr || speakerKey == nullptr || listenerKey == nullptr) {
        return 0;
    }
    std::lock_guard hold(m_Lock);
    // A plain find, so that asking leaves no entry behind.
    const auto found = m_Visits.find(HashVisitKey(topic, speakerKey, listenerKey));
    return found != m_Visits.end() ? found->second : 0;
}

void CFlavorTextManager::CountVisit(const char* topic, const char* speakerKey, const char* listenerKey)
{
    // GetFlavorTextFor turns a null topic into an empty one, which ends here uncounted.
    if (topic == nullptr || speakerKey == nullptr || listenerKey == nullptr || topic[0] == '\0' ||
        speakerKey[0] == '\0' || listenerKey[0] == '\0') {
        return;
    }
    std::lock_guard hold(m_Lock);
    ++m_Visits[HashVisitKey(topic, speakerKey, listenerKey)];
}

void CFlavorTextManager::BeginReplace()
{
    std::lock_guard hold(m_Lock);
    // Releases what an unfinished earlier replace left behind; after the swaps the live lists are
    // empty and ready for new definitions.
    ReleaseContents(m_SetAside);
    std::swap(m_SetAside.staged, m_Contents.staged);
    std::swap(m_SetAside.topics, m_Contents.topics);
}

void CFlavorTextManager::CommitReplace()
{
    std::lock_guard hold(m_Lock);
    ReleaseContents(m_SetAside);
}

void CFlavorTextManager::RollbackReplace()
{
    std::lock_guard hold(m_Lock);
    // Texts loaded since BeginReplace go before the old lists return. Without a preceding
    // BeginReplace nothing is set aside, and the manager ends up empty.
    ReleaseContents(m_Contents);
    std::swap(m_SetAside.staged, m_Contents.staged);
    std::swap(m_SetAside.topics, m_Contents.topics);
}

size_t CFlavorTextManager::GetCount() const
{
    std::lock_guard hold(m_Lock);
    // Texts set aside by BeginReplace are not counted.
    size_t count = m_Contents.staged.size();
    for (const auto& entry : m_Contents.topics) {
        count += entry.second.size();
    }
    return count;
}

void CFlavorTextManager::CollectTexts(std::vector<CDataDefObject*>& out) const
{
    std::lock_guard hold(m_Lock);
    out.insert(out.end(), m_Contents.staged.begin(), m_Contents.staged.end());
    for (const auto& entry : m_Contents.topics) {
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    }
}

CFlavorTextManager* GetFlavorTextManager()
{
    return g_FlavorTextManager.load();
}

CFlavorTextManager* CreateFlavorTextManager()
{
    std::lock_guard<std::mutex> hold(g_FlavorTextManagerSlotLock);
    // The slot is emptied before the delete runs, so GetFlavorTextManager yields null instead of a
    // manager being destroyed. Pointers fetched earlier end here.
    delete g_FlavorTextManager.exchange(nullptr);
    CFlavorTextManager* manager = new CFlavorTextManager();
    g_FlavorTextManager.store(manager);
    return manager;
}

CFlavorTextManager* ObtainFlavorTextManager()
{
    std::lock_guard<std::mutex> hold(g_FlavorTextManagerSlotLock);
    // Checked under the slot lock, so two first callers get the same manager.
    CFlavorTextManager* manager = g_FlavorTextManager.load();
    if (manager == nullptr) {
        manager = new CFlavorTextManager();
        g_FlavorTextManager.store(manager);
    }
    return manager;
}

void DestroyFlavorTextManager()
{
    std::lock_guard<std::mutex> hold(g_FlavorTextManagerSlotLock);
    delete g_FlavorTextManager.exchange(nullptr);
}
