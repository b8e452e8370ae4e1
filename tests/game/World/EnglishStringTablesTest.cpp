/*
 * Loads the string tables from the test data directory and fails where a lookup would find nothing
 * or a value would not fit its text. Lookups go to one manager filled once for the suite, while
 * the tests that judge the loading itself fill managers of their own. Most of the code is data:
 * lists of tables and keys walked by short loops, and one table that pairs each entry with letters
 * for the kinds of its values. ArgsOf turns those letters into arguments for IsCheckedFormatSafe.
 * A new text is covered by adding a row.
 */
#include "engine/Core/CheckedFormat.h"
#include "engine/GUI/StringTableManager.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The shipped English tables against what the code asks of them: the fixed
// key sets it builds keys from, and the entries it formats with values. An
// entry whose conversions do not take the code's values makes the checked
// formatter fall back silently, so only a check like this one sees it.
namespace
{
// Has no state per test and no SetUp: the helpers are static, and what the tests share sits inside
// Tables().
class EnglishStringTablesTest : public ::testing::Test
{
protected:
    // Returns a fresh string on each call, so a c_str() taken from it is valid just until the end
    // of the full expression. The callers pass it straight to LoadDirectory for that reason.
    static std::string Pattern() { return std::string(GetTestDataDir()) + "/Data/English/*.str"; }

    // Read once for the suite.
    static const CStringTableManager& Tables()
    {
        // Created on the first call and kept until the program ends. Callers get it as const, so
        // no test can load another language into it and change what the later tests see.
        static CStringTableManager tables;
        // The initialiser of a static runs once, so the files are read on the first call and later
        // calls reuse the remembered result.
        static const bool loaded = tables.LoadDirectory(Pattern().c_str()) == S_OK;
        // Checked on each call, so a failed load is reported by each test that looks something up,
        // not just by the first. It has to be EXPECT: the ASSERT form returns without a value,
        // which this function cannot do.
        EXPECT_TRUE(loaded) << Pattern();
        return tables;
    }

    // Null means the entry is missing, and the tests rely on that. Taking std::string lets callers
    // pass keys put together at run time as well as literals.
    static const char* Entry(const std::string& table, const std::string& key)
    {
        return Tables().GetString(table.c_str(), key.c_str(), 1, 0);
    }
};

// "s" a text, "i" an integer, "f" a real number, in the order the code
// passes them; "" for an entry shown as it stands (or whose values it may
// leave out), which must hold no conversion at all.
std::vector<SFormatArg> ArgsOf(const std::string& kinds)
{
    // One argument per letter, in the same order: "sis" becomes the text "x", the number 1 and the
    // text "x" again. An empty string gives an empty vector, which stands for an entry that takes
    // no values.
    std::vector<SFormatArg> args;
    for (char kind : kinds) {
        // Whatever is neither s nor i becomes a real number, so the rows must keep to the three
        // letters. The values themselves are mere fillers; what matters is their kind and their
        // position.
        args.push_back(kind == 's'   ? SFormatArg::Text("x")
                       : kind == 'i' ? SFormatArg::Int(1)
                                     : SFormatArg::Float(1.0));
    }
    return args;
}

// A run of keys that differ in a trailing number: {"General", "Season", 0, 3} stands for the four
// keys Season0 to Season3 in the table General.
struct SKeySet
{
    const char* table;
    const char* prefix;
    int first;
    // Included in the run, so a set with equal first and last still names one key.
    int last;
};
} // namespace

TEST_F(EnglishStringTablesTest, EveryFileReadsWithoutBrokenLines)
{
    // Has to exist before the load, so that the messages of the load end up in it.
    CTestLog log;
    // A manager of its own, because the shared one may have been filled by an earlier test, and
    // its messages would then be missing from this log.
    CStringTableManager tables;
    ASSERT_EQ(tables.LoadDirectory(Pattern().c_str()), S_OK);
    // Guards the log checks below: a load that read nothing would have nothing to complain about
    // and would pass them.
    EXPECT_GT(tables.GetEntryCount(), 0u);
    const std::string written = log.Read();
    // Looks for the bare word anywhere in the text, so one message of that level from any of the
    // files fails the test. The whole log is printed to show which.
    EXPECT_EQ(written.find("ERROR"), std::string::npos) << written;
    EXPECT_EQ(written.find("WARNING"), std::string::npos) << written;
}

