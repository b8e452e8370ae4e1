#include "game/Defs/UnitGroupingType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// A prerequisite made through the registry, one reference for the caller;
// null when the tag's class is not a prerequisite.
CPrereqType* NewGroupingPrereq(const char* name)
{
    CDataDefObject* child = CreateUnlistedDataDef(CPrereqType::TAG, name);
    auto* prereq = dynamic_cast<CPrereqType*>(child);
    if (prereq == nullptr && child != nullptr) {
        child->Release();
    }
    return prereq;
}

// The display name of the technology or improvement a prerequisite names;
// the name itself when no such definition is loaded.
std::string GroupingPrereqSubject(const CPrereqType& prereq)
{
    const char* name = prereq.GetAttribute().c_str();
    if (prereq.GetKind() == CPrereqType::KIND_TECH) {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(name));
        return tech ? tech->GetDisplayName() : std::string(name);
    }
    SmartPtr<CImprovementType> improvement;
    improvement.Attach(FindImprovementTypeByName(name));
    return improvement ? improvement->GetDisplayName() : std::string(name);
}
} // namespace

CUnitGroupingType::~CUnitGroupingType()
{
    ReleaseDefChildren(m_Prereqs);
}

int CUnitGroupingType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_IconFile);
    archive->ReadString(m_PewterStandModel);
    archive->ReadString(m_Description);
    m_TroopCount = archive->ReadInt32();
    m_BaseTurnsToTrain = archive->ReadInt32();
    m_WageMultiplier = archive->ReadFloat();
    m_IsAllowedForTraining = archive->ReadInt32();
    int32_t count = 0;
    if (archive->Peek(&count, sizeof(count)) != 0 && count > 0 && uint32_t(count) > MAX_STORED_PREREQS) {
        archive->SetError("UnitGroupingType: more prerequisites than a grouping type can hold");
        return 0;
    }
    if (archive->HasError() || !AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs,
                                                  [] { return NewGroupingPrereq(nullptr); })) {
        return 0;
    }
    return 1;
}

int CUnitGroupingType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_IconFile);
    archive->WriteString(m_PewterStandModel);
    archive->WriteString(m_Description);
    archive->WriteInt32(m_TroopCount);
    archive->WriteInt32(m_BaseTurnsToTrain);
    archive->WriteFloat(m_WageMultiplier);
    archive->WriteInt32(m_IsAllowedForTraining);
    if (WriteDefChildren(archive, m_Prereqs) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CUnitGroupingType::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CPrereqType::TYPE_ID) {
        return 0;
    }
    auto* prereq = dynamic_cast<CPrereqType*>(child);
    if (prereq == nullptr) {
        return 0;
    }
    prereq->AddRef();
    m_Prereqs.push_back(prereq);
    return 1;
}

CDataDefObject* CUnitGroupingType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CPrereqType::TAG)) {
        return nullptr;
    }
    return NewGroupingPrereq(name);
}

int CUnitGroupingType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "IconFile")) {
        m_IconFile = text;
    } else if (platform::EqualsNoCase(name, "TroopCount")) {
        m_TroopCount = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "PewterStandModel")) {
        m_PewterStandModel = text;
    } else if (platform::EqualsNoCase(name, "WageMultiplier")) {
        m_WageMultiplier = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "BaseTurnsToTrain")) {
        m_BaseTurnsToTrain = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "IsAllowedForTraining")) {
        m_IsAllowedForTraining = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

void CUnitGroupingType::Reset()
{
    m_Description.clear();
    ReleaseDefChildren(m_Prereqs);
    m_TechBonusesLinked = false;
}

void CUnitGroupingType::LinkTechBonuses()
{
    // Every end of load runs the pass: a second run would hand each
    // technology the same bonuses again.
    if (m_TechBonusesLinked) {
        return;
    }
    m_TechBonusesLinked = true;
    AddGenericPrereqTechBonuses(m_Prereqs, "UnitGroupingType", GetInternalName(), m_DisplayName, m_Description,
                                m_IconFile);
}

int32_t CUnitGroupingType::MeetsPlayerPrereqs(const CPlayer* player) const
{
    if (player == nullptr) {
        return 0;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->IsPlayerTarget() && prereq->IsSatisfied(player, 1) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t CUnitGroupingType::IsUnlockedForPlayer(const CPlayer* player, const CTechManager* techs) const
{
    if (player == nullptr) {
        return 0;
    }
    techs = CPlayer::GetTechManagerOf(player, techs);
    for (const CPrereqType* prereq : m_Prereqs) {
        if (!prereq->IsPlayerTarget()) {
            continue;
        }
        if (prereq->GetKind() == CPrereqType::KIND_TECH) {
            if (techs == nullptr || techs->HasTech(prereq->GetAttribute().c_str()) == 0) {
                return 0;
            }
        } else if (prereq->IsSatisfied(player, 1) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t CUnitGroupingType::MeetsCityPrereqs(const CCity* city) const
{
    if (city == nullptr) {
        return 0;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->GetKind() == CPrereqType::KIND_BUILDING_REQUIREMENT && prereq->IsSatisfiedForCity(city, 1) == 0) {
            return 0;
        }
    }
    return 1;
}

void CUnitGroupingType::GetPrereqToolTip(std::string& text) const
{
    text.clear();
    for (const CPrereqType* prereq : m_Prereqs) {
        const char* label = nullptr;
        if (prereq->GetKind() == CPrereqType::KIND_TECH) {
            label = GetGameText("PrereqToolTip", "Tech");
        } else if (prereq->GetKind() == CPrereqType::KIND_BUILDING_REQUIREMENT) {
            label = GetGameText("PrereqToolTip", "Improvement");
        } else {
            continue;
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += label;
        text += ' ';
        text += GroupingPrereqSubject(*prereq);
    }
}

const char* CUnitGroupingType::GetPewterStandModel() const
{
    return m_PewterStandModel.empty() ? nullptr : m_PewterStandModel.c_str();
}
