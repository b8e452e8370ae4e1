// The install's layouts, texts and definitions the custom faction editor
// builds on: every control the editor and its rows bind, of the kind they
// take it as, inside its parent on a 1024 x 768 screen, the rows as wide as
// the list at most; every text key the editor, the rows and the race box
// look up; the races a custom faction starts from (each with a male unit
// type that has a model), the strengths and weaknesses of kind "Player"
// the editor's points are tested with, and a crest picture for the default
// crest and every crest name the editor steps through.
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionColorEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/FrontEnd/NameRaceMessageData.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/World/GameText.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int32_t TEXT = LAYOUT_TYPE_STATIC_TEXT;
constexpr int32_t BUTTON = LAYOUT_TYPE_BUTTON;
constexpr int32_t ENTRY = LAYOUT_TYPE_STRING;
// A check box is a button made from the "Checkbox" tag; the 3D view is a
// control type of the game's own, known by its tag.
constexpr int32_t CHECK_BOX = -1;
constexpr int32_t UNIT_VIEW = -2;

struct SCustomizeFactionLayout
{
    const char* name;
    const char* const* controls;
    int32_t count;
    std::map<int32_t, int32_t> kinds;   // control index -> kind; unlisted ones: static text
};

std::vector<SCustomizeFactionLayout> CustomizeFactionLayouts()
{
    using W = CCustomizeFactionWnd;
    std::map<int32_t, int32_t> editor = {
        {W::CONTROL_NAME, ENTRY},          {W::CONTROL_SHORT_NAME, ENTRY},
        {W::CONTROL_RANDOM_NAME, BUTTON},  {W::CONTROL_TAB_1, BUTTON},
        {W::CONTROL_TAB_2, BUTTON},        {W::CONTROL_TAB_3, BUTTON},
        {W::CONTROL_TAB_4, BUTTON},        {W::CONTROL_CREST_NEXT, BUTTON},
        {W::CONTROL_CREST_BACK, BUTTON},   {W::CONTROL_KINGDOM, CHECK_BOX},
        {W::CONTROL_EMPIRE, CHECK_BOX},    {W::CONTROL_CANCEL, BUTTON},
        {W::CONTROL_SAVE, BUTTON},         {W::CONTROL_LOAD, BUTTON},
        {W::CONTROL_OPTION_LIST, LAYOUT_TYPE_LIST_GRID},
        {W::CONTROL_DESCRIPTION, ENTRY},   {W::CONTROL_DESCRIPTION_SCROLL, LAYOUT_TYPE_SCROLL_BAR},
        {W::CONTROL_CREST_IMAGE, LAYOUT_TYPE_PICTURE_FRAME},
        {W::CONTROL_RACE_SPINNER, LAYOUT_TYPE_SPINNER},
        {W::CONTROL_UNIT_SCENE, UNIT_VIEW}};
    return {
        {"CustomizeFactionWnd", W::GetControlNames(), W::CONTROL_COUNT, editor},
        {"CustomizeFactionStatEntryWnd", CCustomizeFactionAbilityEntryWnd::GetControlNames(),
         CCustomizeFactionAbilityEntryWnd::CONTROL_COUNT,
         {{CCustomizeFactionAbilityEntryWnd::CONTROL_BACK, LAYOUT_TYPE_FRAME},
          {CCustomizeFactionAbilityEntryWnd::CONTROL_CHECKBOX, CHECK_BOX}}},
        {"CustomizeFactionColorEntryWnd", CCustomizeFactionColorEntryWnd::GetControlNames(),
         CCustomizeFactionColorEntryWnd::CONTROL_COUNT,
         {{CCustomizeFactionColorEntryWnd::CONTROL_BACK, LAYOUT_TYPE_FRAME},
          {CCustomizeFactionColorEntryWnd::CONTROL_SWATCH, LAYOUT_TYPE_FRAME}}},
    };
}

struct SFactionRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool Holds(const SFactionRect& inner) const
    {
        return inner.left >= left && inner.top >= top && inner.left + inner.width <= left + width &&
               inner.top + inner.height <= top + height;
    }
};

// One layout's records by name, with each record's rectangle on the screen.
class CFactionLayoutView
{
public:
    explicit CFactionLayoutView(const char* name)
    {
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(name);
        if (records == nullptr) {
            return;
        }
        for (const SLayoutRecord& record : *records) {
            m_Records[record.name] = &record;
        }
    }

    bool Loaded() const { return !m_Records.empty(); }
    const SLayoutRecord* Find(const std::string& name) const
    {
        const auto found = m_Records.find(name);
        return found != m_Records.end() ? found->second : nullptr;
    }
    SFactionRect RectOf(const SLayoutRecord& record) const
    {
        SFactionRect rect{record.left, record.top, record.width, record.height};
        for (const SLayoutRecord* parent = Find(record.parentName); parent != nullptr;
             parent = Find(parent->parentName)) {
            rect.left += parent->left;
            rect.top += parent->top;
        }
        return rect;
    }

private:
    std::map<std::string, const SLayoutRecord*> m_Records;
};

