/*
 * Checks how the particle page fills its lists, writes a chosen effect to the log as XML, and puts
 * it on a unit type or on an item's model. The fixture builds the page and its surroundings for
 * each test. The tests then act through list selections, entry fields and button messages, and
 * read back the lists, the log, the popup queue and the owners' attachment counts. An object is
 * selected before an attachment point, because choosing the object lists the points anew. Tests
 * that compare attachment point names start a draw manager before they select an object.
 */
#include "game/Screens/FrontEnd/CreateSovereignParticleEditorSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/KeyMapManager.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/MapKeyTables.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// SetUp registers these and TearDown unregisters them by the same list, so a name added here is
// cleaned up as well.
constexpr const char* PARTICLE_TEST_EFFECTS[] = {"Fx_Test_Sparks", "Fx_Test_Embers"};
constexpr int32_t PARTICLE_TEST_MESSAGE_BOX = 61;

// A blade with two models for the "Slim" figures: the install's bar (one
// locator, one local frame) and a file that is not there.
const char* const PARTICLE_TEST_ITEMS_XML =
    "<Defs>"
    "<GameItemTypeArtDef InternalName='Art_ParticleBlade'>"
    "<GameItemTypeModelPack InternalName='Slim'><SupportedUnitModelType>Slim</SupportedUnitModelType>"
    "<GameItemTypeModel InternalName='Bar'><ModelFile>Gfx/Models/TestBar.hkb</ModelFile></GameItemTypeModel>"
    "<GameItemTypeModel InternalName='Gone'><ModelFile>Gfx/Models/NoSuchBlade.hkb</ModelFile></GameItemTypeModel>"
    "</GameItemTypeModelPack>"
    "</GameItemTypeArtDef>"
    "</Defs>";
// ArtDef ties the blade to the art definition above by its internal name, so the two strings have
// to agree. The page's two blade lines come from the two models of that art.
const char* const PARTICLE_TEST_BLADE_XML =
    "<DisplayName>Test Blade</DisplayName><Type>Weapon</Type><WeaponType>OneHanded</WeaponType>"
    "<CanBeEquipped>1</CanBeEquipped><ArtDef>Art_ParticleBlade</ArtDef>";

// The null device's draw manager, made global for the test, so that the
// page's model files load through its animation core as in the game.
class CParticleTestDrawManager
{
public:
    // The factory is set before Initialize, so that the device starts on the null adapter. The
    // result is kept for IsStarted because a gtest ASSERT cannot be used in a constructor.
    CParticleTestDrawManager()
    {
        CD3D9RendererDriver::SetAdapterFactory(&MakeAdapter);
        SetDrawManager(&m_DrawManager);
        bool windowed = true;
        uint32_t samples = 0;
        m_Started = SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples));
    }
    // Shuts the manager down while it is still the global one, then clears the global pointer
    // before the member it points to is destroyed. The tests hold this object as a local, so it is
    // gone before TearDown deletes the page.
    ~CParticleTestDrawManager()
    {
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
    }
    bool IsStarted() const { return m_Started; }

private:
    static platform::IGfxAdapter* MakeAdapter() { return new platform::CNullGfxAdapter(); }

    // The global draw manager pointer holds this member's address, so the object must stay where
    // it was built.
    CNullDrawManager m_DrawManager;
    bool m_Started = false;
};

std::vector<std::string> ListTexts(const ListBox* list)
{
    std::vector<std::string> texts;
    // The null test stands in the loop's condition, ahead of GetItemCount, so a null list gives an
    // empty vector.
    for (int32_t i = 0; list != nullptr && i < int32_t(list->GetItemCount()); ++i) {
        texts.push_back(list->GetItemText(list->GetItemAt(i)));
    }
    return texts;
}

// Gives the first line whose text matches, or -1 when there is none or the list is null. Callers
// check for -1 before they use the result as a line.
int32_t LineOf(const ListBox* list, const char* text)
{
    const std::vector<std::string> texts = ListTexts(list);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text) {
            return int32_t(i);
        }
    }
    return -1;
}