TEST_F(EnglishStringTablesTest, TheSecondLanguageAndTheSampleModLoadOverEnglish)
{
    CTestLog log;
    // Loading further tables replaces entries, so this test must stay away from the manager shared
    // by the others.
    CStringTableManager tables;
    const std::string install = GetTestDataDir();
    // The order matters: a later load replaces an entry with the same table and key and leaves the
    // rest alone. English comes first as the base, then the second language, and the mod has the
    // last word.
    ASSERT_EQ(tables.LoadDirectory(Pattern().c_str()), S_OK);
    ASSERT_EQ(tables.LoadDirectory((install + "/Data/German/*.str").c_str()), S_OK);
    ASSERT_EQ(tables.LoadDirectory((install + "/Mods/Data/*.str").c_str()), S_OK);
    // What each key must give after all three loads. Season0 spells one letter as its two UTF-8
    // bytes, and the comparison goes byte by byte, so a table converted to another encoding while
    // loading would fail here.
    const struct
    {
        const char* table;
        const char* key;
        const char* text;
    } cases[] = {
        {"General", "Yes", "Ja"},
        {"General", "Season0", "Fr\xC3\xBChling"},
        {"Warnings", "Warning", "Warnung"},
        {"General", "His", "His"},   // not translated: English stays
        {"Warnings", "MapSizeTitle", "Map Too Large"},
        {"Tutorial", "ChampionGoodieHut", "Shrine of the Old Kings"},
        {"SampleMod", "Greeting", "The sample mod is active."},
    };
    for (const auto& c : cases) {
        const char* text = tables.GetString(c.table, c.key, 1, 0);
        // Ends the test at the first missing entry, whereas a wrong text is reported and the loop
        // goes on.
        ASSERT_NE(text, nullptr) << c.table << "/" << c.key;
        EXPECT_STREQ(text, c.text) << c.table << "/" << c.key;
    }
    // Read after the third load, so it covers all of them. Replacing an English entry must
    // therefore not be logged as a warning or an error.
    const std::string written = log.Read();
    EXPECT_EQ(written.find("ERROR"), std::string::npos) << written;
    EXPECT_EQ(written.find("WARNING"), std::string::npos) << written;
}

TEST_F(EnglishStringTablesTest, KeysTheCodeBuildsFromNumbersAreAllThere)
{
    // Both ends are part of each range, and a range need not start at 0: RecruitingTech runs from
    // 3 to 5 and League from 1 to 5. Together the rows ask for 43 keys. When the code gains a
    // level or a season, the upper end here has to grow with it.
    const SKeySet sets[] = {
        {"General", "Season", 0, 3},          {"General", "Direction", 0, 8},
        {"General", "RelationsText", 0, 11},  {"General", "RecruitingTech", 3, 5},
        {"QuestText", "QuestingTech", 2, 5},  {"CityStatsSubwindow", "CityLevel", 0, 5},
        {"MultiplayerClient", "League", 1, 5},
    };
    for (const SKeySet& set : sets) {
        for (int n = set.first; n <= set.last; ++n) {
            // The number is appended without padding, so the last key of the relations is
            // RelationsText11 and the first is RelationsText0.
            const std::string key = set.prefix + std::to_string(n);
            // Does not stop at a gap, so one run names each number that is missing.
            EXPECT_NE(Entry(set.table, key), nullptr) << set.table << "/" << key;
        }
    }
}

