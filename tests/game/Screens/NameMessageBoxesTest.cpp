// The name boxes over a live game: a rename is posted trimmed, a blank name
// or one over the box's 20 characters is refused, Cancel posts nothing, and
// the answer about a unit gone or handed over does nothing; a newborn named
// as it is already, in any letter case, keeps its name untouched.

#include "game/Screens/NameMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Screens/MessageBoxData.h"
#include "game/World/GameText.h"
#include "game/Screens/MessageBoxKindText.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Answers to the boxes are posted as events, so each test runs DeliverQueuedEvents before it reads
// a name back.
class NameMessageBoxesTest : public CLiveWorldTest
{
protected:
    // The player this machine plays, and another.
    int32_t Local() const { return m_World->LocalPlayerIndex >= 0 ? m_World->LocalPlayerIndex : 0; }
    // Differs from Local() in each case: a local player 0 gives 1, and a local player 2 gives 0.
    int32_t Other() const { return Local() == 0 ? 1 : 0; }
    // Puts one Militia unit of the owner on an open tile. The created object is attached to a
    // local pointer that lets go on return, so the result is a second pointer holding the unit for
    // the caller. A failed creation or a cast that does not fit comes back null, which the caller
    // has to check.
    SmartPtr<CUnit> MakeMilitia(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Militia"));
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, "Militia", x, y, type.Get(), 1,
                                               1, -1, -1, -1));
        return SmartPtr<CUnit>(dynamic_cast<CUnit*>(made.Get()));
    }
};

TEST_F(NameMessageBoxesTest, ARenameIsPostedTrimmedAndABlankOrLongNameIsRefused)
{
    SmartPtr<CUnit> unit = MakeMilitia(Local());
    ASSERT_TRUE(unit);
    unit->SetName("Old Guard");
    const std::string twenty(20, 'a');
    struct SCase
    {
        const char* name;
        std::string typed;
        int32_t result;
        bool refused;
        std::string after;
    };
    // The rows share one unit and depend on their order: each expected name is what the rows
    // before it left. The length is judged after trimming, so two blanks and twenty letters, 22
    // characters typed, pass, while 21 letters do not. The cancelled row is not refused, as its
    // name is a good one; its result alone keeps the old name.
    const SCase cases[] = {
        {"trimmed", "  Brannoc's Spears \t", MESSAGE_BOX_RESULT_ACCEPT, false, "Brannoc's Spears"},
        {"blanks", "   ", MESSAGE_BOX_RESULT_ACCEPT, true, "Brannoc's Spears"},
        {"empty", "", MESSAGE_BOX_RESULT_ACCEPT, true, "Brannoc's Spears"},
        {"21 characters", twenty + "b", MESSAGE_BOX_RESULT_ACCEPT, true, "Brannoc's Spears"},
        {"20 characters", "  " + twenty, MESSAGE_BOX_RESULT_ACCEPT, false, twenty},
        {"cancelled", "Other", MESSAGE_BOX_RESULT_CANCEL, false, twenty},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each row, so that its name text has to match what the unit is called by
        // then.
        SmartPtr<CRenameUnitMessageData> box(new CRenameUnitMessageData(unit.Get()));
        EXPECT_EQ(box->GetStyle(), 2);
        EXPECT_EQ(box->GetRandomNameFlag(), 1);
        EXPECT_EQ(box->GetNameText(), unit->GetName());
        EXPECT_EQ(box->RefusesName(TrimMessageBoxName(c.typed.c_str())), c.refused);
        // The raw text goes in here, also for a refused name: OnResult has to trim and refuse by
        // itself, whether or not RefusesName was asked before.
        box->OnResult(c.typed.c_str(), c.result);
        DeliverQueuedEvents();
        EXPECT_EQ(unit->GetName(), c.after);
    }

    // A unit handed over, then one destroyed: their answers do nothing.
    SmartPtr<CRenameUnitMessageData> handed(new CRenameUnitMessageData(unit.Get()));
    // Both boxes are made while the local player still owns the living unit, so the change falls
    // between the question and its answer.
    SmartPtr<CRenameUnitMessageData> gone(new CRenameUnitMessageData(unit.Get()));
    unit->SetOwner(Other());
    handed->OnResult("Turncoats", MESSAGE_BOX_RESULT_ACCEPT);
    DeliverQueuedEvents();
    EXPECT_EQ(unit->GetName(), twenty);
    // The unit is given back first, so that the next answer can fail only because the unit is
    // destroyed and not because of its owner.
    unit->SetOwner(Local());
    unit->Destroy(1, 0);
    DeliverQueuedEvents();
    gone->OnResult("Ghosts", MESSAGE_BOX_RESULT_ACCEPT);
    DeliverQueuedEvents();
    // The test's own pointer keeps the destroyed unit readable here.
    EXPECT_EQ(unit->GetName(), twenty);
}