// The log's lines from the first "<EffectAttachment>" on, without the
// log's prefixes.
std::vector<std::string> ExportedLines(const std::string& log)
{
    std::vector<std::string> lines;
    size_t at = log.find("<EffectAttachment>");
    // Without an export the result is empty, so the caller's comparison fails and prints the
    // missing lines.
    if (at == std::string::npos) {
        return lines;
    }
    // Steps back to the start of the line that holds the tag. If no newline comes before it, the
    // tag is on the log's first line and reading starts at 0.
    at = log.rfind('\n', at);
    at = at == std::string::npos ? 0 : at + 1;
    while (at < log.size()) {
        const size_t end = log.find('\n', at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The cut falls on the tab if one comes before the first '<', so the indent survives while
        // the prefix goes. With a prefix of six characters an indented line has its tab at 6 and
        // '<' at 7 and is cut at 6; an outer tag has no tab and is cut at its '<'.
        const size_t tag = line.find('<');
        const size_t tab = line.find('\t');
        line = line.substr(tab != std::string::npos && tab < tag ? tab : tag);
        lines.push_back(line);
        // The closing tag ends the block, so later log output stays out. A last line without a
        // newline must also stop here: npos plus one wraps to 0 and would read the log again from
        // its start.
        if (line == "</EffectAttachment>" || end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return lines;
}
} // namespace

// The page alone (no creator) as the creator makes it, from the install's
// layout and table, under a plain root with the game's popup manager; two
// effects of the test's own registered; a "Slim" unit type of the bar's
// model wearing the blade.
class CreateSovereignParticleEditorTest : public CGameItemTypeTest
{
protected:
    CreateSovereignParticleEditorTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        std::error_code error;
        // The model paths are relative, so the test runs from the data folder. The error_code
        // overloads report a failure without throwing.
        m_PreviousFolder = std::filesystem::current_path(error);
        std::filesystem::current_path(GetTestDataDir(), error);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/CreateSovereignParticleEditorSubWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        for (const char* name : PARTICLE_TEST_EFFECTS) {
            auto* effect = new CEffectSequencerBlueprint();
            effect->SetInternalName(name, 1);
            effect->SetName(name);
            effect->SetKeepAlive(0);
            RegisterEffectSequencer(effect);
        }
        ReadXml(PARTICLE_TEST_ITEMS_XML);
        m_Blade = ReadItem("Item_ParticleBlade", PARTICLE_TEST_BLADE_XML);
        // A fatal failure in SetUp skips the test body, but TearDown still runs, perhaps with no
        // page made yet.
        ASSERT_TRUE(m_Blade);
        m_Type.Reset(new CUnitType());
        m_Type->SetKeepAlive(0);
        // The body uses the same file as the blade's first model, so both must list the same
        // attachment points. The model type "Slim" is the one the blade's model pack names as
        // supported.
        m_Type->SetModelPath("Gfx/Models/TestBar.hkb");
        m_Type->SetUnitModelType("Slim");
        m_Type->AddEquipment(m_Blade.Get());
        ASSERT_EQ(m_Type->GetEquipmentCount(), 1);

        // The layouts, the strings, the popup manager, the effects and the worn blade are all in
        // place by now. The unit type is given before Show, and the tests expect the lists to be
        // full once these calls are done.
        m_Page = new CCreateSovereignParticleEditorSubWnd(&m_Root);
        m_Page->LoadResources();
        m_Page->Initialize();
        m_Page->SetUnitType(m_Type.Get());
        m_Page->Show();
    }

    // Takes the page down while the unit type and the blade are still held, because the page's end
    // removes a tried attachment from its owner. The effects go after the page that lists them,
    // and the working folder is restored for the tests that follow.
    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        m_Page = nullptr;
        // The page's end counts as done only after this call, which is why it comes before the
        // caches are cleared and the types released.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_Type.Reset();
        m_Blade.Reset();
        for (const char* name : PARTICLE_TEST_EFFECTS) {
            UnregisterEffectSequencer(name);
        }
        std::error_code error;
        std::filesystem::current_path(m_PreviousFolder, error);
        CGameItemTypeTest::TearDown();
    }

    // A failed ASSERT returns from this helper only, so the calling test goes on and may report
    // further failures.
    void SelectLine(ListBox* list, int32_t line)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->SelectItemAt(line, true), 1) << "line " << line;
    }

    void SelectEffect(const char* name)
    {
        // The line is looked up by text, so the tests do not depend on the order of the list or on
        // other effects registered beside these two.
        const int32_t line = LineOf(m_Page->GetEffectList(), name);
        ASSERT_GE(line, 0) << name;
        SelectLine(m_Page->GetEffectList(), line);
    }

    // The messages boxes queued ("NoSequencer" each), which then leave the queue.
    size_t TakeNoEffectBoxes()
    {
        size_t boxes = 0;
        // Request 0 is read and removed each time, so the next one moves up and the loop ends with
        // an empty queue. Other popups are removed too but not counted, and so cannot leak into a
        // later call.
        while (m_Manager.GetQueueLength() > 0) {
            // This is a reference into the queue, so it must not be used after RemoveRequestAt.
            const CPopupRequest& request = m_Manager.GetRequestAt(0);
            const auto* box = dynamic_cast<const CMessageBoxData*>(request.GetMessageData());
            if (request.m_PopupId == PARTICLE_TEST_MESSAGE_BOX && box != nullptr &&
                box->GetMessageText() == m_Page->GetString("NoSequencer", 0, 0)) {
                ++boxes;
            }
            m_Manager.RemoveRequestAt(0);
        }
        return boxes;
    }

    // Declared before the manager, which takes its address in the constructor: members are built
    // in this order and destroyed in reverse.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CCreateSovereignParticleEditorSubWnd* m_Page = nullptr;   // the root's tree deletes it
    SmartPtr<CGameItemType> m_Blade;
    SmartPtr<CUnitType> m_Type;
    std::filesystem::path m_PreviousFolder;
};