TEST_F(EnglishStringTablesTest, FixedKeyListsOfTheCodeAreAllThere)
{
    // Each row is a table and the keys wanted from it. This test asks just whether an entry
    // exists; whether its text takes the values it is formatted with is a matter for
    // EntriesTakeTheValuesTheCodeFormatsThemWith, so a key that is formatted belongs there too.
    const std::vector<std::pair<const char*, std::vector<const char*>>> lists = {
        {"General",
         {"His", "Her", "Him", "He", "She", "Boy", "Girl", "MLord", "MLady", "King", "Queen", "Brother", "Sister",
          "Man", "Woman", "GameYearPostfix", "Turn", "Sovereign", "PlayerKilled", "Encounter", "Negotiate",
          "Details"}},
        {"DamageResult",
         {"AttackTypeMelee", "AttackTypeRanged", "AttackTypeSpell", "AttackTypeAbility", "DamageResultTypeNormal",
          "DamageResultTypeEffective", "DamageResultTypeResist", "DamageResultTypeDodge", "DamageResultTypeMiss",
          "DamageResultTypeAbsorb", "DamageResultTypeImmune", "DamageResultTypeHeal", "CounterAttack", "CritAttack",
          "Resisted"}},
        {"TacticalWnd",
         {"Resist", "Dodge", "Miss", "Blocked", "Immune", "Maul", "Backswing", "Bash", "Clumsy", "CloakofFear",
          "MovesTowards", "ChargingSpell_Start", "ChargingSpell_End", "ChargingSpell_Cancel"}},
        {"TerrainCategoryNames",
         {"Land", "Water", "Mountain", "Forest", "Beach", "Cliff", "City", "Coastal", "Chasm", "ChasmEdge",
          "UnknownTerrainCategory"}},
        // The quests' threat words and the sample data's threat levels and
        // rarities ("ThreatLevel_<name>", "Rarity_<name>").
        {"OrvaneDefs",
         {"ThreatLevel_Average", "ThreatLevel_Strong", "ThreatLevel_Deadly", "ThreatLevel_Epic",
          "ThreatLevel_Harmless", "ThreatLevel_Weak", "ThreatLevel_Threatening", "ThreatLevel_Dangerous",
          "Rarity_Common", "Rarity_Uncommon", "Rarity_Rare", "Rarity_Epic", "Rarity_Legendary", "UnknownRarity"}},
        {"ImprovementActions", {"RazeOutpost", "Upgrade", "UpgradeOutpost", "Rename"}},
        {"KingdomActions",
         {"ResearchTitle", "UnitDesignTitle", "SpellsTitle", "RelationsTitle", "ReportTitle", "FamilyTreeTitle",
          "LedgerTitle"}},
        // The unit actions' texts (GetUnitActionText).
        {"UnitActions",
         {"BuildTown", "FoundKingdom", "FoundEmpire", "BuildRoad", "VisitShop", "TradeItems", "AutoExplore",
          "Recruit", "AttackUnit", "BuildOnResource", "Info", "LaySiege", "Fortify", "Propose", "Guard", "PassTurn",
          "EquipmentWnd", "CancelSpellChanneling", "CastSpell", "UpgradeWeaponry", "UpgradeArmor", "UpgradeGroup",
          "Rename", "Disband"}},
        // The map descriptions, status texts and message boxes of online games.
        {"MultiplayerClient",
         {"MapTypeLabel", "SupportedPlayersLabel", "DefaultPlayersLabel", "NotSpecified", "Error", "Alert",
          "GameCancelled", "ConnectionAttemptFailed", "LocalPlayerKicked", "ServerUnavailable", "IncompatibleVersion",
          "FailedToLoadSave", "DefaultMultiplayerStatus", "QuickMatchConnectionSucceeded", "NoAvailableServers",
          "OnlyPlayerInQueue", "PlayerList", "TurnTimerDisabled", "AutoLoginPromptTitle", "AutoLoginPromptMsg",
          "Unranked"}},
    };
    for (const auto& [table, keys] : lists) {
        for (const char* key : keys) {
            // Naming table and key matters in the message, since the same key occurs in several
            // tables: Rename, for example, is asked of both ImprovementActions and UnitActions.
            EXPECT_NE(Entry(table, key), nullptr) << table << "/" << key;
        }
    }
}

