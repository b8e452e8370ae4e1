#pragma once

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerUnitRequirement.h"

#include <string>

// What the popup dialog and cut-scene results share: three texts, a unit
// requirement and the log fields, with one saved and one XML layout. Each
// kind names its texts and has its own run.
//
// Threads: the game thread only.
class CTriggerResultDialogBase : public CGameTriggerResult
{
public:
    // The three texts, ReqUnitTypeName, LogText, ReqUnitAlive, ReqUnitOwner,
    // NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // The three texts, LogText, the notifier tile, then the requirement when
    // it names a unit type.
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetText(int index) const { return m_Texts[index]; }
    const STriggerUnitRequirement& GetRequirement() const { return m_Requirement; }

protected:
    // The element name of text 0, 1 or 2.
    virtual const char* GetTextName(int index) const = 0;
    // The player is the world's local player (the only one a dialog shows
    // to).
    static bool IsLocalPlayer(const CPlayer* player);
    void WriteLog() const { WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY); }

    std::string m_Texts[3];
    STriggerUnitRequirement m_Requirement;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
