#pragma once

#include "engine/Core/SpinningRecursiveMutex.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CDataDefObject;
class CFlavorText;
class CFlavorText_TagReplacer;
class CPlayer;
class CSaveArchive;
class CUnit;

// Who asks for a flavour text, as the choice needs it: the faction keys of
// speaker and listener ("GENERIC" for none), their race classifications,
// their relation level and the unit the text is about.
struct SFlavorTextRequest
{
    std::string speakerKey = "GENERIC";
    std::string listenerKey = "GENERIC";
    bool hasSpeaker = false;
    bool hasListener = false;
    std::string speakerRace;
    std::string listenerRace;
    // The speaker's level towards the listener; 0 unless both are given.
    int32_t relationLevel = 0;
    bool hasUnit = false;
    int32_t unitRating = 0;
    // The unit type's sovereign-history option; empty when it has none.
    std::string unitHistory;
};

// Every flavour text of the data, filed by topic, and the one question asked
// of them: a text for this topic, spoken by this player to that one, about
// this unit, with these tags filled. Texts read from XML are staged until
// the end of loading (or the next request) files them; texts read from the
// definition image go straight to their topics. Each request counts a visit
// of its topic between its two factions, kept for the whole run.
//
// Threads: every operation takes m_Lock (recursive): requests come from
// windows, event handlers and computer players. A replacer's HasTag is asked
// under the lock and must not call back into the manager; ReplaceTags runs
// after the lock is left.
class CFlavorTextManager
{
public:
    CFlavorTextManager() = default;
    // Releases every text (Clear).
    ~CFlavorTextManager();
    CFlavorTextManager(const CFlavorTextManager&) = delete;
    CFlavorTextManager& operator=(const CFlavorTextManager&) = delete;

    // The chosen text (borrowed: the manager keeps it) or null when the
    // topic has none; out then keeps the caller's text, which still goes
    // through the replacer.
    CFlavorText* GetFlavorText(const char* topic, std::string& out, CPlayer* speaker, CPlayer* listener,
                               CUnit* unit, const CFlavorText_TagReplacer* replacer);
    CFlavorText* GetFlavorTextFor(const char* topic, std::string& out, const SFlavorTextRequest& request,
                                  const CFlavorText_TagReplacer* replacer);
    // 0 without a speaker; else the race rules, 2 for a relation condition
    // that holds and one per required tag.
    static int32_t ScoreText(const CFlavorText& text, const SFlavorTextRequest& request);

    // A new staged text of that internal name, with one reference for the
    // caller besides the manager's; null (with the "out of memory" line)
    // when it cannot be made.
    CFlavorText* NewFlavorText(const char* name);
    // Files the staged texts under their topics, in staging order.
    void IndexNewTexts();

    // An int32 topic count, then per topic its name, a count and the texts'
    // records.
    int SaveAll(CSaveArchive& archive);
    // Replaces the lists of the topics read. 1 when the whole block was read;
    // 0 after an "ERROR: " line, with nothing of it kept.
    int LoadAll(CSaveArchive& archive);
    // Releases every text, staged and filed; a text still held elsewhere is
    // logged as leaked ("WARNING: "). The visit counts stay.
    void Clear();

    int32_t GetVisitCount(const char* topic, const char* speakerKey, const char* listenerKey) const;
    void CountVisit(const char* topic, const char* speakerKey, const char* listenerKey);

    // The registry's replace transaction over texts and topics.
    void BeginReplace();
    void CommitReplace();
    void RollbackReplace();
    size_t GetCount() const;
    // Staged texts, then the filed ones in topic order; borrowed.
    void CollectTexts(std::vector<CDataDefObject*>& out) const;

private:
    using TopicMap = std::map<std::string, std::vector<CFlavorText*>>;
    struct SContents
    {
        std::vector<CFlavorText*> staged;   // one reference each (the manager's)
        TopicMap topics;                    // one reference each
    };

    static void ReleaseContents(SContents& contents);
    static uint32_t HashVisitKey(const char* topic, const char* speakerKey, const char* listenerKey);

    mutable CSpinningRecursiveMutex m_Lock;
    SContents m_Contents;
    SContents m_SetAside;
    std::unordered_map<uint32_t, int32_t> m_Visits;   // by HashName of "topic_speaker_listener"
};

// The manager of the game; null before CreateFlavorTextManager. Borrowed.
CFlavorTextManager* GetFlavorTextManager();
// Replaces any manager with a new, empty one (game initialisation).
CFlavorTextManager* CreateFlavorTextManager();
// The manager, made when there is none: for the definition list, so that
// programs that only load definitions have one.
CFlavorTextManager* ObtainFlavorTextManager();
void DestroyFlavorTextManager();

// What a request knows of its speaker, listener and unit.
SFlavorTextRequest MakeFlavorTextRequest(CPlayer* speaker, CPlayer* listener, CUnit* unit);
