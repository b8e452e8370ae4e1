#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>
#include <vector>

class COrvaneGameModifier;
class COrvaneGameModifierInstance;

// Kind 10: applies the game modifiers it holds to a player. The modifier
// definitions are the result's own ("GameModifier" children in the trigger
// file); each run applies fresh instances of them. The unit and tile kinds
// derive from it and share its list.
//
// Threads: the game thread only.
class CGameTriggerResult_ApplyGameModifierToPlayer : public CGameTriggerResult
{
public:
    CGameTriggerResult_ApplyGameModifierToPlayer();
    ~CGameTriggerResult_ApplyGameModifierToPlayer() override;

    // LogText, PlayerID, NotifierTileX, NotifierTileY, the modifiers.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // A new modifier for the tag "GameModifier" (any case), else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Keeps a game modifier (a reference); 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // 0 without a world, without a player or for a player other than the
    // one at PlayerID. Else each modifier is applied to the player, the
    // log entry written and 1 answered.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 10; }
    const char* GetElementTag() const override { return "TriggerResultApplyGameModifierToPlayer"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    int32_t GetPlayerID() const { return m_PlayerID; }
    const std::vector<COrvaneGameModifier*>& GetModifiers() const { return m_Modifiers; }

protected:
    // The count, then each modifier's own record. LoadModifiers fails (the
    // archive's error set) at a hostile count or a short or foreign record.
    int LoadModifiers(CSaveArchive* archive);
    int SaveModifiers(CSaveArchive* archive) const;
    // One "GameModifier" element per modifier, in order.
    void WriteModifiersXML(CXMLFileCreator& writer, pugi::xml_node element) const;
    // A fresh applied instance of the modifier with one reference for the
    // caller, its source this result; null when none can be made.
    COrvaneGameModifierInstance* MakeInstance(const COrvaneGameModifier* modifier) const;
    // The log, player and notifier fields every modifier kind reads.
    int SetSharedField(const char* name, const char* value);

    int32_t m_PlayerID = -1;
    std::vector<COrvaneGameModifier*> m_Modifiers;   // one reference each
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
