// The unit scene view over the sample data and the null device: what
// SetUnit records, what RefreshScene rebuilds and queues, the stage's
// cameras and the framing, the camera keys.
#include "game/Screens/UnitSceneViewWindow.h"

#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/AnimationQueue.h"
#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutScene.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Matches the limits checked in the camera key test: one key press there changes the field of view
// by pi/20, about 0.157, and the result stays between pi/20 and pi.
constexpr float TEST_PI = 3.14159265f;

// Beside the sample units: one with an effect attachment, one of the same
// model in another animation pack, one without a model.
const char* const VIEW_TEST_DEFINITIONS =
    "<Defs>"
    "<UnitType InternalName='UnitViewTest_Glowing'><ModelPath>Gfx/Units/Human_Female.hkb</ModelPath>"
    "<SkeletonPath>Gfx/Units/Unit_Skeleton.hkb</SkeletonPath><AnimationPack>Anim_Human</AnimationPack>"
    "<EyeTexture>Gfx/Units/Eyes_Hazel.dds</EyeTexture>"
    "<EffectAttachment InternalName='UnitViewTest_Glow'><Attachment>Head</Attachment>"
    "<EffectName>Gleam_Steel</EffectName><EffectScale>1</EffectScale></EffectAttachment></UnitType>"
    "<UnitType InternalName='UnitViewTest_OtherPack'><ModelPath>Gfx/Units/Human_Female.hkb</ModelPath>"
    "<SkeletonPath>Gfx/Units/Unit_Skeleton.hkb</SkeletonPath><AnimationPack>Anim_Wayfarer</AnimationPack>"
    "<EyeTexture>Gfx/Units/Eyes_Hazel.dds</EyeTexture></UnitType>"
    "<UnitType InternalName='UnitViewTest_NoModel'><AnimationPack>Anim_Human</AnimationPack></UnitType>"
    "<UnitType InternalName='UnitViewTest_OwnPack'><ModelPath>Gfx/Units/Human_Female.hkb</ModelPath>"
    "<SkeletonPath>Gfx/Units/Unit_Skeleton.hkb</SkeletonPath><AnimationPack>Anim_Human</AnimationPack>"
    "<EyeTexture>Gfx/Units/Eyes_Hazel.dds</EyeTexture><CutSceneDataPack>UnitViewTest_Pack</CutSceneDataPack>"
    "</UnitType>"
    "<CutSceneDataPack InternalName='UnitViewTest_Pack'><CutSceneDataSubPack InternalName='Card'>"
    "<Type>InfoCardCutScene</Type><CutSceneName>UnitViewTest_NoSuchStage</CutSceneName></CutSceneDataSubPack>"
    "<CutSceneDataSubPack InternalName='Walk'><Type>Walking</Type><CutSceneName>WalkerScene</CutSceneName>"
    "</CutSceneDataSubPack></CutSceneDataPack>"
    "</Defs>";

// What each animation node was told since its queue was last cleared, with
// each entry's description as it was queued.
class CQueueRecorder : public IAnimationQueueObserver
{
public:
    // The entry is held by a counted pointer, so a test can still cast and query it after the
    // queue has dropped it. The info is a copy taken at queueing time and does not follow later
    // changes to the entry.
    struct SEntry
    {
        SmartPtr<CAnimationQueueEntry> entry;
        SAnimationQueueEntryInfo info;
    };

    // The observer is a single global slot. The destructor sets it to null and does not put an
    // earlier observer back, so two recorders must not overlap. A test sees nothing that was
    // queued before it made its recorder.
    CQueueRecorder() { SetAnimationQueueObserver(this); }
    ~CQueueRecorder() override { SetAnimationQueueObserver(nullptr); }

