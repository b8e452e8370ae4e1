#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CMobileGameObject;
class CQuestLocationType;
class CSceneNode;

// A quest site on one tile of the world map (kind 11): a ruin, shrine or
// camp that a quest sends champions to. Its look, names and guardians come
// from its CQuestLocationType. It is shown only to the players listed in it
// (to everybody while the list is empty), may be guarded by units spawned
// from the type's encounters, and a champion stepping onto it visits it:
// the visit is posted as an event for the quests and a "Destructable" type
// takes the location off the map. The world creates, lists and saves the
// locations (CWorld::CreateQuestLocation); this is the object itself.
//
// Graphics: a merged tile-design node named "QuestLocationNode<id>" under a
// tactical icon "QuestLocationIconNode<id>" (the object's graphic), a
// particle effect coloured by the bound quest's spawn rating and a HUD
// marker ("HUD_Lock_01.png" above the local player's questing rating,
// "HUD_Quest_02.png" once the quest was taken, else "HUD_Quest_01.png"),
// all through the scene sink.
//
// Threads: the game thread, like every map object of the world.
class CQuestLocation : public CSelectableObject
{
public:
    // The label colours (0..255) the quest system sets.
    static constexpr float DEFAULT_LABEL[4] = {99.0f, 32.0f, 30.0f, 255.0f};
    static constexpr float OFFERED_LABEL[4] = {63.0f, 11.0f, 10.0f, 255.0f};
    static constexpr float VISITED_LABEL[4] = {38.0f, 17.0f, 7.0f, 255.0f};
    static constexpr float TARGET_LABEL[4] = {232.0f, 214.0f, 95.0f, 255.0f};
    // From this archive version on the reserved value is stored.
    static constexpr int32_t VERSION_RESERVED_VALUE = 205;
    // Saved guardian, encounter and player lists longer than this are
    // refused as damaged.
    static constexpr uint32_t MAX_SAVED_LIST = 1024;
    static constexpr const char* DEFAULT_ICON = "gfx/TacticalIcons/Artifact_ToppledCastle.dds";

    // Kind 11, kept alive by its lists; takes a reference on the type (null
    // allowed: such a location draws and spawns nothing).
    explicit CQuestLocation(CQuestLocationType* type);
    ~CQuestLocation() override;
    CQuestLocation(const CQuestLocation&) = delete;
    CQuestLocation& operator=(const CQuestLocation&) = delete;

    // The selectable object's record, then the location's (see the .cpp).
    // Load answers 0 with an "ERROR: " line and the archive's error set for
    // a damaged record (a list count past the bytes left or above
    // MAX_SAVED_LIST); the location then keeps its own values.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Command 1 opens the lore-book entry: 1; others 0.
    int PerformAction(int32_t code) override;

    // ---- Players ----
    // True when no player is listed or the index is.
    bool IsKnownToPlayer(int32_t playerIndex) const;
    // Appends the index unless it is listed already.
    void AddKnownPlayer(int32_t playerIndex);
    bool IsShownToLocalPlayer() const;
    const std::vector<int32_t>& GetKnownPlayers() const { return m_KnownPlayers; }

    // ---- Type and quest ----
    CQuestLocationType* PeekType() const { return m_Type; }
    const std::string& GetTypeName() const { return m_TypeName; }
    // The type's place in its list; -1 without a type.
    int32_t GetTypeIndex() const;
    // Null when no quest is bound.
    const char* GetQuestName() const { return m_QuestName.empty() ? nullptr : m_QuestName.c_str(); }
    void SetQuestName(const char* name) { m_QuestName = name != nullptr ? name : ""; }
    // The bound quest's level as the quests answer it; 0 without one.
    int32_t GetQuestSpawnRating() const;
    // The quest's rating is above the local player's "A_QuestingRating";
    // false without a world or local player.
    bool IsAboveLocalQuestingRating() const;
    // Null without a type.
    const char* GetDescription() const;
    const char* GetMedallionImage() const;
    const char* GetMedallionBorderImage() const;
    const std::string& GetName() const { return m_Name; }
    int32_t GetShowName() const { return m_ShowName; }