TEST_F(CreateSovereignParticleEditorTest, ShowFillsTheEffectsAndTheObjectsOfTheWornItems)
{
    ASSERT_NE(m_Page->GetEffectList(), nullptr);
    ASSERT_NE(m_Page->GetObjectList(), nullptr);
    ASSERT_NE(m_Page->GetAttachmentList(), nullptr);
    // One line an effect, its value the name's index.
    const ListBox* effects = m_Page->GetEffectList();
    // Compared with the page's own names and not with 2, since the registry may hold more effects
    // than the test's.
    ASSERT_EQ(effects->GetItemCount(), m_Page->GetEffectNames().size());
    for (const char* name : PARTICLE_TEST_EFFECTS) {
        const int32_t line = LineOf(effects, name);
        ASSERT_GE(line, 0) << name;
        EXPECT_EQ(m_Page->GetEffectNames()[size_t(effects->GetItemAt(line)->value)], name);
    }
    // The body first, then each model of the blade by its display name and
    // number, all valued by the item's place among the equipment plus one.
    EXPECT_EQ(ListTexts(m_Page->GetObjectList()),
              (std::vector<std::string>{m_Page->GetString("DefaultObject", 0, 0), "Test Blade(0)", "Test Blade(1)"}));
    EXPECT_EQ(m_Page->GetObjectList()->GetItemAt(0)->value, 0);
    EXPECT_EQ(m_Page->GetObjectList()->GetItemAt(2)->value, 1);
    EXPECT_EQ(m_Page->GetObjectCount(), 2u);
    EXPECT_EQ(m_Page->GetAttachmentList()->GetItemCount(), 0u);
    // The entry fields start at no offset, no turn and scale 1.
    EXPECT_STREQ(m_Page->GetEntryFieldText(CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_X), "0.0");
    EXPECT_STREQ(m_Page->GetEntryFieldText(CCreateSovereignParticleEditorSubWnd::CONTROL_SCALE), "1.0");
}