    void OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry) override
    {
        SEntry recorded;
        recorded.entry = entry;
        entry->Describe(recorded.info);
        m_Queues[queue].push_back(recorded);
        ++m_Queued;
    }
    // Clearing empties the list but keeps the map's key, and it leaves the running total of queued
    // entries alone.
    void OnQueueCleared(const CAnimationQueue* queue) override { m_Queues[queue].clear(); }

    // The longest list (the figure's: its items are not animated here).
    const std::vector<SEntry>& Longest() const
    {
        // Static, because the function returns a reference: with nothing recorded the caller still
        // gets a valid empty list.
        static const std::vector<SEntry> none;
        const std::vector<SEntry>* best = &none;
        for (const auto& [queue, entries] : m_Queues) {
            // Strictly greater, so of two equally long lists the first in the map's order wins.
            // That order follows the queues' addresses, so a test must not depend on a tie.
            if (entries.size() > best->size()) {
                best = &entries;
            }
        }
        // The reference points into the map, so it shows later changes to that queue and dies with
        // the recorder. Call again after more has been queued, since another list may then be the
        // longest.
        return *best;
    }
    int Queued() const { return m_Queued; }

private:
    std::map<const CAnimationQueue*, std::vector<SEntry>> m_Queues;
    int m_Queued = 0;
};

// Puts a queue into one comparable line, in queueing order: a stop of type -1 followed by a random
// pick of type 2 reads "stop(-1) random(2)". An empty queue gives an empty string.
std::string Kinds(const std::vector<CQueueRecorder::SEntry>& entries)
{
    std::string text;
    for (const CQueueRecorder::SEntry& entry : entries) {
        text += (text.empty() ? "" : " ") + entry.info.kind + "(" + std::to_string(entry.info.type) + ")";
    }
    return text;
}
} // namespace

// The distance is half the deciding side over the tangent of half the field of view, plus 25. For
// the first box that is 60 / 0.3427 + 25, about 200.1. At 189 degrees the sine is -0.156 and the
// cosine -0.988, which gives x = -31.3 and z = -197.6. The camera stands level with the target, at
// half the box's height.
TEST(UnitSceneViewFraming, FitsTheTallerSideAndStandsAt189Degrees)
{
    float target[3];
    float position[3];
    // 80 wide, 120 high: the height decides (60 > 116.7 x 0.3427).
    CUnitSceneViewWindow::FrameBounds(80.0f, 120.0f, 0.66027f, 1.0f, target, position);
    EXPECT_FLOAT_EQ(target[0], 0.0f);
    EXPECT_FLOAT_EQ(target[1], 60.0f);
    EXPECT_FLOAT_EQ(target[2], 0.0f);
    EXPECT_NEAR(position[0], -31.3f, 0.1f);
    EXPECT_NEAR(position[1], 60.0f, 1e-4f);
    EXPECT_NEAR(position[2], -197.6f, 0.1f);
    // 300 wide, 40 high: the width decides, d = 150 / tan(0.330135) + 25.
    CUnitSceneViewWindow::FrameBounds(300.0f, 40.0f, 0.66027f, 1.0f, target, position);
    // 0.330135 is half of the 0.66027 passed in. At an aspect of 1 the same half angle serves the
    // width, so the distance comes to about 462.7.
    const float distance = 150.0f / std::tan(0.330135f) + 25.0f;
    EXPECT_NEAR(std::hypot(position[0], position[2]), distance, 0.01f);
    EXPECT_NEAR(position[1], 20.0f, 1e-4f);
}

// Definitions are loaded once for the whole suite and shared by its tests, while the working
// folder is switched for each test. A test that edits a definition therefore has to put it back,
// or the tests after it see the edit.
class UnitSceneViewTest : public SceneNodeGraphicsTest
{
protected:
    // The models and effects load from the install folder.
    UnitSceneViewTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        // The definitions name their models by relative paths such as Gfx/Units/Human_Female.hkb,
        // so the working folder has to be the data folder while a test runs. The initializer has
        // saved the old folder before this line changes it.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~UnitSceneViewTest() override { std::filesystem::current_path(m_PreviousFolder); }

