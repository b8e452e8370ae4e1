#pragma once

#include "game/Objects/Champion.h"

#include <cstdint>
#include <string>

class CPlayer;
class CSaveArchive;

// A wandering champion under the champion-NPC player that any player may
// recruit for gold. It prices the recruitment from the recruiter's
// charisma, abilities and race, tells whether a player may recruit it now
// and why not, and carries the recruitment out: payment, hand-over to the
// recruiter and the fate of its party.
//
// Recruiting is an order: RequestRecruit posts "Event_UnitRecruit" and the
// unit listener calls Recruit on every machine once the deciding machine
// has checked it again (CheckRecruitable).
//
// Threads: the game thread only.
class CNPCChamp : public CChampion
{
public:
    // The champion, then the recruit action (ACTION_RECRUIT_CHAMPION) in
    // place of auto-exploring (ACTION_AUTO_EXPLORE): a wanderer is recruited,
    // not sent exploring. Outside campaign games also without the
    // campaign-only action.
    CNPCChamp(int32_t notSovereign, CUnitType* unitType, CUnitGroupingType* groupingType,
              CUnitFormation* formation);

    EUnitClass GetUnitClass() const override { return UNIT_CLASS_NPC_CHAMP; }
    bool IsRecruited() const { return m_Recruited != 0; }
    // A recruited champion loses the recruit action and may explore again.
    void SetRecruited(int32_t recruited);

    // ---- Recruitment (NPCChampRecruit.cpp) ----
    // The gold a recruiter of that charisma, "A_Recruiting" value and race
    // (null or "" for none) pays for this champion alone: 0 for a free
    // recruit, the type's override when it has one, else from the army's
    // stored power rating and the type's talent over the charisma (below 1
    // taken as 1), scaled by the recruiting ability and the champion's
    // "UnitStat_RecruitCost". Negative figures count as 0, so a cost is
    // never below 0 and never wraps.
    int32_t GetRecruitCost(int32_t charisma, float recruitingAbility, const char* recruiterRace) const;
    // GetRecruitCost for the player's sovereign's charisma, the player's
    // ability and race; withParty adds each recruitable champion of the
    // army. 0 without a player.
    int32_t GetRecruitCostFor(const CPlayer* player, int32_t withParty) const;
    // The free-recruitment text or "NPCRecruitmentText" with the cost of the
    // champion and its party; null without a player or a unit type.
    const char* GetRecruitCostText(const CPlayer* player, int32_t freeOnly);
    // Posts "Event_UnitRecruit" for the player to the unit's listener. 1
    // when posted.
    int32_t RequestRecruit(int32_t playerIndex);
    // 1 when the player may recruit the champion now; else 0 with the
    // reason in tooltip and message (keys of "Warnings", formatted; either
    // may stay empty, both may be null). recruitingUnit, when given, must
    // stand next to the champion; else any unit or built city tile of the
    // player next to it will do. Computer players need neither nearness
    // nor gold.
    int32_t CheckRecruitable(int32_t playerIndex, const CUnit* recruitingUnit, std::string* tooltip,
                             std::string* message) const;
    // The recruitment itself (the listener's step): 1 when recruited; 0,
    // nothing changed, when already recruited or a player is missing.
    // The party's recruitable champions follow the champion into the
    // recruiter's service and army; its other members leave play.
    int32_t Recruit(int32_t playerIndex);

    // The champion's records followed by the recruited word; same return
    // codes as the champion's.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int WriteState(CSaveArchive* archive) override;
    int ReadState(CSaveArchive* archive) override;

private:
    // Whether one of the player's units or built city tiles stands on the
    // champion's tile or one of the eight around it.
    bool HasPlayerObjectNear(int32_t playerIndex) const;

    int32_t m_Recruited = 0;
    std::string m_RecruitCostText;
};