    // ---- Guardians and visits ----
    // Draws the guardian encounters (each chosen when its "Liklihood" is at
    // least CrtRand() % 100 + 1) and spawns one guardian for each.
    void SpawnGuardians();
    // Spawns the slot's guardian (force, or when its "RespawnChance" is at
    // least CrtRand() % 100 + 1), replacing the one held.
    void SpawnGuardian(int32_t slot, bool force);
    // After a saved game's units are back: the saved ids become units; an
    // id that no longer resolves leaves its slot empty.
    void ResolveGuardians();
    // A unit ended its move on the tile. A guardian on the tile (not
    // destroyed) blocks it; a champion visits (the event is posted, the
    // look changes, a "Destructable" location goes, the guardians are let
    // go); any other unit of the local player is told champions only.
    void OnVisited(CMobileGameObject* unit);
    bool IsVisited() const { return m_Visited != 0; }
    void SetQuestTaken(bool taken) { m_QuestTaken = taken ? 1 : 0; }
    bool IsQuestTaken() const { return m_QuestTaken != 0; }
    const std::vector<CMobileGameObject*>& GetGuardians() const { return m_Guardians; }
    const std::vector<int32_t>& GetGuardianEncounters() const { return m_GuardianEncounters; }
    const std::vector<int32_t>& GetPendingGuardianIds() const { return m_PendingGuardianIds; }

    // ---- Looks ----
    void SetQuestOfferedLook();
    void SetVisitedLook();
    void SetQuestTargetLook();
    const float* GetLabelColor() const { return m_LabelColor; }
    int32_t GetReservedValue() const { return m_ReservedValue; }
    // While set, every location refreshes its HUD marker when its
    // graphic state is applied.
    static void SetDisplayOptionChanged(int32_t changed);

    // ---- Graphics (game thread) ----
    void UpdateGraphicLook() override;
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void RemoveGraphic() override;
    void HideGraphic() override;
    void ShowGraphic() override;
    void ApplyGraphicState(CDrawContext* drawContext, void* unused = nullptr) override;
    void BuildGraphic(CDrawContext* drawContext) override;
    // Borrowed; null until built.
    CSceneNode* PeekHudIcon() const { return m_HudIcon; }
    CSceneNode* PeekQuestEffect() const { return m_QuestEffect; }
    CSceneNode* PeekDesignNode() const { return m_DesignNode; }

private:
    void Reset();
    void InitFromType();
    void SetLabel(const float* colour);
    void ReleaseGuardians();
    void UpdateHudIcon();
    bool IsTileVisibleToLocalPlayer() const;
    void DropQuestEffect();

    std::string m_Name;
    CQuestLocationType* m_Type = nullptr;   // one reference
    std::string m_TypeName;
    std::vector<CMobileGameObject*> m_Guardians;   // one reference each; null for an empty slot
    std::vector<int32_t> m_GuardianEncounters;
    std::vector<int32_t> m_PendingGuardianIds;
    int32_t m_ShowName = 0;
    std::vector<int32_t> m_KnownPlayers;
    int32_t m_Visited = 0;
    int32_t m_QuestTaken = 0;
    int32_t m_ReservedValue = -1;   // carried through the record; nothing reads it
    float m_LabelColor[4] = {};
    std::string m_QuestName;
    CSceneNode* m_QuestEffect = nullptr;   // one reference; not saved
    CSceneNode* m_HudIcon = nullptr;       // one reference; not saved
    CSceneNode* m_DesignNode = nullptr;    // one reference; not saved
    int32_t m_HudIconLocked = 0;
    int32_t m_HudIconQuestTaken = 0;
};

// Installs the quest location constructor in the game object factories, so
// that CreateQuestLocationObject makes a CQuestLocation.
void RegisterQuestLocationFactory();