TEST_F(CreateSovereignParticleEditorTest, ChoosingAnObjectListsTheAttachmentPointsOfItsModel)
{
    CParticleTestDrawManager drawManager;
    ASSERT_TRUE(drawManager.IsStarted());
    // The body's model, the blade's bar, and the blade's missing file.
    struct SCase
    {
        const char* name;
        int32_t line;
        bool named;
    };
    // The missing file comes last, right after a model with points, so names left over from the
    // bar would show up as a failure.
    const SCase cases[] = {{"body", 0, true}, {"bar", 1, true}, {"missing file", 2, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Through the list's notice, as a click on the line arrives.
        SelectLine(m_Page->GetObjectList(), c.line);
        const std::vector<std::string> lines = ListTexts(m_Page->GetAttachmentList());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], m_Page->GetString("RootAttach", 0, 0));
        // The root line stands for no point, so its value lies outside the indexes of the names,
        // which start at 0.
        EXPECT_EQ(m_Page->GetAttachmentList()->GetItemAt(0)->value, -1);
        // The root line is the extra one: two names make three lines, and the missing file's empty
        // names make one.
        EXPECT_EQ(lines.size(), m_Page->GetAttachmentNames().size() + 1);
        if (c.named) {
            // The bar's locator, then its skeleton's frame.
            EXPECT_EQ(m_Page->GetAttachmentNames(), (std::vector<std::string>{"Top", "Hand"}));
            EXPECT_EQ(m_Page->GetAttachmentList()->GetItemAt(2)->value, 1);
        } else {
            EXPECT_TRUE(m_Page->GetAttachmentNames().empty());
        }
    }
}

TEST_F(CreateSovereignParticleEditorTest, ExportWritesTheAttachmentTemplate)
{
    CParticleTestDrawManager drawManager;
    ASSERT_TRUE(drawManager.IsStarted());
    SelectEffect("Fx_Test_Embers");
    SelectLine(m_Page->GetObjectList(), 0);
    m_Page->SetEntryField(CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_Y, "2.5", 16);
    m_Page->SetEntryField(CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_Z, "-1", 16);
    m_Page->SetEntryField(CCreateSovereignParticleEditorSubWnd::CONTROL_SCALE, "oops", 16);
    struct SCase
    {
        const char* name;
        int32_t attachmentLine;
        std::vector<std::string> lines;
    };
    // The part both cases share. Numbers come out with six decimals, so "2.5" becomes 2.500000 and
    // "-1" becomes -1.000000, while fields not set here keep their starting 0.
    const std::vector<std::string> tail = {
        "\t<EffectName>Fx_Test_Embers</EffectName>",
        "\t<EffectPosition>0.000000,2.500000,0.000000</EffectPosition>",
        "\t<EffectRotation>0.000000,0.000000,-1.000000</EffectRotation>",
        // What atof makes of a word.
        "\t<EffectScale>0.000000</EffectScale>",
        "</EffectAttachment>",
    };
    std::vector<std::string> withPoint = {"<EffectAttachment>", "\t<Attachment>Hand</Attachment>"};
    withPoint.insert(withPoint.end(), tail.begin(), tail.end());
    std::vector<std::string> rootOnly = {"<EffectAttachment>"};
    rootOnly.insert(rootOnly.end(), tail.begin(), tail.end());
    // The root case runs second, so it also shows that the "Hand" of the first export is not
    // carried over.
    const SCase cases[] = {
        {"an attachment point", 2, withPoint},
        {"RootAttach writes no attachment", 0, rootOnly},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own log, because ExportedLines returns only the first block it finds.
        CTestLog log;
        SelectLine(m_Page->GetAttachmentList(), c.attachmentLine);
        // Through the button's notice, as the click arrives.
        EXPECT_EQ(m_Page->HandleMessage(m_Page, MakeMWinMessage(MWIN_BUTTON_CLICKED,
                                                                CCreateSovereignParticleEditorSubWnd::CONTROL_EXPORT),
                                        0, 0),
                  1);
        EXPECT_EQ(ExportedLines(log.Read()), c.lines);
    }
    EXPECT_EQ(TakeNoEffectBoxes(), 0u);
}

