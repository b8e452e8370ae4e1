/*
 * Name boxes for a newborn child and for renaming a city, unit or improvement. The Ask functions
 * make a record and queue it for the popup window, which later calls the record's OnResult. Time
 * passes in between, so OnResult looks the subject up again by id and goes on only if the world
 * still returns the same object. The change itself is not made here but posted to the world as an
 * id and a name.
 */
#include "game/Screens/NameMessageBoxes.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/NameGenerator.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/DynastyMember.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MessageBoxKindText.h"
#include "game/Screens/MessageBoxNameWnd.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
constexpr int32_t NAME_BOX_POPUP = 63;
constexpr const char* NAME_CHILD_TEXTS = "NameChildMessageBox";
constexpr const char* NAME_CHILD_PICTURE = "Gfx\\Screens\\Delivery.png";
constexpr const char* RENAME_PICTURE = "Action_CityRoad.png";

// Blank, or longer than the name box lets the player type.
bool NameBoxRefuses(const std::string& trimmed)
{
    // A name of exactly MAX_NAME_LENGTH still passes. The length is counted in bytes, not in
    // characters.
    return trimmed.empty() || trimmed.size() > size_t(CMessageBoxNameWnd::MAX_NAME_LENGTH);
}

// The accepted text as it is posted; empty for a refused one. The window
// trims and refuses first; a caller that answers the record directly is
// held to the same rule.
std::string NameBoxAcceptedText(const CMessageBoxNameData& record, const char* text)
{
    std::string trimmed = TrimMessageBoxName(text);
    // Asks the record's own RefusesName, so a record type with a different rule would be followed
    // here too.
    return record.RefusesName(trimmed) ? std::string() : trimmed;
}

// The rename box of a subject: its table's title with the name, the
// message under messageKey, the name offered as it stands.
void NameBoxSetUpRename(CMessageBoxNameData& record, const char* table, const char* messageKey,
                        const std::string& name)
{
    record.SetTitle(FormatCheckedText("rename title", GetMessageBoxKindText(table, "Title"), "Rename %s",
                                      {SFormatArg::Text(name.c_str())})
                        .c_str());
    record.SetMessageText(GetMessageBoxKindText(table, messageKey));
    record.SetPicture(RENAME_PICTURE);
    // Goes with the Accept answer that the rename records test for; the child box uses style 0 and
    // tests for OK.
    record.SetStyle(2);
    record.SetNameText(name.c_str());
    record.SetRandomNameFlag(1);
}

// The member pointer selects which relative to look up, so mother and father share one path. A
// missing world or an unknown relative gives an empty name.
std::string NameBoxMemberName(const CWorld* world, CDynastyMember* (CDynastyMember::*relative)(const CWorld&) const,
                              const CDynastyMember& child)
{
    if (world == nullptr) {
        return std::string();
    }
    SmartPtr<CDynastyMember> member;
    // Attach takes over the reference the lookup returned, so it is given back when member goes
    // out of scope.
    member.Attach((child.*relative)(*world));
    return member ? member->GetName() : std::string();
}

void NameBoxQueue(CMessageBoxNameData* record, bool next)
{
    // Holds the new record during the call, so it is freed here if the queue does not keep it. A
    // null record, from a failed allocation, queues nothing.
    SmartPtr<CMessageBoxNameData> held(record);
    if (held) {
        QueueGamePopup(NAME_BOX_POPUP, held.Get(), next);
    }
}
} // namespace