TEST_F(EnglishStringTablesTest, TheShellsTextsAreAllThere)
{
    // The rows are walked one after the other and not searched by name, so a table may appear more
    // than once, as General does here.
    const std::vector<std::pair<const char*, std::vector<const char*>>> lists = {
        {"Warnings",
         {"Warning", "BadGameSave", "MapSizeTitle", "MapSize", "NoQuickStartFromSaveTitle", "NoQuickStartFromSaveMsg",
          "CaravanKilledTitle"}},
        {"SaveGames",
         {"AutoSave", "PreviousAutoSave", "QuickSave", "Campaign", "CampaignPrefix", "Version", "MapSize",
          "LivingPlayers", "AI"}},
        {"General", {"Yes", "No", "Turn", "ImpDestroyed"}},
        {"Tutorial", {"BuildOutpost_EventText"}},
        {"MessageBoxWnd", {"CantWearItemTitle", "CantUseItemTitle"}},
        {"DiplomacyWnd", {"PlayerIsBusyTitle", "PlayerIsBusy"}},
        {"BattleInitWnd", {"BattleInitTitle", "BattleInitHeader_DefendCity", "BattleInitHeader_DefendUnit"}},
        {"GenericMultiChoiceListWnd", {"ScreenTitle_StealSpirit", "ListboxTitle_StealSpirit", "ButtonText_StealSpirit"}},
        {"Spellcasting", {"InvalidSpellTarget"}},
        {"DecreeWnd", {"ScreenTitle", "DescriptionTitle"}},
        {"General", {"Accept", "Cancel"}},
    };
    for (const auto& [table, keys] : lists) {
        for (const char* key : keys) {
            // Existence is enough at this point. Warnings/MapSize, for one, is looked up here and
            // checked again further down with its four integers.
            EXPECT_NE(Entry(table, key), nullptr) << table << "/" << key;
        }
    }
    // The decree popup's animation list names every animation type.
    for (int32_t animation = 0; animation <= 160; ++animation) {
        // Runs from AnimationName0 to AnimationName160 without a gap, 161 keys in all. An
        // animation type added after the last one needs both a new entry and a higher bound in
        // this loop.
        const std::string key = "AnimationName" + std::to_string(animation);
        EXPECT_NE(Entry("AnimationNames", key), nullptr) << key;
    }
    // Each tutorial step shows an objective, then a message's title and text.
    for (const char* step : {"BuildYourFirstCity", "BuildYourFirstImprovement", "ResearchMining", "CastCitySpell",
                             "GetGoodieHut", "QueuePioneer", "AdjustTaxes", "BuildPioneer", "BuildOutpost",
                             "BuildMine", "RecruitChampion", "KillBandits"}) {
        // The empty suffix stands for the objective itself, whose key is the bare step name.
        // BuildMine thus asks for BuildMine, BuildMine_Title and BuildMine_Msg, and the twelve
        // steps for 36 keys.
        for (const char* suffix : {"", "_Title", "_Msg"}) {
            // The step is made a std::string first, because two plain character pointers cannot be
            // added.
            const std::string key = std::string(step) + suffix;
            EXPECT_NE(Entry("Tutorial", key), nullptr) << key;
        }
    }
}