class CustomizeFactionSampleDataTest : public CFrontEndScreenTest
{
protected:
    CustomizeFactionSampleDataTest() { ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0); }
    ~CustomizeFactionSampleDataTest() override
    {
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // A picture path of the definitions, as the install holds it under Gfx.
    static bool PictureExists(const std::string& path)
    {
        std::error_code code;
        return !path.empty() &&
               std::filesystem::is_regular_file(std::filesystem::path(GetTestDataDir()) / "Gfx" / path, code);
    }
};
} // namespace

TEST_F(CustomizeFactionSampleDataTest, EveryControlIsThereOfItsKindInsideItsParentOnTheScreen)
{
    CTestLog log;
    const SFactionRect screen{0, 0, 1024, 768};
    for (const SCustomizeFactionLayout& layout : CustomizeFactionLayouts()) {
        SCOPED_TRACE(layout.name);
        const CFactionLayoutView view(layout.name);
        ASSERT_TRUE(view.Loaded());
        for (int32_t index = 0; index < layout.count; ++index) {
            ASSERT_NE(layout.controls[index], nullptr) << index;
            const SLayoutRecord* record = view.Find(layout.controls[index]);
            ASSERT_NE(record, nullptr) << "no " << layout.controls[index];
            const auto kind = layout.kinds.find(index);
            const int32_t expected = kind != layout.kinds.end() ? kind->second : TEXT;
            if (expected == CHECK_BOX) {
                EXPECT_EQ(record->controlType, BUTTON) << record->name;
                EXPECT_NE(record->flags & LAYOUT_FLAG_CHECKBOX, 0u) << record->name << " is no check box";
            } else if (expected == UNIT_VIEW) {
                EXPECT_EQ(record->tag, "UnitSceneViewWindow") << record->name;
            } else {
                EXPECT_EQ(record->controlType, expected) << record->name;
            }
            const SFactionRect rect = view.RectOf(*record);
            EXPECT_GT(rect.width, 0) << record->name;
            EXPECT_GT(rect.height, 0) << record->name;
            EXPECT_TRUE(screen.Holds(rect)) << record->name << " leaves the screen";
            const SLayoutRecord* parent = view.Find(record->parentName);
            if (parent != nullptr && parent->controlType != LAYOUT_TYPE_FONT) {
                EXPECT_TRUE(view.RectOf(*parent).Holds(rect)) << record->name << " leaves " << parent->name;
            }
        }
        // A row's controls lie on its back, which the list draws.
        if (std::string(layout.name).find("EntryWnd") != std::string::npos) {
            const SFactionRect back = view.RectOf(*view.Find(layout.controls[0]));
            for (int32_t index = 1; index < layout.count; ++index) {
                EXPECT_TRUE(back.Holds(view.RectOf(*view.Find(layout.controls[index])))) << layout.controls[index];
            }
        }
    }
    // The rows fit the option list across; the description field and its
    // scroll bar lie over the list, which they replace on the summary tab.
    const CFactionLayoutView editor("CustomizeFactionWnd");
    const SFactionRect list = editor.RectOf(*editor.Find("Custom_Faction_Options_ListGrid"));
    for (const char* row : {"CustomizeFactionStatEntryWnd", "CustomizeFactionColorEntryWnd"}) {
        const CFactionLayoutView view(row);
        const SLayoutRecord* back = view.Find(row == std::string("CustomizeFactionStatEntryWnd")
                                                  ? "Customize_Faction_Stat_Entry_Back"
                                                  : "Customize_Faction_Color_Entry_Back");
        ASSERT_NE(back, nullptr) << row;
        EXPECT_LE(back->width, list.width) << row;
    }
    for (const char* over : {"Custom_Faction_History_Text", "Custom_Faction_History_Text_Scroll"}) {
        EXPECT_TRUE(list.Holds(editor.RectOf(*editor.Find(over)))) << over;
    }
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
}

