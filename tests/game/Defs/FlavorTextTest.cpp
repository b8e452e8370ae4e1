/*
 * Checks how a flavour text is chosen for a topic and how texts are stored and loaded. A request
 * names speaker, listener and relation level; the manager narrows the topic's texts by faction
 * class and conditions, scores the rest, and fills tags in the chosen text through the replacer.
 * Each request also counts as a visit of the topic by that pair, so the order and number of
 * requests within a test affect later answers. The record tests save texts at several versions and
 * cut streams short, where a failed load must change nothing.
 */
#include "game/Defs/FlavorTextManager.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using FlavorFields = std::vector<std::pair<const char*, const char*>>;

// A staged text of the manager with the given fields; borrowed.
CFlavorText* AddText(CFlavorTextManager& manager, const char* name, const FlavorFields& fields)
{
    // The new text comes with a reference for the caller, which is released below. The manager's
    // own reference keeps the returned pointer valid, so it must not be used once the manager lets
    // the text go.
    CFlavorText* text = manager.NewFlavorText(name);
    for (const auto& [tag, value] : fields) {
        // Repeated tags such as Text and Rule add entries, so the fields are an ordered list of
        // pairs and not a map.
        text->SetField(tag, value);
    }
    text->Release();
    return text;
}

// A null name leaves that side of the request at its defaults, and the race given with it is
// ignored.
SFlavorTextRequest Between(const char* speaker, const char* speakerRace, const char* listener,
                           const char* listenerRace)
{
    SFlavorTextRequest request;
    if (speaker != nullptr) {
        request.hasSpeaker = true;
        request.speakerKey = speaker;
        request.speakerRace = speakerRace;
    }
    if (listener != nullptr) {
        request.hasListener = true;
        request.listenerKey = listener;
        request.listenerRace = listenerRace;
    }
    return request;
}

// Not a mere query: every call raises the visit count of the topic for the pair in the request.
// Without a replacer, a text with required tags fails its condition.
std::string ChosenName(CFlavorTextManager& manager, const char* topic, const SFlavorTextRequest& request,
                       const CFlavorText_TagReplacer* replacer = nullptr)
{
    std::string out;
    CFlavorText* chosen = manager.GetFlavorTextFor(topic, out, request, replacer);
    return chosen != nullptr ? chosen->GetInternalName() : "(none)";
}
} // namespace