    static void SetUpTestSuite()
    {
        // Must be read before the definitions load: afterwards a manager that was already there
        // could not be told from one that came up during the load. The tear-down releases the
        // manager only in the second case.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
        // Loaded after the sample definitions and before the finishing call, so that pass takes in
        // the UnitViewTest types and their cut scene pack as well.
        ASSERT_EQ(GenericLoadXMLBuffer(VIEW_TEST_DEFINITIONS, std::strlen(VIEW_TEST_DEFINITIONS), "view.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
    }
    static void TearDownTestSuite()
    {
        // The definitions go first, while the resource manager still exists.
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    UnitPtr<CUnit> Make(const char* typeName, int32_t objectId)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value. A misspelt type name is reported here, but the test goes on.
        EXPECT_TRUE(type) << typeName;
        UnitPtr<CUnit> unit(new CUnit(type.Get(), nullptr, nullptr));
        unit->SetObjectID(objectId);
        unit->SetName(typeName);
        return unit;
    }

    // Sets the whole equipment and adds nothing to what was worn: a list without the pony takes
    // the mount away, and an empty list strips the unit. An unknown item name fails the
    // expectation and goes into the list as null.
    static void Equip(CUnit& unit, const std::vector<const char*>& names)
    {
        std::vector<CGameItemType*> items;
        for (const char* name : names) {
            items.push_back(FindGameItemType(name, 0));
            EXPECT_NE(items.back(), nullptr) << name;
        }
        unit.SetEquipment(items);
        // The lookup hands out a counted reference for each item found. They are given back only
        // after SetEquipment, so the items stay alive during the call.
        for (CGameItemType* item : items) {
            if (item != nullptr) {
                item->Release();
            }
        }
    }

    // A view of a portrait's size, laid out.
    static std::unique_ptr<CUnitSceneViewWindow> MakeView()
    {
        auto view = std::make_unique<CUnitSceneViewWindow>();
        view->SetPosition(100, 80);
        view->SetSize(256, 256);
        // Comes after the position and size, so the viewport is worked out from the final
        // rectangle. The square 256 by 256 gives an aspect of 1, as in the framing test.
        view->UpdateViewport();
        return view;
    }

    // The setters record what is wanted and RefreshScene carries it out, so it has to come last. A
    // camera stored earlier is cleared first, which leaves the choice to the stage or the framing.
    // The defaults ask for type 2, the equip idle, with no particular index.
    static void Show(CUnitSceneViewWindow& view, CUnit* unit, const char* cutScene = "InfoCardCutScene",
                     int32_t type = 2, int32_t index = -1)
    {
        view.ClearCamera();
        view.SetCutSceneName(cutScene);
        view.SetUnit(unit);
        view.SetAnimation(type, index);
        view.RefreshScene();
    }

    static GFXVector3 Eye(const CUnitSceneViewWindow& view)
    {
        GFXVector3 eye;
        // Reads the camera object in use, not the stored target and position that the other
        // GetCamera overload returns. The camera is not checked for null, so call this once the
        // view has been refreshed.
        view.GetCamera()->GetEye(&eye);
        return eye;
    }

    // Returns a borrowed pointer: the reference from GetShownFigure is given back at once, and the
    // figure then lives only as long as the view's node holds it. It is null when there is no
    // figure. Fetch it again after a refresh; the tests compare the pointers to see whether the
    // figure was kept.
    static CSceneNode* Figure(const CUnitSceneViewWindow& view)
    {
        CSceneNode* figure = CUnitSceneViewWindow::GetShownFigure(view.GetUnitNode(), view.IsMountedShown());
        if (figure != nullptr) {
            figure->Release();   // the view's node holds it
        }
        return figure;
    }

    // Looks at direct children only and matches any part of the name. A null node counts as having
    // no such child.
    static bool HasChildNamed(CSceneNode* node, const std::string& part)
    {
        for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
            if (std::string(node->GetChild(i)->GetName()).find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static bool s_MadeResourceManager;
    std::filesystem::path m_PreviousFolder;
};

bool UnitSceneViewTest::s_MadeResourceManager = false;

// The second SetUnit is not followed by a refresh, because a refresh would use up the flags before
// they could be read.
TEST_F(UnitSceneViewTest, SetUnitMarksWhatChanged)
{
    UnitPtr<CUnit> rider = Make("Outriders", 41);
    UnitPtr<CUnit> glowing = Make("UnitViewTest_Glowing", 42);
    UnitPtr<CUnit> walker = Make("Human_Female", 43);
    UnitPtr<CUnit> other = Make("Human_Male", 44);
    struct SCase
    {
        const char* name;
        CUnit* first;
        bool reactOnChange;
        std::function<void()> change;   // between the first SetUnit and the second
        CUnit* second;
        CUnitSceneViewWindow::SDirtyFlags expected;
    };
    // Belongs to the unit type, not to the unit, so setting its scale changes the definition that
    // the whole suite shares.
    CEffectAttachment* glow = glowing->GetUnitType()->GetEffectAttachments().front();
    SmartPtr<CUnitType> otherPack;
    otherPack.Attach(FindUnitTypeByName("UnitViewTest_OtherPack"));
    // Taken before any case swaps the walker's type, so the original can be put back between
    // cases.
    SmartPtr<CUnitType> femaleType(walker->GetUnitType());
    // In the expected flags the first three values are the cut scene, the model and the equipment.
    // The two pack cases make the same change and differ only in the eighth value, which is set
    // when the view was told to react.
    const SCase cases[] = {
        {"same unit: equipment only", walker.get(), false, [] {}, walker.get(), {false, false, true}},
        {"mount taken off", rider.get(), false, [&] { Equip(*rider, {"Item_AshSpear"}); }, rider.get(),
         {true, true, false}},
        // The same unit still takes its equipment over, onto the new figure.
        {"one attachment scale", glowing.get(), false, [&] { glow->SetField("EffectScale", "2"); }, glowing.get(),
         {false, true, true}},
        {"pack changed, reacting", walker.get(), true, [&] { walker->SetUnitType(otherPack.Get()); }, walker.get(),
         {false, true, false, false, false, false, false, true}},
        {"pack changed, not reacting", walker.get(), false, [&] { walker->SetUnitType(otherPack.Get()); },
         walker.get(), {false, true, false}},
        {"another unit", walker.get(), false, [] {}, other.get(), {false, true, false}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case changed, so the order of the cases does not matter: the
        // walker gets its type back, the rider its pony, and the attachment its scale of 1.
        walker->SetUnitType(femaleType.Get());
        Equip(*rider, {"Item_AshSpear", "Item_FellPony"});
        glow->SetField("EffectScale", "1");
        auto view = MakeView();
        view->SetReactOnChange(c.reactOnChange);
        Show(*view, c.first);
        // Taken before the change, so the check below shows that the key covers the attachment's
        // scale and not just which attachments there are.
        const std::string key = view->GetAttachmentKey();
        c.change();
        view->SetUnit(c.second);
        const CUnitSceneViewWindow::SDirtyFlags flags = view->GetDirtyFlags();
        EXPECT_EQ(flags.cutScene, c.expected.cutScene);
        EXPECT_EQ(flags.model, c.expected.model);
        EXPECT_EQ(flags.equipment, c.expected.equipment);
        EXPECT_EQ(flags.reactNow, c.expected.reactNow);
        EXPECT_FALSE(flags.animation);
        if (c.first == glowing.get()) {
            EXPECT_NE(view->GetAttachmentKey(), key);
        }
    }
    walker->SetUnitType(femaleType.Get());
    glow->SetField("EffectScale", "1");
}

TEST_F(UnitSceneViewTest, TheFirstUnitNeverReactsAndTheViewHoldsOneReference)
{
    UnitPtr<CUnit> first = Make("Human_Female", 51);
    UnitPtr<CUnit> second = Make("Human_Male", 52);
    // Later counts are compared with this one, because the test's own pointer already holds
    // references.
    const int32_t before = first->GetRefCount();
    auto view = MakeView();
    view->SetReactOnChange(true);
    view->SetUnit(first.get());
    EXPECT_FALSE(view->GetDirtyFlags().reactNow);
    EXPECT_EQ(first->GetRefCount(), before + 1);
    view->SetUnit(second.get());
    EXPECT_EQ(first->GetRefCount(), before);
    EXPECT_EQ(second->GetRefCount(), before + 1);
    // The same type and index again leave the animation flag as it was.
    view->RefreshScene();
    // The first request for type 2 raises the flag and the refresh clears it. The same request
    // after that changes nothing, so the running animation is not restarted.
    view->SetAnimation(2, -1);
    ASSERT_TRUE(view->GetDirtyFlags().animation);
    view->RefreshScene();
    view->SetAnimation(2, -1);
    EXPECT_FALSE(view->GetDirtyFlags().animation);
    view.reset();
    EXPECT_EQ(second->GetRefCount(), before);
}

TEST_F(UnitSceneViewTest, AnEquippedWeaponMovesOntoTheShownFigureWhoseAnimationGoesOn)
{
    UnitPtr<CUnit> unit = Make("Human_Female", 61);
    auto view = MakeView();
    Show(*view, unit.get());
    CSceneNode* node = view->GetUnitNode();
    CSceneNode* figure = Figure(*view);
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(HasChildNamed(figure, "Item_IronShortsword"));

    // Made after the first Show, so the animation started there is not in the record and anything
    // found below comes from the change of equipment.
    CQueueRecorder recorder;
    Equip(*unit, {"Item_IronShortsword"});
    view->SetUnit(unit.get());
    view->RefreshScene();
    EXPECT_EQ(view->GetUnitNode(), node);
    EXPECT_EQ(Figure(*view), figure);
    EXPECT_TRUE(HasChildNamed(figure, "Item_IronShortsword"));
    // Nothing queued on the figure: only the new node's figure, let go of,
    // had its own animation started.
    EXPECT_EQ(Kinds(recorder.Longest()).find("random"), std::string::npos) << Kinds(recorder.Longest());

    // Taken off again: the blade leaves the figure.
    Equip(*unit, {});
    // Changing the unit's equipment does not reach the view by itself here: SetUnit with the same
    // unit marks it, and the refresh then moves it over.
    view->SetUnit(unit.get());
    view->RefreshScene();
    EXPECT_EQ(Figure(*view), figure);
    EXPECT_FALSE(HasChildNamed(figure, "Item_IronShortsword"));
}

TEST_F(UnitSceneViewTest, AWeaponEquipIdleTheModelLacksBecomesTheEquipIdleAndStays)
{
    UnitPtr<CUnit> unit = Make("Human_Female", 71);
    auto view = MakeView();
    // Has to exist before Show to catch what it queues. As it is declared after the view, it is
    // destroyed first and does not record the view's tear-down.
    CQueueRecorder recorder;
    // Asks for type 68, which this model has no animation for. The view falls back to type 2 but
    // keeps index 0, which is why the random entry below has exactly one candidate.
    Show(*view, unit.get(), "InfoCardCutScene", 68, 0);
    EXPECT_EQ(view->GetAnimationType(), 2);
    const std::vector<CQueueRecorder::SEntry>& entries = recorder.Longest();
    ASSERT_EQ(entries.size(), 2u) << Kinds(entries);
    EXPECT_EQ(entries[0].info.kind, "stop");
    EXPECT_EQ(entries[1].info.kind, "random");
    EXPECT_EQ(entries[1].info.candidates, 1);

    // The next refresh asks for the type kept.
    view->SetAnimation(2, 0);
    EXPECT_FALSE(view->GetDirtyFlags().animation);
}

TEST_F(UnitSceneViewTest, AnAttackPlaysOnceThenAnEquipIdleHoldsFromItsEnd)
{
    UnitPtr<CUnit> unit = Make("Human_Female", 81);
    auto view = MakeView();
    CQueueRecorder recorder;
    Show(*view, unit.get(), "InfoCardCutScene", 17, -1);
    const std::vector<CQueueRecorder::SEntry>& entries = recorder.Longest();
    // Compares the whole sequence and ends the test on a mismatch, so the entries at index 1 and 2
    // can be used below without a range check.
    ASSERT_EQ(Kinds(entries), "stop(-1) once-hold(17) random(2)");
    auto* attack = dynamic_cast<CAnimationLoopQueueEntry*>(entries[1].entry.Get());
    ASSERT_NE(attack, nullptr);
    EXPECT_GT(attack->GetDuration(), 0.1f);
    // The idle is queued at the same time as the attack, and its delay equals the attack's length,
    // so it sets in as the attack ends.
    EXPECT_FLOAT_EQ(entries[2].info.delay, attack->GetDuration());
    EXPECT_FLOAT_EQ(entries[2].info.blendIn, 0.5f);
    EXPECT_GT(entries[2].info.candidates, 0);
}

TEST_F(UnitSceneViewTest, TheCutSceneComesFromThePackOrTheTypeOrTheFramingTakesOver)
{
    UnitPtr<CUnit> plain = Make("Human_Female", 91);
    UnitPtr<CUnit> ownPack = Make("UnitViewTest_OwnPack", 92);
    struct SCase
    {
        const char* name;
        CUnit* unit;
        const char* type;
        const char* looked;   // the name looked up, in the warning
        bool attached;        // a cut scene staged
    };
    // The type is first looked up in the unit's pack, then in the default one, and failing both it
    // is used as the scene's own name. "Walking" leads through the unit's pack to WalkerScene.
    // "InfoCardCutScene" leads there to a scene that does not exist, and the view then frames the
    // figure instead of trying the default pack.
    const SCase cases[] = {
        {"the default pack names it", plain.get(), "InfoCardCutScene", nullptr, true},
        {"no pack lists it: the name itself", plain.get(), "WalkerScene", nullptr, true},
        {"nothing of the name: framed", plain.get(), "NoSuchScene", "NoSuchScene", false},
        {"the unit's pack first", ownPack.get(), "Walking", nullptr, true},
        {"the unit's pack names a missing scene", ownPack.get(), "InfoCardCutScene", "UnitViewTest_NoSuchStage",
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        auto view = MakeView();
        Show(*view, c.unit, c.type);
        EXPECT_EQ(view->GetCutScene() != nullptr, c.attached);
        const bool warned = c.looked != nullptr;
        if (warned) {
            const std::string warning = std::string("WARNING: No cutscene of internal name ") + c.looked +
                                        " found, using subpack type name " + c.type +
                                        ".  Will default to default camera based on unit bound box";
            EXPECT_NE(log.Read().find(warning), std::string::npos) << log.Read();
        } else {
            EXPECT_EQ(log.Read().find("No cutscene"), std::string::npos) << log.Read();
        }
        // A camera is stored exactly when the framing took over; with a staged cut scene it stays
        // unset.
        EXPECT_EQ(view->IsCameraSet(), warned);
        ASSERT_NE(view->GetUnitNode(), nullptr);
        if (warned) {
            CBoundingBox box;
            view->GetUnitNode()->GetBoundingBox(&box);
            float target[3];
            float position[3];
            view->GetCamera(target, position, nullptr);
            // The framing aims at half the height of the box and stands level with that point. Its
            // 189 degrees put the eye on the negative z side, whereas the InfoCardCutScene cameras
            // in the next test have a positive z.
            EXPECT_NEAR(target[1], box.GetExtent(1) / 2.0f, 0.01f);
            EXPECT_NEAR(Eye(*view).y, target[1], 0.01f);
            EXPECT_LT(Eye(*view).z, 0.0f);
        }
    }
}

TEST_F(UnitSceneViewTest, ARiderIsSeenThroughTheMountedCamera)
{
    struct SCase
    {
        const char* type;
        bool mounted;
        GFXVector3 camera;   // InfoCardCutScene's
    };
    const SCase cases[] = {
        {"Outriders", true, {-90.0f, 70.0f, 250.0f}},
        {"Human_Male", false, {0.0f, 48.0f, 190.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        UnitPtr<CUnit> unit = Make(c.type, 101);
        if (c.mounted) {
            Equip(*unit, {"Item_AshSpear", "Item_FellPony"});
        }
        auto view = MakeView();
        Show(*view, unit.get());
        EXPECT_EQ(view->IsMountedShown(), c.mounted);
        const GFXVector3 eye = Eye(*view);
        EXPECT_NEAR(eye.x, c.camera.x, 0.01f);
        EXPECT_NEAR(eye.y, c.camera.y, 0.01f);
        EXPECT_NEAR(eye.z, c.camera.z, 0.01f);
        // The rider wears the equipment, on the mount that stands in the group.
        CSceneNode* figure = Figure(*view);
        ASSERT_NE(figure, nullptr);
        SmartPtr<CSceneNode> first;
        void* face = nullptr;
        // The interface pointer and the member both come with a reference of their own: the first
        // is released by hand, the second is taken over by the smart pointer.
        ASSERT_TRUE(view->GetUnitNode()->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &face));
        auto* stack = static_cast<IMultiCharacterGraphic*>(face);
        first.Attach(stack->GetMember(0));
        stack->Release();
        // For a rider, member 0 is the mount and the shown figure is someone else in the group. On
        // foot, member 0 is the shown figure itself.
        EXPECT_EQ(first.Get() != figure, c.mounted);
    }
}

TEST_F(UnitSceneViewTest, AUnitTypeWithoutAModelLeavesTheViewEmpty)
{
    UnitPtr<CUnit> unit = Make("UnitViewTest_NoModel", 111);
    CTestLog log;
    auto view = MakeView();
    Show(*view, unit.get());
    EXPECT_EQ(view->GetUnitNode(), nullptr);
    EXPECT_NE(log.Read().find("WARNING: "), std::string::npos);
    // The flag is cleared although nothing could be built, so later refreshes do not try the same
    // type again.
    EXPECT_FALSE(view->GetDirtyFlags().model);
    // Reset and a null unit are just as quiet.
    view->ResetScene();
    view->SetUnit(nullptr);
    view->RefreshScene();
    EXPECT_EQ(view->GetUnitNode(), nullptr);
}

TEST_F(UnitSceneViewTest, ResetSceneTakesTheFigureOutAndTheNextRefreshBuildsIt)
{
    UnitPtr<CUnit> unit = Make("Human_Female", 121);
    auto view = MakeView();
    Show(*view, unit.get());
    // A reference of the test's own keeps the node alive after the reset, so its missing parent
    // can still be checked.
    SmartPtr<CSceneNode> node(view->GetUnitNode());
    ASSERT_TRUE(node);
    ASSERT_NE(node->GetParent(), nullptr);
    view->ResetScene();
    EXPECT_EQ(view->GetUnitNode(), nullptr);
    EXPECT_EQ(node->GetParent(), nullptr);
    // The view keeps its unit through the reset, so the raised flag is enough for the refresh
    // below to rebuild the figure without another SetUnit.
    EXPECT_TRUE(view->GetDirtyFlags().model);
    view->RefreshScene();
    ASSERT_NE(view->GetUnitNode(), nullptr);
    EXPECT_NE(view->GetUnitNode()->GetParent(), nullptr);
}

TEST_F(UnitSceneViewTest, TheCameraKeysMoveTheStoredCameraAndClampTheFieldOfView)
{
    auto view = MakeView();
    const float target[3] = {0.0f, 40.0f, 0.0f};
    const float position[3] = {0.0f, 40.0f, -200.0f};
    // The key code carries the Ctrl state in bit 0x4000, so a plain 'V' is a different key from
    // 0x4000 | 'V'.
    const auto press = [&](uint32_t key) {
        view->HandleMessage(view.get(), MakeMWinMessage(MWIN_KEY_DOWN, view->GetId()), key, 0);
    };
    struct SCase
    {
        const char* name;
        float start;
        uint32_t key;
        float fieldOfView;
    };
    // One step is about 0.157: 3.0 would become 3.157 and stops at pi, 1.0 becomes 1.157, and 0.1
    // would fall below zero and stops at pi/20.
    const SCase cases[] = {
        {"Ctrl+C at 3.0 stops at pi", 3.0f, 0x4000 | 'C', TEST_PI},
        {"Ctrl+C widens", 1.0f, 0x4000 | 'C', 1.0f + TEST_PI / 20.0f},
        {"Ctrl+V at 0.1 stops at pi/20", 0.1f, 0x4000 | 'V', TEST_PI / 20.0f},
        {"V without Ctrl", 1.0f, 'V', 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetCamera(target, position, c.start);
        press(c.key);
        float fieldOfView = 0.0f;
        view->GetCamera(nullptr, nullptr, &fieldOfView);
        EXPECT_NEAR(fieldOfView, c.fieldOfView, 1e-5f);
    }
    view->SetCamera(target, position, 0.6f);
    view->SetCameraStep(5.0f);
    // D moves the target by the step, x from 0 to 5, and leaves the position alone. W moves the
    // position, z from -200 to -195.
    press(0x4000 | 'D');
    press(0x4000 | 'W');
    float movedTarget[3];
    float movedPosition[3];
    view->GetCamera(movedTarget, movedPosition, nullptr);
    EXPECT_FLOAT_EQ(movedTarget[0], 5.0f);
    EXPECT_FLOAT_EQ(movedPosition[2], -195.0f);
    // Applied at once.
    EXPECT_NEAR(Eye(*view).z, -195.0f, 0.01f);

    CTestLog log;
    // Writes the stored camera to the log, position before target. The expected text repeats the
    // values the two moves above left behind.
    press(0x2D);   // Insert
    EXPECT_NE(log.Read().find("CAMERA POSITION: 0.000000 40.000000 -195.000000\nCAMERA TARGET: 5.000000"),
              std::string::npos)
        << log.Read();
}
