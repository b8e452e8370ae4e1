#pragma once

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerUnitRequirement.h"

#include <string>

// Kind 9: a short conversation shown to the local player, over a
// background, about a unit of the story when one is named.
//
// The required unit type is read from "ReqUnitTypeName" and from
// "RequiredUnitName" (older files) and written as "ReqUnitTypeName", so a
// file written back keeps it.
//
// Threads: the game thread only.
class CGameTriggerResult_SimpleConversation : public CGameTriggerResult
{
public:
    // Saved games from this version on carry MusicToPlay after the other
    // fields.
    static constexpr int32_t MUSIC_SAVE_VERSION = SAVE_VERSION_TRIGGER_RESULTS;

    CGameTriggerResult_SimpleConversation();

    // ConversationText, AnswerText, BackgroundImage, RequiredUnit,
    // ReqUnitTypeName, LogText, ConversingPlayer, ReqUnitOwner,
    // ReqUnitAlive, NotifierTileX, NotifierTileY, then MusicToPlay from
    // MUSIC_SAVE_VERSION on (older streams leave it empty).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world, or without the player at ConversingPlayer when one
    // is set. The conversation shows (and logs) when RequiredUnit, if set,
    // names a living unit of the conversing player (any player for -1) and
    // the unit requirement holds; 1 either way.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 9; }
    const char* GetElementTag() const override { return "TriggerResultSimpleConversation"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetMusicToPlay() const { return m_MusicToPlay; }
    const STriggerUnitRequirement& GetRequirement() const { return m_Requirement; }

private:
    std::string m_ConversationText;
    std::string m_AnswerText;
    std::string m_BackgroundImage;
    std::string m_MusicToPlay;
    int32_t m_ConversingPlayer = -1;
    std::string m_RequiredUnit;
    STriggerUnitRequirement m_Requirement;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