TEST(FlavorTextManager, ClassesAreTriedFromBothFactionsNamedToBothGeneric)
{
    struct SCase { const char* name; std::vector<const char*> present; const char* listener; const char* chosen; };
    // A names both factions, B only the speaker, C only the listener and D neither. With
    // Faction_Greens listening, A and C no longer match, so B is chosen ahead of D. When A is
    // alone and does not match, it is returned all the same, as a request for a topic with texts
    // gets an answer.
    const SCase cases[] = {
        {"A before all", {"D", "C", "B", "A"}, "Faction_Reds", "A"},
        {"B without A", {"D", "C", "B"}, "Faction_Reds", "B"},
        {"C without A and B", {"D", "C"}, "Faction_Reds", "C"},
        {"D last", {"D"}, "Faction_Reds", "D"},
        {"other listener: B", {"D", "C", "A", "B"}, "Faction_Greens", "B"},
        {"no class: the first text", {"A"}, "Faction_Greens", "A"},
    };
    // The letter case differs from that of the request on purpose, as faction names match without
    // regard to it.
    const std::vector<std::pair<const char*, FlavorFields>> texts = {
        {"A", {{"Faction", "faction_blues"}, {"ListeningFaction", "Faction_Reds"}}},
        {"B", {{"Faction", "Faction_Blues"}}},
        {"C", {{"Faction", "GENERIC"}, {"ListeningFaction", "faction_reds"}}},
        {"D", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager per case, so that neither texts nor visit counts carry over.
        CFlavorTextManager manager;
        // Walking the wanted names on the outside adds the texts in the order the case lists them,
        // which matters because position decides between equal scores.
        for (const char* wanted : c.present) {
            for (const auto& [name, fields] : texts) {
                if (std::string(name) == wanted) {
                    FlavorFields withTopic = fields;
                    withTopic.push_back({"Topic", "Talk"});
                    withTopic.push_back({"Text", name});
                    AddText(manager, name, withTopic);
                }
            }
        }
        EXPECT_EQ(ChosenName(manager, "Talk", Between("Faction_Blues", "Men", c.listener, "Men")), c.chosen);
    }
}

TEST(FlavorTextManager, ScoresRevisitsAndLastResort)
{
    CFlavorTextManager manager;
    AddText(manager, "First", {{"Topic", "Greet"}, {"Text", "hello"}});
    AddText(manager, "Grumlin", {{"Topic", "Greet"}, {"Rule", "10"}, {"Rule", "35"}, {"Rule", "-1"}});
    AddText(manager, "Later", {{"Topic", "Greet"}});
    AddText(manager, "Third", {{"Topic", "Greet"}, {"RevisitedTopicBarrier", "2"}, {"Rule", "0"}, {"Rule", "1"}});
    AddText(manager, "Hostile", {{"Topic", "Greet"}, {"RelationsMin", "3"}});

    // Equal scores: the later text wins; a Grumlin speaker scores rule 10.
    EXPECT_EQ(ChosenName(manager, "Greet", Between(nullptr, "", nullptr, "")), "Later");
    // Grumlin stands before Later, so it can win only by a higher score. Its other rule entries,
    // 35 and -1, must not disturb this.
    EXPECT_EQ(ChosenName(manager, "Greet", Between("F_G", "Grumlins", "F_M", "Men")), "Grumlin");
    // The third request between two factions has seen the topic twice.
    const SFlavorTextRequest men = Between("F_M", "Men", "F_N", "Men");
    // Reading the count does not raise it: it is 0 here and 3 after the three requests below. The
    // barrier of 2 holds Third back at 0 and 1 visits and lets it through at 2.
    EXPECT_EQ(manager.GetVisitCount("Greet", "F_M", "F_N"), 0);
    EXPECT_EQ(ChosenName(manager, "Greet", men), "Later");
    EXPECT_EQ(ChosenName(manager, "Greet", men), "Later");
    EXPECT_EQ(ChosenName(manager, "Greet", men), "Third");
    EXPECT_EQ(manager.GetVisitCount("Greet", "F_M", "F_N"), 3);
    // The opening request had neither speaker nor listener and was counted under GENERIC for both
    // sides.
    EXPECT_EQ(manager.GetVisitCount("Greet", "GENERIC", "GENERIC"), 1);
    // A single relation bound asks for that level exactly, and scores 2.
    SFlavorTextRequest atThree = Between("F_X", "Elves", "F_Y", "Elves");
    atThree.relationLevel = 3;
    EXPECT_EQ(ChosenName(manager, "Greet", atThree), "Hostile");
    atThree.relationLevel = 4;
    // Level 4 lies above the minimum of 3 and still fails, so the lone bound is no lower limit.
    // This is the pair's second request, with one visit counted, so Third is still behind its
    // barrier and Later wins.
    EXPECT_EQ(ChosenName(manager, "Greet", atThree), "Later");

    // One text whose conditions all fail is still the answer.
    AddText(manager, "Lonely", {{"Topic", "Rare"}, {"Text", "only me"}, {"Faction", "Nobody"},
                                {"RevisitedTopicBarrier", "9"}, {"Required", "[X]"}});
    std::string out;
    EXPECT_STREQ(manager.GetFlavorTextFor("Rare", out, Between(nullptr, "", nullptr, ""), nullptr)->GetInternalName(),
                 "Lonely");
    EXPECT_EQ(out, "only me");

    // A topic without texts: a warning, null, and the caller's text kept.
    CTestLog log;
    // The tag in the kept text shows that replacement runs even when no text was found.
    out = "kept [T]";
    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[T]", "tag");
    EXPECT_EQ(manager.GetFlavorTextFor("Missing", out, Between(nullptr, "", nullptr, ""), &replacer), nullptr);
    EXPECT_EQ(out, "kept tag");
    EXPECT_EQ(log.Count("WARNING: Flavor Text Manager cannot find any text for the topic Missing."), 1u);
}

TEST(FlavorTextManager, RequiredTagsNeedTheReplacerAndReplacedTextsStayAsTyped)
{
    CFlavorTextManager manager;
    AddText(manager, "Plain", {{"Topic", "Intro"}, {"Text", "Welcome."}});
    AddText(manager, "Named", {{"Topic", "Intro"}, {"Text", "Welcome, [LeaderName] of [WorldName]."},
                               {"Required", "[LeaderName]"}});
    // Named was added later and would win a tie, so getting Plain shows that the required tag
    // rules it out when there is no replacer.
    EXPECT_EQ(ChosenName(manager, "Intro", Between(nullptr, "", nullptr, "")), "Plain");

    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[LeaderName]", "Ada %s %d");
    // Setting a null text does not register the tag, so it could not satisfy a Required condition
    // either.
    replacer.SetTagText("[Unused]", nullptr);
    EXPECT_FALSE(replacer.HasTag("[Unused]"));
    EXPECT_FALSE(replacer.HasTag(nullptr));
    std::string out;
    manager.GetFlavorTextFor("Intro", out, Between(nullptr, "", nullptr, ""), &replacer);
    // A tag the caller has no value for stays; a value is never a format.
    EXPECT_EQ(out, "Welcome, Ada %s %d of [WorldName].");
}

TEST(FlavorText, FieldsConditionsAndTexts)
{
    CFlavorTextManager manager;
    CFlavorText* text = AddText(manager, "Talk_1", {{"Topic", "Talk"}, {"Title", "Parley"}, {"title", "x"},
                                                   {"UnitCombatRankMin", "3"}, {"RelationsMax", "5"},
                                                   {"UnitHistory", "History_Scholar"}});
    std::string out;
    EXPECT_TRUE(text->GetField("Title", out));
    // The second title, spelt in lower case, does not replace the first.
    EXPECT_EQ(out, "Parley");
    EXPECT_FALSE(text->GetField("R_OK", out));
    // A missing field returns false but still overwrites the output with a placeholder. Here it
    // begins with the topic Talk, not with the name Talk_1, followed by the tag asked for.
    EXPECT_EQ(out, "Talk_R_OK");
    EXPECT_EQ(text->GetText(-1), "");
    struct SRank { int32_t rating; bool in; };
    // A minimum of 3 without a maximum is open upwards, so 900 passes. A rating of -1 means there
    // is none, and the condition then does not apply.
    for (const SRank& rank : {SRank{2, false}, SRank{3, true}, SRank{900, true}, SRank{-1, true}}) {
        EXPECT_EQ(text->IsCombatRankInRange(rank.rating), rank.in) << rank.rating;
    }
    EXPECT_TRUE(text->IsRelationInRange(5));
    // Relations differ from combat ranks: the lone maximum of 5 accepts level 5 only, so 4 is out.
    EXPECT_FALSE(text->IsRelationInRange(4));
    EXPECT_TRUE(text->MatchesUnitHistory("history_scholar"));
    EXPECT_FALSE(text->MatchesUnitHistory("History_Knighted"));
    // Without a history to compare, the condition passes, as it does for a missing rating.
    EXPECT_TRUE(text->MatchesUnitHistory(nullptr));
    // Asking for a rule that was never set gives 0, and a negative number is accepted too.
    EXPECT_EQ(text->GetRule(35), 0);
    EXPECT_EQ(text->GetRule(-1), 0);
}

TEST(FlavorText, RecordKeepsItsConditionsFromTheirVersionOn)
{
    CFlavorTextManager manager;
    CFlavorText* source = AddText(manager, "Talk_War", {{"Topic", "Talk"}, {"Faction", "F_A"}, {"Text", "one"},
                                                       {"Text", "two"}, {"Rule", "12"}, {"Mood", "grim"},
                                                       {"Required", "[S_MONEY]"}, {"RelationsMin", "1"},
                                                       {"RelationsMax", "4"}, {"UnitCombatRankMin", "10"},
                                                       {"UnitCombatRankMax", "90"}, {"UnitHistory", "History_X"}});
    struct SCase { int32_t version; bool required; bool conditions; };
    // Each step back in version drops more: 230 still carries the required tags but not the newer
    // conditions, and 103 carries neither.
    const SCase cases[] = {{CFlavorText::CONDITIONS_VERSION, true, true}, {230, true, false}, {103, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(*source, c.version);
        CSaveArchive archive("flavour", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        CFlavorText loaded;
        ASSERT_EQ(loaded.Load(&archive), 1);
        // Nothing may be left over, which shows that Save and Load agree on the fields of each
        // version. One unread field would shift every record after it in a block.
        EXPECT_EQ(archive.GetRemaining(), 0u);
        EXPECT_EQ(loaded.GetTexts(), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(loaded.GetFaction(), "F_A");
        EXPECT_FALSE(loaded.IsSpeakerGeneric());
        EXPECT_EQ(loaded.GetRule(12), 1);
        // The maximum is in all three versions, while the minimum is only in the newest. An older
        // record thus loads with a maximum alone, which asks for level 4 exactly.
        EXPECT_EQ(loaded.GetRelationsMax(), 4);
        std::string mood;
        // A tag without a field of its own is kept under its name and travels in all three
        // versions.
        EXPECT_TRUE(loaded.GetField("Mood", mood));
        EXPECT_EQ(loaded.GetRequiredTagCount(), c.required ? 1u : 0u);
        EXPECT_EQ(loaded.GetRelationsMin(), c.conditions ? 1 : -1);
        EXPECT_EQ(loaded.GetUnitCombatRankMin(), c.conditions ? 10 : -1);
        EXPECT_EQ(loaded.GetUnitCombatRankMax(), c.conditions ? 90 : -1);
        EXPECT_EQ(loaded.GetUnitHistory(), c.conditions ? "History_X" : "");
    }
    // Cut short: refused, the text as it was.
    const std::vector<uint8_t> bytes = SaveToBytes(*source, CFlavorText::CONDITIONS_VERSION);
    CFlavorText refused;
    refused.SetField("Text", "before");
    CSaveArchive cut("cut", CFlavorText::CONDITIONS_VERSION, TEST_ARCHIVE_BUILD, 0);
    // Only the last 6 bytes are missing, so the failure shows up near the end of the record. Load
    // must not have touched the object by then.
    ASSERT_EQ(cut.OpenFromMemory(bytes.data(), bytes.size() - 6, 0, 1), 1);
    EXPECT_EQ(refused.Load(&cut), 0);
    EXPECT_EQ(refused.GetTexts(), std::vector<std::string>{"before"});
}

TEST(FlavorTextManager, BlockTravelsAndClearReportsTextsStillHeld)
{
    CFlavorTextManager source;
    AddText(source, "B1", {{"Topic", "Beta"}, {"Text", "b"}});
    AddText(source, "A1", {{"Topic", "Alpha"}, {"Text", "a"}});
    AddText(source, "A2", {{"Topic", "Alpha"}, {"Text", "a2"}});
    CSaveArchive writer("flavour block", CFlavorText::CONDITIONS_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(source.SaveAll(writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // The buffer stays with the writer, which has to outlive both readers below.
    writer.GetBuffer(&bytes, &length);

    CFlavorTextManager loaded;
    CSaveArchive reader("flavour block", CFlavorText::CONDITIONS_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    ASSERT_EQ(loaded.LoadAll(reader), 1);
    EXPECT_EQ(loaded.GetCount(), 3u);
    // A1 and A2 score alike, so getting A2 shows that the order within a topic survives the trip.
    EXPECT_EQ(ChosenName(loaded, "Alpha", SFlavorTextRequest()), "A2");

    {
        CTestLog log;
        CFlavorTextManager broken;
        CSaveArchive cut("flavour block", CFlavorText::CONDITIONS_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(cut.OpenFromMemory(bytes, length - 10, 0, 1), 1);
        EXPECT_EQ(broken.LoadAll(cut), 0);
        // Loading a block is all or nothing: texts read before the cut are not kept.
        EXPECT_EQ(broken.GetCount(), 0u);
        EXPECT_EQ(log.Count("ERROR: CFlavorTextManager::LoadAll"), 1u);
    }

    std::vector<CDataDefObject*> texts;
    loaded.CollectTexts(texts);
    ASSERT_EQ(texts.size(), 3u);
    // Taken before Clear, since the collected pointers carry no reference of their own. Afterwards
    // only texts[0] may be used. The count of 1 in the warning is this reference, without the
    // manager's.
    texts[0]->AddRef();
    CTestLog log;
    loaded.Clear();
    EXPECT_EQ(loaded.GetCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: CFlavorTextManager::Clear: 'A1' is still held 1 times"), 1u);
    // The holder still has a live text, freed at its release.
    EXPECT_STREQ(texts[0]->GetInternalName(), "A1");
    // Balances the AddRef above; the text must not be touched after this.
    texts[0]->Release();
}