// The main game screen's buttons, docks and tooltips, and the lines of the
// resource breakdown cards: every resource the bar shows besides gold and
// mana (ResourceTypes.xml, "ShownInGlobalDisplay") closes its card with
// "<resource>_Description".
TEST_F(EnglishStringTablesTest, TheMainGameScreensTextsAreAllThere)
{
    // Texts that are put on the screen without being formatted. An entry that takes values must
    // not be listed here, since the check below refuses conversions; it goes into the table of the
    // next test with its kinds.
    const std::vector<std::pair<const char*, std::vector<const char*>>> lists = {
        {"MainGameWnd",
         {"ResearchTitle", "TaxesTitle", "SpellbookButtonText", "KingdomButtonText", "TurnButtonText",
          "MovementCostTooltip", "EndTurnToolTip", "KingdomBtnTooltip", "SpellbookBtnTooltip", "CityDetails_Tooltip",
          "OutpostDetails_Tooltip"}},
        {"GlobalResourceStatEntry",
         {"Gold_Treasury", "Gold_Income", "Gold_CityIncome", "Gold_Treaties", "Gold_UnitIncome", "Gold_UnitWages",
          "Gold_CityMaintenance", "Gold_Description", "Mana_PerTurn", "Mana_Cities", "Mana_Units",
          "Mana_Enchantments", "Mana_Summons", "Mana_Description", "Resource_Improvements", "Resource_Units",
          "Resource_Enchantments", "Research_Description", "AvailableSpecialists_Description", "Metal_Description"}},
        {"Tutorial", {"BuildYourFirstCity", "BuildYourFirstCity_Title", "BuildYourFirstCity_Msg"}},
    };
    for (const auto& [table, keys] : lists) {
        for (const char* key : keys) {
            // Kept in a variable because it is used twice: for the null check and then for the
            // look at its conversions.
            const char* text = Entry(table, key);
            // Stops the test, because the next check needs a real text to examine.
            ASSERT_NE(text, nullptr) << table << "/" << key;
            // Shown as they stand: not one conversion.
            EXPECT_TRUE(IsCheckedFormatSafe(text, nullptr, 0)) << table << "/" << key << ": '" << text << "'";
        }
    }
}