TEST_F(CustomizeFactionSampleDataTest, EveryTextTheEditorTheRowsAndTheRaceBoxAskForIsThere)
{
    for (const char* key :
         {"WindowTitle", "FactionName", "ShortName", "Crest", "Allegiance", "RaceType", "Points", "pts",
          "Strengths", "Weaknesses", "Colors", "Summary", "Default_Description", "FactionAddOnKingdom",
          "FactionAddOnEmpire", "FactionColor", "FactionColor_Tooltip", "Color0", "Color0_Tooltip", "Color1",
          "Color1_Tooltip", "Color2", "Color2_Tooltip", "Color3", "Color3_Tooltip", "Color4", "Color4_Tooltip",
          "Color5", "Color5_Tooltip", "Color6", "Color6_Tooltip", "Color7", "Color7_Tooltip", "NameRaceMessage",
          "FactionSaved", "SavedFactionMsg", "SaveFailedTitle", "SaveFailedText"}) {
        const char* text = FindGameText(CCustomizeFactionWnd::STRING_TABLE, key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_STRNE(text, "") << key;
    }
    for (const char* key : {"Kingdom", "Empire", "Cancel", "Save", "Load"}) {
        EXPECT_NE(FindGameText("General", key), nullptr) << key;
    }
    // The two formats take the one text they are given; the race box's
    // message is shown as it stands.
    for (const char* key : {"SavedFactionMsg", "SaveFailedText"}) {
        const SFormatArg name = SFormatArg::Text("Iron Wolves");
        EXPECT_TRUE(IsCheckedFormatSafe(FindGameText(CCustomizeFactionWnd::STRING_TABLE, key), &name, 1)) << key;
    }
    EXPECT_EQ(std::string(FindGameText(CCustomizeFactionWnd::STRING_TABLE, "NameRaceMessage")).find('%'),
              std::string::npos);
}

TEST_F(CustomizeFactionSampleDataTest, TheRacesOfACustomFactionShowAUnitOfTheirOwn)
{
    const struct
    {
        const char* name;
        const char* displayName;
    } races[] = {{"Race_Type_Men", "Men"}, {"Race_Type_Wraiths", "Wraiths"}, {"Race_Type_Grumlins", "Grumlins"}};
    for (const auto& expected : races) {
        SCOPED_TRACE(expected.name);
        SmartPtr<CRaceType> race;
        race.Attach(FindRaceTypeByName(expected.name));
        ASSERT_TRUE(race);
        EXPECT_EQ(race->GetDisplayName(), expected.displayName);
        SmartPtr<CUnitType> male;
        male.Attach(FindUnitTypeByName(race->GetMaleUnitType().c_str()));
        ASSERT_TRUE(male) << race->GetMaleUnitType();
        EXPECT_FALSE(male->GetModelPath().empty());
    }
}

// The points the editor is tried with: a strength of 3 spends a new
// faction's 3 points, a weakness of -2 gives 2, and each bonus has a second
// option of its sign, so that a second choice of one bonus replaces the
// first.
TEST_F(CustomizeFactionSampleDataTest, TwoPlayerBonusesOfferAStrengthAndAWeaknessEachWithASecondOption)
{
    const struct
    {
        const char* bonus;
        std::vector<std::pair<const char*, int32_t>> options;   // in the bonus's order (by cost)
    } bonuses[] = {
        {"FactionStrengths_Tradition", {{"FactionStrength_Thrifty", 1}, {"FactionStrength_MasterBuilders", 3}}},
        {"FactionWeaknesses_Hardship",
         {{"FactionWeakness_PoorHarvests", -2}, {"FactionWeakness_Superstitious", -1}}},
    };
    for (const auto& expected : bonuses) {
        SCOPED_TRACE(expected.bonus);
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(expected.bonus));
        ASSERT_TRUE(bonus);
        EXPECT_NE(bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER), 0);
        ASSERT_EQ(bonus->GetOptionCount(), int32_t(expected.options.size()));
        for (int32_t index = 0; index < bonus->GetOptionCount(); ++index) {
            const CAbilityBonusOption* option = bonus->GetOptions()[size_t(index)];
            ASSERT_NE(option, nullptr);
            EXPECT_STREQ(option->GetInternalName(), expected.options[size_t(index)].first);
            EXPECT_EQ(option->GetCost(), expected.options[size_t(index)].second);
            EXPECT_EQ(option->GetAbilityBonusName(), expected.bonus);
            EXPECT_FALSE(option->GetDisplayName().empty());
        }
    }
}

TEST_F(CustomizeFactionSampleDataTest, TheDefaultCrestAndEveryCrestOfTheEditorHaveAPicture)
{
    std::vector<std::string> crests = {CCustomizeFactionWnd::DEFAULT_CREST};
    for (int32_t position = 0; position < CCustomizeFactionWnd::CREST_COUNT; ++position) {
        ASSERT_NE(CCustomizeFactionWnd::GetCrestName(position), nullptr) << position;
        crests.push_back(CCustomizeFactionWnd::GetCrestName(position));
    }
    for (const std::string& name : crests) {
        SmartPtr<CLogoType> crest;
        crest.Attach(FindLogoTypeByName(name.c_str()));
        ASSERT_TRUE(crest) << name;
        EXPECT_TRUE(PictureExists(crest->GetMainLogo())) << name << ": " << crest->GetMainLogo();
    }
    // The small crest of a faction still being made, and the race box's
    // picture (the box names it with Windows separators).
    EXPECT_TRUE(PictureExists("gfx/logos/new_faction_crest.png"));
    std::string picture = CNameRaceMessageData::PICTURE;
    for (char& c : picture) {
        c = c == '\\' ? '/' : c;
    }
    EXPECT_EQ(picture.rfind("Gfx/", 0), 0u);
    EXPECT_TRUE(PictureExists("gfx/" + picture.substr(4)));
}