TEST_F(CreateSovereignParticleEditorTest, WithoutAnEffectExportAndApplyOnlyTellThePlayer)
{
    ListBox* effects = m_Page->GetEffectList();
    const size_t before = m_Type->GetEffectAttachments().size();
    // None selected; then a line the list holds but the names do not (a
    // line index equal to the name count is past the end).
    for (int32_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        if (extra != 0) {
            // The new line's value is one past the last index: with two names it is 2, while only
            // 0 and 1 are valid. The list had one line a name, so the line added at the end also
            // sits at that index.
            effects->AddItem("Fx_Not_Listed", int32_t(m_Page->GetEffectNames().size()), ListBox::PLACE_END, 0, 0);
            SelectLine(effects, int32_t(m_Page->GetEffectNames().size()));
        }
        CTestLog log;
        EXPECT_EQ(m_Page->ExportAttachment(), 0);
        EXPECT_EQ(m_Page->ApplyAttachment(), 0);
        EXPECT_EQ(log.Count("<EffectAttachment>"), 0u);
        // One box from the export and one from the apply. Taking them here leaves the queue empty
        // for the next pass.
        EXPECT_EQ(TakeNoEffectBoxes(), 2u);
        EXPECT_EQ(m_Type->GetEffectAttachments().size(), before);
        EXPECT_EQ(m_Page->GetCurrentAttachment(), nullptr);
    }
}

TEST_F(CreateSovereignParticleEditorTest, ApplyTwiceReplacesTheAttachment)
{
    SelectEffect("Fx_Test_Sparks");
    m_Page->SetEntryField(CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_X, "1.5", 16);
    m_Page->SetEntryField(CCreateSovereignParticleEditorSubWnd::CONTROL_SCALE, "2", 16);
    // On the body: the unit type's list.
    SelectLine(m_Page->GetObjectList(), 0);
    const size_t before = m_Type->GetEffectAttachments().size();
    ASSERT_EQ(m_Page->ApplyAttachment(), 1);
    // This reference keeps the first attachment alive after it is replaced, so the address
    // comparison below cannot be fooled by reused memory.
    SmartPtr<CEffectAttachment> first(m_Page->GetCurrentAttachment());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetEffectName(), "Fx_Test_Sparks");
    EXPECT_FLOAT_EQ(first->GetEffectPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(first->GetEffectScale(), 2.0f);
    EXPECT_TRUE(first->GetAttachmentPoint().empty());
    EXPECT_EQ(m_Type->GetEffectAttachments().size(), before + 1);

    // Again on the body: the first goes, the second takes its place.
    SelectEffect("Fx_Test_Embers");
    ASSERT_EQ(m_Page->HandleMessage(m_Page, MakeMWinMessage(MWIN_BUTTON_CLICKED,
                                                            CCreateSovereignParticleEditorSubWnd::CONTROL_APPLY),
                                    0, 0),
              1);
    CEffectAttachment* second = m_Page->GetCurrentAttachment();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_EQ(second->GetEffectName(), "Fx_Test_Embers");
    // One taken off and one put on, so the count stays one above the start and does not grow to
    // two.
    ASSERT_EQ(m_Type->GetEffectAttachments().size(), before + 1);
    EXPECT_EQ(m_Type->GetEffectAttachments().back(), second);
    // Only the test still holds the first.
    EXPECT_EQ(first->GetRefCount(), 1);

    // Then on the blade's first model: off the type, onto the model.
    SelectLine(m_Page->GetObjectList(), 1);
    ASSERT_EQ(m_Page->ApplyAttachment(), 1);
    CGameItemTypeModel* owner = m_Page->GetAttachmentOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(m_Type->GetEffectAttachments().size(), before);
    // Counted after the first apply, so the repeat must leave it unchanged: the old attachment
    // goes before the new one counts.
    const int32_t onModel = owner->GetEffectAttachmentCount();
    EXPECT_GE(onModel, 1);
    ASSERT_EQ(m_Page->ApplyAttachment(), 1);
    EXPECT_EQ(owner->GetEffectAttachmentCount(), onModel);

    // The page's end takes its experiment off the item's model.
    m_Root.DeleteAllChildren();
    // The page is deleted by now, so the pointer is dropped. TearDown repeats these calls on a
    // root without children.
    m_Page = nullptr;
    RunDeferredDeletion(1);
    EXPECT_EQ(owner->GetEffectAttachmentCount(), onModel - 1);
}

