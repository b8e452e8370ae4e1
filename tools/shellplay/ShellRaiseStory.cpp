// The story popups that `raise` asks for, as the rules raise them: a
// first-time mini cut-scene of a definition, a cut-scene message of a
// trigger or a quest, and a campaign book (one a trigger holds, or a sample
// book of one or three pages made here).
#include "ShellRaiseNarrative.h"

#include "ShellBattles.h"
#include "ShellRaiseCall.h"
#include "../common/ToolArguments.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// The first book among the results of the trigger of that name (borrowed:
// the trigger manager keeps it); null without one.
CGameTriggerResult_OpenCampaignBook* FindStoryRaiseBook(const std::string& triggerName)
{
    CTriggerManager* manager = GetTriggerManager();
    CGameTrigger* trigger = manager != nullptr ? manager->FindTriggerByName(triggerName.c_str()) : nullptr;
    if (trigger == nullptr) {
        return nullptr;
    }
    for (CGameTriggerResult* result : trigger->GetResults()) {
        if (auto* book = dynamic_cast<CGameTriggerResult_OpenCampaignBook*>(result)) {
            return book;
        }
    }
    return nullptr;
}

// A book of one or three pages: a title page with a picture, then a page of
// 3,000 characters and a closing page.
SmartPtr<CGameTriggerResult_OpenCampaignBook> MakeStoryRaiseSampleBook(int32_t pages)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book(new CGameTriggerResult_OpenCampaignBook());
    book->SetKeepAlive(0);
    std::string body;
    while (body.size() < 3000) {
        body += "The road climbs past the last farms of the valley, and the old stones mark every mile. ";
    }
    body.resize(3000);
    const char* texts[3][4] = {
        {"The Story So Far", "A Sample Book", "Three pages of the realm's tale.", "SMCampaign_Image_Act3_Square.png"},
        {"The Long Road", "", body.c_str(), ""},
        {"The Fords", "The End", "The river is close now.", ""},
    };
    for (int32_t index = 0; index < pages && index < 3; ++index) {
        SmartPtr<COpenCampaignBookPage> page(new COpenCampaignBookPage());
        page->SetKeepAlive(0);
        page->SetField("LargeHeaderText", texts[index][0]);
        page->SetField("SmallHeaderText", texts[index][1]);
        page->SetField("BodyText", texts[index][2]);
        page->SetField("ImagePath", texts[index][3]);
        book->AddPage(page.Get());
    }
    return book;
}
} // namespace

SShellRaiseResult RaiseStoryNotice(const std::vector<std::string>& words, std::string& lineOut,
                                  std::string& errorOut)
{
    const auto [world, presentation, name, count, prefix] = ReadShellRaiseCall(words);
    if (world == nullptr) {
        return {};
    }
    // ShowMiniCutScene MOVIE TITLE_TEXT_NAME TEXT_NAME [UNIT]
    if (name == "ShowMiniCutScene" && (count == 4 || count == 5)) {
        SmartPtr<CUnit> unit;
        if (!FindOptionalRaiseUnit(words, 4, prefix, unit, errorOut)) {
            return {true, false};
        }
        SmartPtr<CMiniCutSceneData> scene(new CMiniCutSceneData());
        scene->SetKeepAlive(0);
        scene->SetField("FirstTimeEncounterCutscene_Kingdom", words[1].c_str());
        scene->SetField("FirstTimeEncounterCutscene_TitleTag", words[2].c_str());
        scene->SetField("FirstTimeEncounterCutscene_TextTag", words[3].c_str());
        presentation.ShowMiniCutScene(world->LocalPlayerIndex, *scene, unit.Get());
        lineOut = prefix + words[1] + " for player " + std::to_string(world->LocalPlayerIndex);
        return {true, true};
    }
    // ShowCutSceneMessage MOVIE "TITLE" "TEXT" [CUE]
    if (name == "ShowCutSceneMessage" && (count == 4 || count == 5)) {
        presentation.ShowCutSceneMessage(words[1].c_str(), words[2].c_str(), words[3].c_str(),
                                         count == 5 ? words[4].c_str() : nullptr);
        lineOut = prefix + words[1] + (count == 5 ? ", cue " + words[4] : std::string(", default cue"));
        return {true, true};
    }
    // ShowCampaignBook TRIGGER|sample1|sample3 [JOURNAL]
    if (name == "ShowCampaignBook" && (count == 2 || count == 3)) {
        int64_t journal = 0;
        if (count == 3 && !ParseToolNumber(words[2].c_str(), 0, 1, journal)) {
            errorOut = prefix + "no journal flag " + words[2];
            return {true, false};
        }
        SmartPtr<CGameTriggerResult_OpenCampaignBook> book;
        if (words[1] == "sample1" || words[1] == "sample3") {
            book = MakeStoryRaiseSampleBook(words[1] == "sample1" ? 1 : 3);
        } else {
            book = FindStoryRaiseBook(words[1]);
        }
        if (!book) {
            errorOut = prefix + "no campaign book in " + words[1];
            return {true, false};
        }
        presentation.ShowCampaignBook(book.Get(), int32_t(journal));
        lineOut = prefix + words[1] + ", " + std::to_string(book->GetPageCount()) + " pages, journal " +
                  std::to_string(journal);
        return {true, true};
    }
    return {};
}
