// The conversation and faction tag sets: what a computer player's words and
// the intro book's page are filled with when they are shown.
#include "game/Player/ConversationTagSets.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIFaction.h"
#include "game/City/City.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>

namespace
{
// "%d" of the tag set: a float truncated toward zero.
std::string ConversationTagNumber(float value)
{
    // An int takes at most 11 characters, sign included, so 32 bytes cannot cut it short. The
    // value itself must lie in int's range, because the cast is undefined outside it.
    char text[32];
    std::snprintf(text, sizeof(text), "%d", int(value));
    return text;
}

// Rounds to the nearest whole number instead of truncating: 99.6 gives "100" here but "99" from
// ConversationTagNumber. No int is involved, so even the largest float, 39 digits long, fits the
// buffer.
std::string ConversationTagWhole(float value)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.0f", double(value));
    return text;
}

bool ConversationTagHasSovereign(const CPlayer& player)
{
    // Attach takes over the reference that GetSovereign returns, and the SmartPtr lets it go when
    // the function ends; a bare null test on the call would leak it.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    return sovereign.Get() != nullptr;
}

// The display name of the technology's category in the player's tree; null
// when the player has no tree or the technology none.
const char* ConversationTagTechCategory(const CPlayer& player, const std::string& techName)
{
    const CTechManager* techs = player.GetTechManager();
    if (techs == nullptr || techName.empty()) {
        return nullptr;
    }
    // A negative index means that the tree has no category for this name, so it must not reach the
    // display name lookup.
    const int32_t index = techs->GetTechCategoryIndex(techName.c_str());
    return index >= 0 ? techs->GetTechCategoryDisplayName(index) : nullptr;
}

// The rows S and L fill alike: names, technology, sovereign words, capital.
void FillConversationPlayerTags(CFlavorText_GenericTagReplacer& replacer, const CPlayer& player, const char* prefix)
{
    // The prefix brings the opening bracket and the letter, the literals below the closing
    // bracket: "[S_" and "FactionName]" make "[S_FactionName]".
    const std::string p = prefix;
    replacer.SetTagText((p + "FactionName]").c_str(), player.GetFactionDisplayName());
    replacer.SetTagText((p + "FactionShortName]").c_str(), player.GetFactionShortName().c_str());
    replacer.SetTagText((p + "LeaderName]").c_str(), player.GetSovereignName());
    replacer.SetTagText((p + "LastResearchedTech]").c_str(), player.GetLastUnlockedTechDisplayName());
    // Without a sovereign these two tags are not set at all, unlike the leader name above, which
    // is set either way.
    if (ConversationTagHasSovereign(player)) {
        replacer.SetTagText((p + "LeaderKingQueen]").c_str(), player.GetSovereignRank());
        replacer.SetTagText((p + "LeaderBrotherSister]").c_str(), player.GetSovereignSibling());
    }
}

void FillConversationCapitalTag(CFlavorText_GenericTagReplacer& replacer, const CPlayer& player, const char* tag)
{
    // A player may have no capital to name; the tag is then set to empty text.
    const char* capital = player.GetCapitalCityName();
    replacer.SetTagText(tag, capital != nullptr ? capital : "");
}

// The knowledge trade the speaker keeps for its answer: "[S_TECHPOINTS]"
// what L gets, "[L_TECHPOINTS]" what S asks, each with its category.
void FillConversationKnowledgeTags(CFlavorText_GenericTagReplacer& replacer, CPlayer& speaker, CPlayer& listener)
{
    // Only a CAIFaction keeps an offer. For any other speaker the four tags stay unset.
    const auto* faction = dynamic_cast<const CAIFaction*>(&speaker);
    if (faction == nullptr) {
        return;
    }
    // Fetched once, so that points and categories all come from the same offer.
    const CAIFaction::SKnowledgeOffer offer = faction->GetKnowledgeOffer();
    replacer.SetTagText("[S_TECHPOINTS]", ConversationTagNumber(float(offer.offered)).c_str());
    // Each technology is looked up in its own side's tree: ownTech in the speaker's, otherTech in
    // the listener's. The result may be null.
    replacer.SetTagText("[S_TECHCATEGORY]", ConversationTagTechCategory(speaker, offer.ownTech));
    replacer.SetTagText("[L_TECHPOINTS]", ConversationTagNumber(float(offer.asked)).c_str());
    replacer.SetTagText("[L_TECHCATEGORY]", ConversationTagTechCategory(listener, offer.otherTech));
}