TEST_F(EnglishStringTablesTest, EntriesTakeTheValuesTheCodeFormatsThemWith)
{
    // One row per entry, independent of the others. The kinds must match the formatting call in
    // number, order and type: UpgradeGroupCost with "iif" is given two integers and then a real
    // number. When such a call changes, its row has to change too, or the test goes on checking
    // the old one.
    const struct
    {
        const char* table;
        const char* key;
        // An empty string demands a text without conversions. That also suits an entry formatted
        // with a value in one place and shown bare in another, as with SpellCooldown.
        const char* kinds;
    } cases[] = {
        {"MultiplayerClient", "StartTurn", "i"},
        {"MultiplayerClient", "TurnTimerTimeToWait", "i"},
        {"MultiplayerClient", "AvailableServersFormatString", "i"},
        {"MultiplayerClient", "PlayersInQueueFormatString", "i"},
        {"MultiplayerClient", "AttemptingToConnectToServer", "ss"},
        {"BattleReport", "ReflectDamageLine", "sis"},
        {"BattleReport", "CounterAttackLine", "ssi"},
        {"BattleReport", "CounterAttackMissLine", "ss"},
        {"BattleReport", "DeathLine", "s"},
        {"BattleReport", "HealLine", "si"},
        {"BattleReport", "EscapeLine", "s"},
        {"BattleReport", "SplashDamageLine", "ssis"},
        {"BattleReport", "CastSpellLine", "ss"},
        {"BattleReport", "CastSpellTargetLine", "sss"},
        {"BattleReport", "SpellDamageLine", "ssis"},
        {"BattleReport", "SpellDamageLine_Crit", "ssis"},
        {"BattleReport", "RangedAttackLine", "ssi"},
        {"BattleReport", "RangedAttackLine_Crit", "ssi"},
        {"BattleReport", "MissLine", "ss"},
        {"BattleReport", "EnslaveDefeatedDescription", "is"},
        {"BattleReport", "ResourceDescription", "is"},
        {"BattleReport", "BonusResourceDescription", "is"},
        {"BattleReport", "AttackerVictoryLine", ""},
        {"BattleReport", "DefenderVictoryLine", ""},
        {"DamageResult", "CombatText", "sssss"},
        {"DamageResult", "Damage", "si"},
        // Both battles pass the gains as real numbers.
        {"DamageResult", "HPFromKill", "sfs"},
        {"DamageResult", "ManaFromKill", "sfs"},
        {"DamageResult", "TroopsFromKill", "ss"},
        {"DamageResult", "SpellResist_Full", "sss"},
        {"DamageResult", "SpellResist_Partial", "sss"},
        {"TacticalWnd", "AssassinStrike", "s"},
        {"TacticalWnd", "DMStrike", "s"},
        {"TacticalWnd", "CriticalStrike", "s"},
        {"TacticalWnd", "ManaShieldFull", "s"},
        {"TacticalWnd", "ManaShieldPartial", "s"},
        {"TacticalWnd", "CastSpell", "s"},
        {"TacticalWnd", "AutoCast", "s"},
        {"BattleResWnd", "SovereignDefeated", "sssii"},
        {"BattleResWnd", "ChampionDefeated", "sssi"},
        {"BattleResWnd", "ChampionDefeatedInjured", "sssis"},
        {"BattleResWnd", "ChampionInjured", "s"},
        {"BattleResWnd", "EnemySovereignEscapes", "ss"},
        // The spell bar's texts: on the map and in battle alike.
        {"MainImageScrollSubWnd", "SpellStatScoreTooLow", "ss"},
        {"MainImageScrollSubWnd", "SpellNotEnoughResource", "s"},
        {"MainImageScrollSubWnd", "SpellTooFarFromRequiredTerrain", "is"},
        {"MainImageScrollSubWnd", "NoAirShards", "i"},
        {"MainImageScrollSubWnd", "NoDeathShards", "i"},
        // Shown as it stands on the map, formatted with the turns in battle.
        {"MainImageScrollSubWnd", "SpellCooldown", ""},
        {"MainImageScrollSubWnd", "SpellNoMana", ""},
        {"Warnings", "OutpostBuildOutpostTooClose", "ii"},
        {"Warnings", "CityBuildCityTooClose", "ii"},
        {"Warnings", "CityBuildNotEnoughResource", "ss"},
        {"Warnings", "CantUpgradeNotEnoughResource", "fs"},
        {"Warnings", "CantUpgradeNotEnoughGold", "f"},
        {"Warnings", "CantUpgradeNotEnoughCitizens", "i"},
        {"Warnings", "SpellChannelingCanceled_Message", "sss"},
        {"Warnings", "CaravanKilledMsg", "sss"},
        {"Warnings", "CaravanKilledMsgNoCity", "ss"},
        {"Warnings", "CantRecruitWrongAllegianceTooltip", "s"},
        {"Warnings", "CantRecruitMoreTechsTooltip", "si"},
        {"Warnings", "CantRecruitNPC_Gold", "i"},
        {"Warnings", "Warning", ""},
        {"Warnings", "BadGameSave", ""},
        {"Warnings", "MapSize", "iiii"},
        {"Warnings", "NoQuickStartFromSaveMsg", ""},
        // The questions of the world map's build and road modes.
        {"UnitDialogMessages", "BuildRoadMsg", "ssis"},
        {"UnitDialogMessages", "DestroyImprovementMsg", "s"},
        {"UnitDialogMessages", "DestroyImprovementCostSuffix", "s"},
        {"UnitDialogMessages", "DestroyImprovementCostSuffixMaterials", "ss"},
        {"UnitDialogMessages", "DestroyForestMsg", ""},
        {"UnitDialogMessages", "BuildRoadTitle", ""},
        {"UnitDialogMessages", "DestroyImprovementTitle", ""},
        {"UnitDialogMessages", "DestroyForestTitle", ""},
        {"Warnings", "NoRoadPath", ""},
        {"General", "Turns", ""},
        // The map, city and unit boxes.
        {"UnitDialogMessages", "DisbandUnitMsg", "s"},
        {"UnitDialogMessages", "DisbandSubUnits", "i"},
        {"UnitDialogMessages", "ConqueredCityMsg", "sss"},
        {"UnitDialogMessages", "ConqueredUserCityMsg", "sss"},
        {"Warnings", "AttackUnitDeclareWar", "ss"},
        {"Warnings", "EnterTileDeclareWar", "ss"},
        {"Warnings", "EnterTileDeclareWarNoPlayer", ""},
        {"CancelDirective", "StandbyMode2", ""},
        {"CancelDirective", "AutoMode1", ""},
        {"CancelDirective", "DefaultMessage", ""},
        {"RazeCityMessageBox", "Message", "s"},
        {"CaravanExistingRouteMessageBox", "Message", "ss"},
        {"CaravanExistingRouteMessageBox", "MessageRespawn", "ssi"},
        {"CastOneTimeSpellMessageBox", "Message", "s"},
        {"CancelChannellingMessageBox", "Message", "ss"},
        {"MessageBoxWnd", "CantWearItemMsg", "s"},
        {"MessageBoxWnd", "CantUseItemMsg", "s"},
        {"InfoCardWnd", "ImprovementToHarvest", "s"},
        {"InfoCardWnd", "ResearchToHarvest", "s"},
        {"MultiplayerClient", "StartTurn", "i"},
        {"Warnings", "CityBuildOwnedTile", ""},
        {"UnitActions", "BuildImprovement", "s"},
        {"UnitActions", "UpgradeWeaponryCost", "s"},
        {"UnitActions", "UpgradeArmorCost", "s"},
        {"UnitActions", "UpgradeGroupCost", "iif"},
        {"CityActions", "TrainUnitDisabled", "s"},
        {"CityActions", "BuildImprovementDisabled", "s"},
        {"CityActions", "RushProduction_NotEnoughGold", "s"},
        {"CityActions", "RushProduction_Valid", "s"},
        {"CityActions", "RazeDisabled_TooFewTurns", "i"},
        {"GoodieHutText", "GoodieHutLevelNeeded_Kingdom", "ii"},
        {"GoodieHutText", "GoodieHutLevelNeeded_Empire", "ii"},
        {"LocationInfoCards", "GoodieHutLevelTooLow", "ii"},
        {"ReportItem", "BuildingFinishedMsg", "ss"},
        {"ReportItem", "ThreatMsg", ""},
        {"ReportItem", "TreatyExpired", "ss"},
        {"ReportItem", "PlayerDestroyed", "s"},
        {"ReportItem", "UnitTrainingMsg", "ss"},
        {"ReportItem", "UnitImmobilizationExpired", "ss"},
        {"ReportItem", "ChildBorn", "sss"},
        {"ReportItem", "Girl", ""},
        {"ReportItem", "Boy", ""},
        {"ReportItem", "ChildGrown", "ss"},
        {"ReportItem", "ChildGrownNoKingdom", "s"},
        {"ReportItem", "ChildGrownDiffKingdom", "sss"},
        {"ReportItem", "ExplorationEnded", "s"},
        {"General", "WeDeclareWar", "s"},
        {"General", "WarDeclaredOnUs", "s"},
        {"General", "OtherDeclaredWar", "ss"},
        {"General", "ConqueredCity", "sss"},
        // The main game screen: the lore book's name goes into the help
        // button's tooltip; the turn limit, the stack spinner and the resource
        // bar take numbers and names; the rest is shown as it stands (a
        // movement note follows a number the code writes itself).
        {"General", "Zarididorur", ""},
        {"KingdomWnd", "OptionsTitle", ""},
        // The kingdom window's notices and its least pages.
        {"KingdomWnd", "NoRelationsTitle", ""},
        {"KingdomWnd", "NoRelations", ""},
        {"KingdomWnd", "NoRelationsTitle_Campaign", ""},
        {"KingdomWnd", "NoRelations_Campaign", ""},
        {"ResearchSubWnd", "ResearchPointsPerTurn", "s"},
        {"ResearchSubWnd", "ListTab", ""},
        {"ResearchSubWnd", "TechsRequired", ""},
        {"ResearchSubWnd", "Unlocks", ""},
        {"UnitDesignsSubWnd", "ScreenTitle", ""},
        {"UnitDesignsSubWnd", "RetireBtn", ""},
        {"UnitDesignsSubWnd", "HideBtn", ""},
        {"UnitDesignsSubWnd", "UnhideBtn", ""},
        {"UnitDesignsSubWnd", "UpgradeBtn", ""},
        {"UnitDesignsSubWnd", "CostsTitle", ""},
        {"UnitDesignsSubWnd", "ShowHiddenBtn", ""},
        {"UnitDesignsSubWnd", "Wages", ""},
        {"MainGameWnd", "ShowHelpBtn_Tooltip", "s"},
        {"MainGameWnd", "TurnsRemaining", "i"},
        {"MainGameWnd", "TurnsRemainingLast", ""},
        {"MainGameWnd", "UnitStatSpinnerValue", "ii"},
        {"MainGameWnd", "GlobalResource_Gold_Tooltip", "isss"},
        {"MainGameWnd", "GlobalResource_Mana_Tooltip", "issss"},
        {"MainGameWnd", "NetTooltipSiege", "sss"},
        {"MainGameWnd", "TechStatusBarNoResearch", ""},
        {"MainGameWnd", "MovementNote", ""},
        {"MainGameWnd", "MovementNote_All", ""},
        {"MainGameWnd", "MovementNote_Unknown", ""},
        {"MainGameWnd", "Unknown", ""},
        {"GlobalResourceStatEntry", "Resource_PerTurn", "s"},
        {"LoreBookWnd", "ItemEffect", "s"},
        {"LoreBookWnd", "ImpLocked_PlayerBuildingReq", "s"},
        {"TrainUnitWnd", "ImprovementWarning", "s"},
        {"TrainUnitWnd", "CityResourceWarning", "s"},
        {"TrainUnitWnd", "PlayerResourceWarning", "s"},
        {"BuildListWnd", "CantBuildCityLevel", "i"},
        {"BuildListWnd", "CantBuildResources", "s"},
        {"MainGameWnd", "ResourceHoardNotSupported", "s"},
        {"UnitDialogMessages", "UnitDesertedToCity", "s"},
        {"UnitDialogMessages", "UnitsDesertedToCity", "is"},
        {"ResearchSubWnd", "UnitActionUnlock", "s"},
        {"ResearchSubWnd", "CityActionUnlock", "s"},
        {"SpellBookWnd", "InvalidTarget", "s"},
        {"Spellcasting", "InvalidTerrainType", "s"},
        {"Spellcasting", "InvalidCityMustProduceResource", "s"},
        {"Spellcasting", "CantStack", ""},
        {"TechBonus", "TechUnlock", "s"},
        {"TechBonus", "UnitTypeUnlock", "s"},
        {"QuestText", "QuestLimitReached", "i"},
        {"QuestText", "QuestLevelNeeded", "ss"},
        {"UnitStats", "StatEffect_StatBonus", "s"},
        {"UnitStats", "StatEffect_Encumbrance", "i"},
        {"UnitStats", "StatEffect_LevelBonus", "i"},
        {"UnitStats", "StatEffect_StrengthAttackBonus", "i"},
        {"UnitStats", "StatEffect_HealthRegenStationed", "ss"},
        {"UnitStats", "StatEffect_MapTileBonus", "ii"},
        {"UnitStats", "ArmyStat_Moves_Slow", "s"},
    };
    // Each row passes up to three checks: the entry exists, it takes the listed values, and it
    // needs the last of them.
    for (const auto& c : cases) {
        const char* text = Entry(c.table, c.key);
        // A missing entry ends the whole test, so the rows after it are not checked in that run.
        // Mismatched values are reported row by row instead.
        ASSERT_NE(text, nullptr) << c.table << "/" << c.key;
        const std::vector<SFormatArg> args = ArgsOf(c.kinds);
        // Fails when a conversion does not suit the value in its place or asks for more values
        // than there are. For "si", an entry that puts the integer before the text is refused.
        // With no kinds the size is 0, so a single conversion is already too many.
        EXPECT_TRUE(IsCheckedFormatSafe(text, args.data(), args.size()))
            << c.table << "/" << c.key << ": '" << text << "' with '" << c.kinds << "'";
        // Every value is shown: the entry is too long for one value fewer.
        if (!args.empty()) {
            // Finds a text that drops a value, for instance a translation of an "si" entry without
            // its number: the text alone would then be enough, and the entry would count as fit.
            // The test for an empty list is needed because size() is unsigned, and 0 - 1 would
            // wrap round to a huge count.
            EXPECT_FALSE(IsCheckedFormatSafe(text, args.data(), args.size() - 1))
                << c.table << "/" << c.key << " leaves a value out: '" << text << "'";
        }
    }
}