CNameChildMessageData::CNameChildMessageData(CDynastyMember* child, int32_t female) : m_Child(child)
{
    // Played when the record is made, not when the box appears, which may be later if other popups
    // are waiting.
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->Play("Cue_BabyBorn_1", 1, 0);
    }
    const bool girl = female != 0;
    SetTitle(GetMessageBoxKindText(NAME_CHILD_TEXTS, girl ? "TitleFemale" : "TitleMale"));
    const CWorld* world = GetWorld();
    // Without a child or a world both names are empty and the message is still built.
    const std::string mother = child != nullptr ? NameBoxMemberName(world, &CDynastyMember::GetMother, *child) : "";
    const std::string father = child != nullptr ? NameBoxMemberName(world, &CDynastyMember::GetFather, *child) : "";
    SetMessageText(FormatCheckedText("child name message",
                                     GetMessageBoxKindText(NAME_CHILD_TEXTS, girl ? "MessageFemale" : "MessageMale"),
                                     "A child is born to %s and %s.",
                                     {SFormatArg::Text(mother.c_str()), SFormatArg::Text(father.c_str())})
                       .c_str());
    SetPicture(NAME_CHILD_PICTURE);
    // Stays empty when there is no generator; the box then opens with a blank entry, which
    // OnResult would refuse until something is typed.
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name, -1, 1);
    }
    SetNameText(name.c_str());
    SetRandomNameFlag(1);
    SetStyle(0);
}

CNameChildMessageData::~CNameChildMessageData() = default;

bool CNameChildMessageData::RefusesName(const std::string& trimmed) const
{
    return NameBoxRefuses(trimmed);
}

void CNameChildMessageData::OnResult(const char* text, int32_t result)
{
    const std::string name = NameBoxAcceptedText(*this, text);
    CWorld* world = GetWorld();
    // The child box is confirmed with OK, not with Accept as the rename boxes are.
    if (result != MESSAGE_BOX_RESULT_OK || name.empty() || !m_Child || world == nullptr) {
        return;
    }
    // The child is still one the world lists (it may have died meanwhile).
    SmartPtr<CDynastyMember> listed;
    listed.Attach(world->GetDynastyMemberByID(m_Child->GetDynastyID()));
    // If the id is no longer known, listed is null and differs from m_Child. An unchanged name
    // posts nothing, and case is ignored: typing "anna" for a child called Anna changes nothing.
    if (listed.Get() != m_Child.Get() || platform::EqualsNoCase(name, m_Child->GetName())) {
        return;
    }
    world->PostChangeDynastyMemberChildName(m_Child->GetDynastyID(), name);
}

CRenameCityMessageData::CRenameCityMessageData(CCity* city) : m_City(city)
{
    NameBoxSetUpRename(*this, "RenameCityMessageBox", "Message", city != nullptr ? city->GetCityName() : "");
    // Remembers who owned the city when the box was made; OnResult compares it with the owner at
    // the time of the answer. A null city gives -1.
    m_Requester = city != nullptr ? city->GetOwnerPlayerId() : -1;
}

CRenameCityMessageData::~CRenameCityMessageData() = default;

bool CRenameCityMessageData::RefusesName(const std::string& trimmed) const
{
    return NameBoxRefuses(trimmed);
}

void CRenameCityMessageData::OnResult(const char* text, int32_t result)
{
    const std::string name = NameBoxAcceptedText(*this, text);
    CWorld* world = GetWorld();
    if (result != MESSAGE_BOX_RESULT_ACCEPT || name.empty() || !m_City || world == nullptr) {
        return;
    }
    SmartPtr<CCity> listed;
    listed.Attach(world->GetCityByID(m_City->GetCityID()));
    // The city may have changed hands while the box was open. If player 2 asked and player 3 owns
    // it now, the name is dropped.
    if (listed.Get() != m_City.Get() || m_City->GetOwnerPlayerId() != m_Requester) {
        return;
    }
    world->PostRenameCity(m_City->GetCityID(), name);
}

CRenameUnitMessageData::CRenameUnitMessageData(CUnit* unit) : m_Unit(unit)
{
    NameBoxSetUpRename(*this, "RenameUnitMessageBox", "Message", unit != nullptr ? unit->GetName() : "");
    m_Requester = unit != nullptr ? unit->GetOwner() : -1;
}