void FillConversationWorldUnitTags(CFlavorText_GenericTagReplacer& replacer, const CWorld& world,
                                   const CPlayer& listener)
{
    SmartPtr<CUnit> champion;
    champion.Attach(world.GetBestChampion());
    // With no champion in the world the tag still gets a name, a fixed one; the monster below is
    // handled alike.
    replacer.SetTagText("[BEST_CHAMPION]", champion ? champion->GetName().c_str() : "Ziravu");
    SmartPtr<CUnit> monster;
    monster.Attach(world.GetBestMonster());
    replacer.SetTagText("[BEST_MONSTER]", monster ? monster->GetName().c_str() : "Brennik");
    // No monster means no distance to tell: the tag stays unset and no random number is drawn.
    if (!monster) {
        return;
    }
    // Drawn whenever a monster exists, used or not: the stream stays the
    // same whichever way the capital stands.
    const int32_t guess = platform::CrtRand() % 50;
    SmartPtr<CCity> capital;
    capital.Attach(listener.GetCapitalCity());
    // Without a capital the guess, 0 to 49, stands in for the distance. The text shows ten times
    // the tiles: 7 tiles read "70", a guess of 23 reads "230".
    const int32_t tiles =
        capital ? int32_t(CWorld::GetTileDistance(capital->GetHubTileX(), capital->GetHubTileY(), monster->GetTileX(),
                                                  monster->GetTileY()))
                : guess;
    replacer.SetTagText("[DISTANCE_L_CAPITAL]", ConversationTagNumber(float(10 * tiles)).c_str());
}
} // namespace

// Fills the speaker's tags, then the listener's, then those of the subject and the inputs. Tags
// whose source is absent are skipped, so a text should use them only where the matching input is
// given.
void FillConversationTags(CFlavorText_GenericTagReplacer& replacer, CPlayer& speaker, CPlayer& listener,
                          const SConversationTagInputs& inputs)
{
    CWorld* world = GetWorld();
    const SConversationSubject& subject = speaker.GetConversationSubject();
    FillConversationPlayerTags(replacer, speaker, "[S_");
    if (subject.hasSpecificText) {
        // The speaker's text, under the listener's letter as the texts have it.
        replacer.SetTagText("[L_SpecificText]", subject.specificText.c_str());
    }
    FillConversationCapitalTag(replacer, speaker, "[S_CAPITAL_CITY]");
    // The knowledge, best unit and looked-up player tags are filled only for a conversation; the
    // other tags do not depend on this flag.
    if (inputs.conversation) {
        FillConversationKnowledgeTags(replacer, speaker, listener);
    }
    replacer.SetTagText("[S_MONEY]", ConversationTagWhole(speaker.GetGold()).c_str());
    FillConversationPlayerTags(replacer, listener, "[L_");
    FillConversationCapitalTag(replacer, listener, "[L_CAPITAL_CITY]");
    replacer.SetTagText("[L_MONEY]", ConversationTagWhole(listener.GetGold()).c_str());
    if (inputs.conversation && world != nullptr) {
        FillConversationWorldUnitTags(replacer, *world, listener);
    }
    // One number serves both tags, so a demand and a peace offering always show the same amount.
    const std::string tribute = ConversationTagNumber(float(subject.tribute));
    replacer.SetTagText("[S_TributeDemand]", tribute.c_str());
    replacer.SetTagText("[S_PeaceOffering]", tribute.c_str());
    if (subject.hasOtherName) {
        replacer.SetTagText("[S_OtherPlayer]", subject.otherName.c_str());
    }
    // Runs after the subject's own name because both write the same tag; this one is written only
    // if the world has a player under that index.
    if (inputs.conversation && world != nullptr) {
        if (const CPlayer* other = world->GetPlayer(inputs.otherPlayer)) {
            replacer.SetTagText("[S_OtherPlayer]", other->GetFactionDisplayName());
        }
    }
    if (world != nullptr) {
        replacer.SetTagText("[WorldName]", world->MapName.c_str());
    }
    // Exactly zero means no offer. The test is on the float before truncation, so 0.5 still sets
    // the tag, to "0".
    if (inputs.goldOffer != 0.0f) {
        replacer.SetTagText("[S_GoldOffer]", ConversationTagNumber(inputs.goldOffer).c_str());
    }
    if (inputs.goldDemand != 0.0f) {
        replacer.SetTagText("[S_GoldDemand]", ConversationTagNumber(inputs.goldDemand).c_str());
    }
    // -1 stands for no treaty. An index that yields no treaty type leaves the tag unset too.
    if (inputs.treatyTypeId != -1) {
        SmartPtr<CTreatyType> treaty;
        treaty.Attach(GetTreatyTypeByIndex(inputs.treatyTypeId));
        if (treaty) {
            replacer.SetTagText("[TreatyName]", treaty->GetDisplayName().c_str());
        }
    }
}

// Describes a single player, so the tag names carry no S or L letter and do not mix with those of
// FillConversationTags.
void FillFactionTags(CFlavorText_GenericTagReplacer& replacer, CPlayer& player)
{
    replacer.SetTagText("[FactionNameLong]", player.GetFactionDisplayName());
    replacer.SetTagText("[FactionNameShort]", player.GetFactionShortName().c_str());
    replacer.SetTagText("[LeaderName]", player.GetSovereignName());
    // The gendered words need a sovereign to describe; without one both tags stay unset.
    if (ConversationTagHasSovereign(player)) {
        replacer.SetTagText("[LeaderHisHer]", player.GetSovereignPossessive());
        replacer.SetTagText("[LeaderManWoman]", player.GetSovereignNoun());
    }
    if (const CWorld* world = GetWorld()) {
        replacer.SetTagText("[WorldName]", world->MapName.c_str());
    }
}
