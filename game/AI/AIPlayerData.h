#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// A computer player that a multiplayer game can seat (XML element
// "AIPlayer", type id 109): its shown name, id, difficulty level and
// faction, and what the multiplayer game keeps with it (not read from XML).
//
// Threads: filled by one loading thread, then read only.
class CAIPlayerData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIPlayer";
    static constexpr int32_t TYPE_ID = 109;

    // After the base: "DisplayName", "ID", "Level", "Faction", the first
    // kept value, the third, the second, the kept text. 1 when read whole,
    // 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "DisplayName", "ID" and "Level" (atol), "Faction", exactly with their
    // letter case; "InternalName" names a slot that has no name yet.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    int32_t GetID() const { return m_ID; }
    int32_t GetLevel() const { return m_Level; }
    // The faction's internal name.
    const std::string& GetFaction() const { return m_Faction; }

    // What a multiplayer game keeps with a seated computer player: its team
    // (the ally number), a further value the service carries with it (the
    // champion) and the game player index the client binds it to.
    int32_t GetTeamValue() const { return m_KeptValues[0]; }
    void SetTeamValue(int32_t value) { m_KeptValues[0] = value; }
    int32_t GetFurtherValue() const { return m_KeptValues[1]; }
    void SetFurtherValue(int32_t value) { m_KeptValues[1] = value; }
    int32_t GetPlayerIndex() const { return m_KeptValues[2]; }
    void SetPlayerIndex(int32_t index) { m_KeptValues[2] = index; }

private:
    std::string m_DisplayName = "AIPlayer";
    int32_t m_ID = 0;
    int32_t m_Level = 0;
    std::string m_Faction;
    // Kept for the multiplayer game: team, further value, player index.
    int32_t m_KeptValues[3] = {0, 0, 0};
    std::string m_KeptText;
};

// The list of AI player slots, sorted by name hash on every insert; a name
// finds its slot by halves, a hash match confirmed by the name (any letter
// case). Functions returning a slot add a reference for the caller, who
// releases it.
// Threads: every function locks the list.

CAIPlayerData* FindAIPlayerData(const char* name);
// The slot of that name as it is, or a new empty one listed.
CAIPlayerData* GetOrCreateAIPlayerData(const char* name);
// The first slot in list order whose "ID" is id; null when none.
CAIPlayerData* FindAIPlayerDataByID(int32_t id);
int32_t GetAIPlayerDataCount();
int SaveAIPlayerDataList(CSaveArchive* archive);
// 1 when read whole; 0 after an "ERROR: " line, nothing added.
int LoadAIPlayerDataList(CSaveArchive* archive);
// Releases every slot and empties the list.
void DeleteAIPlayerDataList();

std::unique_ptr<IDataDefTypeList> CreateAIPlayerDataDefList();