TEST_F(CreateSovereignParticleEditorTest, ClosingTheCreatorTakesTheTriedEffectOffTheItem)
{
    SelectEffect("Fx_Test_Sparks");
    SelectLine(m_Page->GetObjectList(), 2);
    ASSERT_EQ(m_Page->ApplyAttachment(), 1);
    // Held by the test, because the page lets go of its owner once the unit type is taken away.
    SmartPtr<CGameItemTypeModel> owner(m_Page->GetAttachmentOwner());
    ASSERT_TRUE(owner);
    const int32_t withEffect = owner->GetEffectAttachmentCount();
    // The creator's hiding takes the unit type from its pages.
    m_Page->SetUnitType(nullptr);
    EXPECT_EQ(owner->GetEffectAttachmentCount(), withEffect - 1);
    EXPECT_EQ(m_Page->GetCurrentAttachment(), nullptr);
    EXPECT_EQ(m_Page->GetObjectCount(), 0u);
    // The body's line goes as well, so without a unit type the list is empty and not left with its
    // default object.
    EXPECT_EQ(m_Page->GetObjectList()->GetItemCount(), 0u);
}

TEST_F(CreateSovereignParticleEditorTest, ApplyWithoutUnitTypeDoesNothing)
{
    m_Page->SetUnitType(nullptr);
    // An effect is chosen, so the missing unit type is the only reason left for the 0. The effect
    // list still holds its lines after the type is gone.
    SelectEffect("Fx_Test_Sparks");
    EXPECT_EQ(m_Page->ApplyAttachment(), 0);
    EXPECT_EQ(m_Page->GetCurrentAttachment(), nullptr);
    // Without a unit type the apply fails silently, unlike the missing effect, which queues a box.
    EXPECT_EQ(TakeNoEffectBoxes(), 0u);
}

TEST_F(CreateSovereignParticleEditorTest, TheCreatorsKeysAreTheDeveloperSwitches)
{
    // Ctrl+I, Ctrl+U and Ctrl+P in that order, plain commands.
    struct SRow
    {
        int32_t key;
        int32_t command;
    };
    // The commands run 1, 0, 2 down the rows, so a command number is not a row index.
    const SRow rows[] = {{'I', 1}, {'U', 0}, {'P', 2}};
    const SKeyBinding* table = GetCreateSovereignWndKeys();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].keyCode, rows[i].key);
        EXPECT_EQ(table[i].modifiers, 0x4000);
        EXPECT_EQ(table[i].command, rows[i].command);
        EXPECT_EQ(table[i].eventMask, 1);
        EXPECT_EQ(table[i].stateBits, 0);
    }
    // The row after the three keys ends the table and is told by its event mask alone, so a fourth
    // key would have to go before it.
    EXPECT_EQ(table[3].eventMask, KEY_BINDING_END);
    // The page takes the creator's map while it is shown.
    EXPECT_EQ(m_Page->GetKeyMapName(), "CreateSovereignWndKeys");
}