CRenameUnitMessageData::~CRenameUnitMessageData() = default;

bool CRenameUnitMessageData::RefusesName(const std::string& trimmed) const
{
    return NameBoxRefuses(trimmed);
}

void CRenameUnitMessageData::OnResult(const char* text, int32_t result)
{
    const std::string name = NameBoxAcceptedText(*this, text);
    CWorld* world = GetWorld();
    if (result != MESSAGE_BOX_RESULT_ACCEPT || name.empty() || !m_Unit || world == nullptr) {
        return;
    }
    SmartPtr<CUnit> listed;
    listed.Attach(world->GetUnitByID(m_Unit->GetObjectID()));
    // Checked apart from the lookup, because a destroyed unit may still be found by its id. A
    // changed owner also ends the request.
    if (listed.Get() != m_Unit.Get() || m_Unit->IsDestroyed() || m_Unit->GetOwner() != m_Requester) {
        return;
    }
    world->PostRenameObject(CEventData_RenameObject::KIND_UNIT, m_Unit->GetObjectID(), name);
}

CRenameImprovementMessageData::CRenameImprovementMessageData(CImprovement* improvement) : m_Improvement(improvement)
{
    // Decides only which message is shown; the title and everything after the answer are the same
    // for both cases.
    const bool outpost = improvement != nullptr && improvement->IsCityOwnedAndUnupgradable();
    NameBoxSetUpRename(*this, "RenameImprovementMessageBox", outpost ? "Message_Outpost" : "Message_Improvement",
                       improvement != nullptr ? improvement->GetName() : "");
    m_Requester = improvement != nullptr ? improvement->GetOwner() : -1;
}

CRenameImprovementMessageData::~CRenameImprovementMessageData() = default;

bool CRenameImprovementMessageData::RefusesName(const std::string& trimmed) const
{
    return NameBoxRefuses(trimmed);
}

void CRenameImprovementMessageData::OnResult(const char* text, int32_t result)
{
    const std::string name = NameBoxAcceptedText(*this, text);
    CWorld* world = GetWorld();
    if (result != MESSAGE_BOX_RESULT_ACCEPT || name.empty() || !m_Improvement || world == nullptr) {
        return;
    }
    SmartPtr<CImprovement> listed;
    // The lookup returns a reference that listed takes over and gives back on every return.
    listed.Attach(world->GetImprovementByID(m_Improvement->GetObjectID()));
    if (listed.Get() != m_Improvement.Get() || m_Improvement->IsDestroyed() ||
        m_Improvement->GetOwner() != m_Requester) {
        return;
    }
    // Units and improvements share this call, and the kind tells the world which of the two the id
    // belongs to.
    world->PostRenameObject(CEventData_RenameObject::KIND_IMPROVEMENT, m_Improvement->GetObjectID(), name);
}

void AskNameChild(CDynastyMember* child, int32_t female)
{
    if (child != nullptr) {
        // Births pass false for next, while the rename requests below pass true. The record holds
        // the child from here on, so the caller need not keep it.
        NameBoxQueue(new (std::nothrow) CNameChildMessageData(child, female), false);
    }
}

void AskRenameCity(CCity* city)
{
    // Checked before the record is made: its constructor would accept null, but would open a box
    // that can rename nothing.
    if (city != nullptr) {
        NameBoxQueue(new (std::nothrow) CRenameCityMessageData(city), true);
    }
}

void AskRenameUnit(CUnit* unit)
{
    if (unit != nullptr) {
        // A failed allocation yields null, which NameBoxQueue ignores, so the request is dropped
        // without a box.
        NameBoxQueue(new (std::nothrow) CRenameUnitMessageData(unit), true);
    }
}

void AskRenameImprovement(CImprovement* improvement)
{
    if (improvement != nullptr) {
        NameBoxQueue(new (std::nothrow) CRenameImprovementMessageData(improvement), true);
    }
}