// Two boxes are opened over one city before either is answered. The first renames it with a
// trimmed name, and the second then shows that neither Cancel nor an accepted blank changes the
// new name.
TEST_F(NameMessageBoxesTest, ACityIsRenamedOnAcceptByItsOwnerOnly)
{
    SmartPtr<CCity> city;
    if (CPlayer* player = m_World->GetPlayer(Local())) {
        city.Attach(player->GetCapitalCity());
    }
    if (!city) {
        GTEST_SKIP() << "the local player starts without a city";
    }
    const std::string before = city->GetCityName();
    SmartPtr<CRenameCityMessageData> box(new CRenameCityMessageData(city.Get()));
    EXPECT_EQ(box->GetNameText(), before);
    // Only the city's name is looked for, so the wording around it may change in the text table.
    EXPECT_NE(box->GetTitle().find(before), std::string::npos) << box->GetTitle();
    EXPECT_EQ(box->GetPicture(), "Action_CityRoad.png");
    SmartPtr<CRenameCityMessageData> other(new CRenameCityMessageData(city.Get()));
    box->OnResult(" Ashford ", MESSAGE_BOX_RESULT_ACCEPT);
    DeliverQueuedEvents();
    EXPECT_EQ(city->GetCityName(), "Ashford");
    other->OnResult("Ashford", MESSAGE_BOX_RESULT_CANCEL);
    other->OnResult("   ", MESSAGE_BOX_RESULT_ACCEPT);
    DeliverQueuedEvents();
    EXPECT_EQ(city->GetCityName(), "Ashford");
}

// A newborn: a new name is posted; the same name in any letter case posts
// nothing, so the child keeps the name exactly as it was.
TEST_F(NameMessageBoxesTest, AChildNamedAsItIsInAnyCaseKeepsItsName)
{
    SmartPtr<CDynastyMember> child;
    child.Attach(m_World->CreateDynastyMember("Aldric", Local()));
    ASSERT_TRUE(child);
    if (CPlayer* player = m_World->GetPlayer(Local())) {
        player->AddDynastyMember(child.Get());
    }
    // Age 0 makes the member the newborn that the box is about.
    child->SetAge(0);
    SmartPtr<CNameChildMessageData> boy(new CNameChildMessageData(child.Get(), 0));
    EXPECT_EQ(boy->GetTitle(), GetGameText("NameChildMessageBox", "TitleMale"));
    EXPECT_EQ(boy->GetStyle(), 0);
    EXPECT_EQ(boy->GetRandomNameFlag(), 1);
    EXPECT_EQ(boy->GetPicture(), "Gfx\\Screens\\Delivery.png");
    // This box is over the same child as the one before, so the title follows the second argument
    // and not the child.
    SmartPtr<CNameChildMessageData> girl(new CNameChildMessageData(child.Get(), 1));
    EXPECT_EQ(girl->GetTitle(), GetGameText("NameChildMessageBox", "TitleFemale"));

    // The last spelling matches only once its blanks are trimmed. The check on the child is exact,
    // so a posted "ALDRIC" would show up as a changed name.
    for (const char* same : {"aldric", "ALDRIC", " Aldric "}) {
        SCOPED_TRACE(same);
        boy->OnResult(same, MESSAGE_BOX_RESULT_OK);
        DeliverQueuedEvents();
        EXPECT_EQ(child->GetName(), "Aldric");
    }
    boy->OnResult("   ", MESSAGE_BOX_RESULT_OK);
    DeliverQueuedEvents();
    EXPECT_EQ(child->GetName(), "Aldric");
    boy->OnResult(" Edwy ", MESSAGE_BOX_RESULT_OK);
    DeliverQueuedEvents();
    EXPECT_EQ(child->GetName(), "Edwy");

    // Raised: queued behind what waits, in the name box.
    MWin root;
    // The manager is a local, so the global pointer to it is cleared again before the test ends.
    COrvanePopupManager popups(&root);
    SetOrvanePopupManager(&popups);
    AskNameChild(child.Get(), 0);
    // A null child raises nothing, which is why two calls leave one request in the queue.
    AskNameChild(nullptr, 0);
    ASSERT_EQ(popups.GetQueueLength(), 1u);
    EXPECT_EQ(popups.GetRequestAt(0).m_PopupId, 63);
    popups.RemoveRequestAt(0);
    SetOrvanePopupManager(nullptr);
}
// A key the table lacks leaves that part empty with one "WARNING: " line.
TEST_F(NameMessageBoxesTest, AMissingTextIsLeftEmptyWithAWarning)
{
    // The log is made before the lookups so that it catches their warnings: one for the missing
    // key and one for the missing table, two in all.
    CTestLog log;
    EXPECT_STREQ(GetMessageBoxKindText("RenameUnitMessageBox", "NoSuchKey"), "");
    EXPECT_STREQ(GetMessageBoxKindText("NoSuchTable", "Title"), "");
    EXPECT_EQ(log.Count("WARNING: message box: no text 'NoSuchKey' in table 'RenameUnitMessageBox'"), 1u);
    EXPECT_EQ(log.Count("WARNING: "), 2u);
    EXPECT_STRNE(GetMessageBoxKindText("RenameUnitMessageBox", "Title"), "");
}
} // namespace
