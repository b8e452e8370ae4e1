/*
 * Drives an in-process CServiceState with JSON requests and checks which caller gets an answer,
 * which gets an error code, and what a refusal leaves behind. A world object sets up one service
 * with four sessions and a running lobby; helpers turn field text into requests and replies back
 * into comparable one-line text. A table pairs a call, its fields and a role with the expected
 * code, and runs each row in a new world. The remaining tests follow longer sequences: handing
 * over the host role, sharing a save between players, and what is written to stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <json/reader.h>
#include <json/writer.h>

#include "tools/onlineservice/ServiceState.h"

// Who may make which call of the local online service, against the service's
// state in process: ann hosts a game (with a computer player and her own
// saved game), bo plays in it, cy is logged in elsewhere and a fourth
// connection only said hello.

namespace
{
// Given to the service through SetKey and sent back in the Hello of each session, so the two have
// to stay the same text.
const char* const RIGHTS_KEY = "rights-key";

// The player ids here are repeated as plain numbers in the requests and expectations below: 5 is
// ann, 6 bo, 7 cy. Changing one means changing those too.
const char* const RIGHTS_ACCOUNTS = R"({
  "users": [
    { "user": "ann", "password": "a", "playerId": 5, "nick": "Ann" },
    { "user": "bo", "password": "b", "playerId": 6, "nick": "Bo" },
    { "user": "cy", "password": "c", "playerId": 7, "nick": "Cy" }
  ]
})";

// Malformed text fails the running test and prints itself, but EXPECT does not stop the test, so
// the caller still gets a value back and goes on with it.
Json::Value RightsParseJson(const std::string& text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
    return value;
}

std::string RightsJsonLine(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // Empty indentation makes jsoncpp write the value on one line, which keeps snapshots
    // comparable as plain strings and failure messages short.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Shared by the world's constructor and the test that saves a second time. The table test searches
// refusals for the start of the "bytes" text, so a change here has to be carried over to that
// search.
const char* const SAVE_REQUEST =
    R"({"first": "Turn 3", "attachments": [{"kind": 2, "file": "a.sav", "bytes": "U0FWRQ=="}]})";

// The values 0 to 3 index both CRightsWorld::sessions and the names in RightsRoleName. A new role
// needs an entry in the same position in each, and a larger sessions array.
enum ERightsRole
{
    ROLE_HOST,
    ROLE_GUEST,
    ROLE_OUTSIDER,
    ROLE_ANONYMOUS,
};

const char* RightsRoleName(ERightsRole role)
{
    static const char* const names[] = {"host", "guest", "outsider", "anonymous"};
    return names[role];
}

// One service with ann's game: what every case starts from.
class CRightsWorld
{
public:
    // The order matters. Accounts and key are set before the log-ins that depend on them, and the
    // game id has to be known before bo's JoinGame is put together. Saving before bo joins is what
    // lets the table expect 43 when he loads or deletes that save.
    CRightsWorld()
    {
        std::string error;
        EXPECT_TRUE(state.LoadAccounts(RIGHTS_ACCOUNTS, &error)) << error;
        state.SetKey(RIGHTS_KEY);
        sessions[ROLE_HOST] = LogIn("ann", "a");
        sessions[ROLE_GUEST] = LogIn("bo", "b");
        sessions[ROLE_OUTSIDER] = LogIn("cy", "c");
        sessions[ROLE_ANONYMOUS] = LogIn("", "");
        // If the reply lacks the id, jsoncpp reads the missing value as 0, so a failed creation
        // shows up first as the failed expectation inside Expect and then in the calls that use
        // the id.
        gameId = Expect(ROLE_HOST, "CreateGame", R"({"game": {"name": "Vale", "maxPlayers": 3}})")["game"]["gameId"]
                     .asUInt();
        Expect(ROLE_HOST, "SetPlayerConnected", R"({"playerId": 5, "connected": 1})");
        // Saved while ann plays alone: hers, not bo's.
        saveId = Expect(ROLE_HOST, "SaveGame", SAVE_REQUEST)["gameId"].asUInt();
        Expect(ROLE_GUEST, "JoinGame", R"({"gameId": )" + std::to_string(gameId) + "}");
        Expect(ROLE_HOST, "AddAIPlayer", R"({"player": {"name": "Vesk", "playerId": 900}})");
    }

    // Sends one request on the role's session and returns the reply unchecked, for cases where a
    // refusal is expected. The fields must be a JSON object; "call" and "id" are written over
    // whatever it holds under those names. Pushes and the close flag are dropped.
    Json::Value Call(ERightsRole role, const std::string& call, const std::string& fields = "{}")
    {
        Json::Value request = RightsParseJson(fields);
        request["call"] = call;
        // One counter serves the four roles, so ids run 1, 2, 3 through a world whoever is
        // calling.
        request["id"] = ++m_NextId;
        std::vector<CServiceState::SPush> pushes;
        bool close = false;
        return state.Handle(sessions[role], request, &pushes, &close);
    }

    // For steps that must succeed. A refusal is recorded with role, call, fields and reply, yet
    // the reply is still returned and the test continues.
    Json::Value Expect(ERightsRole role, const std::string& call, const std::string& fields = "{}")
    {
        const Json::Value reply = Call(role, call, fields);
        EXPECT_EQ(reply["ok"].asInt(), 1) << RightsRoleName(role) << " " << call << " " << fields << ": "
                                         << RightsJsonLine(reply);
        return reply;
    }

    // What a refused call must leave as it was: the game and the saves.
    std::string Snapshot()
    {
        // The listings are requests themselves and advance the id counter, but just their "saves"
        // part enters the text, so two snapshots of an unchanged state compare equal. Ann's and
        // bo's sessions must still be usable when this is called.
        return state.GetGameXml(gameId) + RightsJsonLine(Call(ROLE_HOST, "ListSavedGames")["saves"]) +
               RightsJsonLine(Call(ROLE_GUEST, "ListSavedGames")["saves"]);
    }

    CServiceState state;
    // Indexed by ERightsRole and filled by the constructor.
    uint32_t sessions[4] = {};
    uint32_t gameId = 0;
    uint32_t saveId = 0;

private:
    // Opens a session, says Hello with the key and then logs in. With an empty user name it stops
    // after the Hello, which is how the anonymous session is made.
    uint32_t LogIn(const char* user, const char* password)
    {
        const uint32_t session = state.OpenSession();
        std::vector<CServiceState::SPush> pushes;
        bool close = false;
        Json::Value hello;
        hello["call"] = "Hello";
        hello["key"] = RIGHTS_KEY;
        EXPECT_EQ(state.Handle(session, hello, &pushes, &close)["ok"].asInt(), 1);
        if (*user != '\0') {
            Json::Value login;
            login["call"] = "Login";
            login["user"] = user;
            login["password"] = password;
            EXPECT_EQ(state.Handle(session, login, &pushes, &close)["ok"].asInt(), 1);
        }
        return session;
    }

    uint32_t m_NextId = 0;
};

// "GAME" and "SAVE" in a case's fields stand for the world's ids.
std::string RightsFill(std::string fields, const CRightsWorld& world)
{
    // Replacement is plain, case-sensitive text search: with a save id of 12, "SAVE/a.sav" becomes
    // "12/a.sav", while "GameName" is left alone. A case's fields must not hold either word in
    // capitals for another purpose.
    const std::pair<std::string, uint32_t> marks[] = {{"GAME", world.gameId}, {"SAVE", world.saveId}};
    for (const auto& [mark, value] : marks) {
        // The search resumes where the digits were put in. Digits cannot contain a mark, so the
        // loop ends.
        for (size_t at = fields.find(mark); at != std::string::npos; at = fields.find(mark, at)) {
            fields.replace(at, mark.size(), std::to_string(value));
        }
    }
    return fields;
}

struct SRightsCase
{
    const char* call;
    const char* fields;
    ERightsRole role;
    // In the table 41 goes with bo, who is in the game but lacks the right; 42 with cy, who is in
    // no game; 43 with a save the caller was not part of; 2 with the session that has not logged
    // in.
    uint32_t code;   // 0: answered ok
};

// Rows are independent of each other, since each gets its own world, so a row may change or end
// the game freely. Player 900 is the computer player the constructor adds. Where a call is open to
// one role and closed to another, both rows are worth having: the accepted one shows that the
// refusal comes from the role and not from a malformed request.
const SRightsCase RIGHTS_CASES[] = {
    // The game, for everyone: its host's.
    {"SetGameProperty", R"({"name": "GameName", "text": "Pwned"})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "GameName", "text": "Renamed"})", ROLE_HOST, 0},
    {"SetGameProperty", R"({"name": "ServerAddress", "text": "203.0.113.9"})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "ServerPort", "int": 4444})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "MaxPlayers", "int": 2})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "GameName", "text": "Pwned"})", ROLE_OUTSIDER, 42},
    // The game won, which each player's client reports at the end: only that.
    {"SetGameProperty", R"({"name": "VictoryCondition", "int": 1})", ROLE_GUEST, 0},
    {"SetGameProperty", R"({"name": "VictoryCondition", "int": 7})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "VictoryCondition", "text": "1"})", ROLE_GUEST, 41},
    {"SetGameProperty", R"({"name": "VictoryCondition", "int": 1})", ROLE_OUTSIDER, 42},
    {"UpdateGameData", R"({"game": {"name": "Pwned"}})", ROLE_GUEST, 41},
    {"UpdateGame", "{}", ROLE_GUEST, 41},
    {"StartGame", "{}", ROLE_GUEST, 41},
    {"StartGame", "{}", ROLE_HOST, 0},
    {"StartGame", "{}", ROLE_OUTSIDER, 42},
    {"CancelGame", "{}", ROLE_GUEST, 41},
    {"PostCompletedGame", "{}", ROLE_GUEST, 41},
    {"MatchReady", "{}", ROLE_GUEST, 41},
    {"ReplaceHost", "{}", ROLE_GUEST, 41},
    {"ReplaceHost", "{}", ROLE_OUTSIDER, 42},
    {"KickPlayer", R"({"playerId": 5})", ROLE_GUEST, 41},
    {"KickPlayer", R"({"playerId": 6})", ROLE_HOST, 0},
    {"AddAIPlayer", R"({"player": {"name": "Intruder"}})", ROLE_GUEST, 41},
    {"RemoveAIPlayer", R"({"name": "Vesk"})", ROLE_GUEST, 41},
    // Players' records: each its own, the host any.
    {"SetPlayerConnected", R"({"playerId": 5, "connected": 0})", ROLE_GUEST, 41},
    {"SetPlayerConnected", R"({"playerId": 5, "connected": 1})", ROLE_GUEST, 0},   // what it holds already
    {"SetPlayerConnected", R"({"playerId": 6, "connected": 1})", ROLE_GUEST, 0},
    {"SetPlayerConnected", R"({"playerId": 6, "connected": 1})", ROLE_HOST, 0},
    {"SetPlayerProperty", R"({"playerId": 5, "name": "TeamID", "int": 9})", ROLE_GUEST, 41},
    {"SetPlayerProperty", R"({"playerId": 900, "name": "TeamID", "int": 9})", ROLE_GUEST, 41},
    {"SetPlayerProperty", R"({"playerId": 0, "name": "TeamID", "int": 2})", ROLE_GUEST, 0},
    {"SetPlayerProperty", R"({"playerId": 6, "name": "Score", "int": 40})", ROLE_HOST, 0},
    {"RemovePlayer", R"({"playerId": 5, "notify": 1})", ROLE_GUEST, 41},
    {"RemovePlayer", R"({"playerId": 900, "notify": 1})", ROLE_GUEST, 41},
    {"RemovePlayer", R"({"playerId": 6, "notify": 1})", ROLE_GUEST, 0},   // leaving
    {"RemovePlayer", R"({"playerId": 6, "notify": 1})", ROLE_HOST, 0},
    {"RemovePlayer", R"({"playerId": 900, "notify": 1})", ROLE_HOST, 0},
    // Saved games: their players'.
    {"SaveGame", R"({"first": "Pwned", "attachments": []})", ROLE_GUEST, 41},
    {"SaveGame", R"({"first": "Mine", "attachments": []})", ROLE_OUTSIDER, 0},
    {"LoadGame", R"({"gameId": SAVE})", ROLE_GUEST, 43},
    {"LoadGame", R"({"gameId": SAVE})", ROLE_OUTSIDER, 43},
    {"LoadGame", R"({"gameId": SAVE})", ROLE_HOST, 0},
    {"DeleteSavedGame", R"({"gameId": SAVE})", ROLE_GUEST, 43},
    {"DeleteSavedGame", R"({"gameId": SAVE})", ROLE_HOST, 0},
    {"Download", R"({"source": "SAVE/a.sav"})", ROLE_OUTSIDER, 43},
    {"Download", R"({"source": "SAVE/a.sav"})", ROLE_HOST, 0},
    // Before a log-in only the log-in and a crash report.
    {"ListGames", "{}", ROLE_ANONYMOUS, 2},
    {"GetGameXml", R"({"gameId": GAME})", ROLE_ANONYMOUS, 2},
};
} // namespace

TEST(ServiceRights, EachCallAnswersOnlyTheRolesEntitledToItAndARefusalChangesNothing)
{
    for (const SRightsCase& entry : RIGHTS_CASES) {
        // Built inside the loop so that an accepted call, such as ann kicking bo, cannot affect
        // the next row.
        CRightsWorld world;
        const std::string fields = RightsFill(entry.fields, world);
        // Taken after the marks are filled in and before the call under test; it is compared again
        // just for refusals, as accepted calls may change the state.
        const std::string before = world.Snapshot();
        const Json::Value reply = world.Call(entry.role, entry.call, fields);
        const std::string label = std::string(entry.call) + fields + " by the " + RightsRoleName(entry.role);
        EXPECT_EQ(reply["ok"].asInt(), entry.code == 0 ? 1 : 0) << label << ": " << RightsJsonLine(reply);
        // An accepted reply need not carry a code: jsoncpp reads a missing one as 0, which is what
        // such rows expect.
        EXPECT_EQ(reply["code"].asUInt(), entry.code) << label;
        if (entry.code != 0) {
            EXPECT_EQ(world.Snapshot(), before) << label;
            // Searches the whole reply, so the saved file's content would be found under whatever
            // name it was returned.
            EXPECT_EQ(RightsJsonLine(reply).find("U0FWRQ"), std::string::npos) << label << " carried the save";
        }
    }
}

TEST(ServiceRights, TheHostRoleGoesToAGuestOnlyOnceTheHostsSessionLeftTheGame)
{
    // In the lobby: the host quits.
    CRightsWorld lobby;
    lobby.Expect(ROLE_HOST, "SetPlayerConnected", R"({"playerId": 5, "connected": 0})");   // its own word
    // Ann has marked herself disconnected, but her session is still in the game, so bo is refused.
    // The record alone does not free the host role.
    EXPECT_EQ(lobby.Call(ROLE_GUEST, "ReplaceHost")["code"].asUInt(), 41u);
    lobby.Expect(ROLE_HOST, "QuitGame");
    lobby.Expect(ROLE_GUEST, "ReplaceHost");
    EXPECT_EQ(lobby.Call(ROLE_GUEST, "IsHost")["host"].asInt(), 1);
    // The table expects 41 for bo renaming the game as a guest; that it succeeds here shows the
    // rights moved with the role.
    lobby.Expect(ROLE_GUEST, "SetGameProperty", R"({"name": "GameName", "text": "Bo's now"})");

    // Started: the host's connection goes; its seat stays, the guest's
    // repeat of the start is ok, and the guest takes over.
    CRightsWorld started;
    started.Expect(ROLE_HOST, "StartGame");
    // Before the start the same call from bo is refused with 41, so the host's StartGame has to
    // come first.
    started.Expect(ROLE_GUEST, "StartGame");
    EXPECT_EQ(started.Call(ROLE_GUEST, "ReplaceHost")["code"].asUInt(), 41u);
    std::vector<CServiceState::SPush> pushes;
    // Closes the session directly on the service, as a lost connection rather than a QuitGame
    // request. The host entry in sessions is stale from here on, so the rest of the test calls as
    // the guest.
    started.state.CloseSession(started.sessions[ROLE_HOST], &pushes);
    EXPECT_NE(started.state.GetGameXml(started.gameId).find("<PlayerID>5</PlayerID>"), std::string::npos);
    started.Expect(ROLE_GUEST, "ReplaceHost");
    EXPECT_NE(started.state.GetGameXml(started.gameId).find("<HostID>6</HostID>"), std::string::npos);
}

TEST(ServiceRights, ASaveIsListedLoadedAndReadByItsPlayersAndDeletedByItsSaver)
{
    CRightsWorld world;
    // Saved again with bo in the game: now his as well.
    world.Expect(ROLE_HOST, "SaveGame", SAVE_REQUEST);
    // The id from the constructor's save is used for the second save as well, so this test relies
    // on saving the same game again keeping its id. The list size of 1 for ann, not 2, checks that
    // the newer save took the older one's place.
    const std::string save = std::to_string(world.saveId);
    for (ERightsRole role : {ROLE_HOST, ROLE_GUEST, ROLE_OUTSIDER}) {
        const bool player = role != ROLE_OUTSIDER;
        const Json::Value list = world.Call(role, "ListSavedGames");
        EXPECT_EQ(list["saves"].size(), player ? 1u : 0u) << RightsRoleName(role);
        const Json::Value file = world.Call(role, "Download", R"({"source": ")" + save + R"(/a.sav"})");
        EXPECT_EQ(file["ok"].asInt(), player ? 1 : 0) << RightsRoleName(role);
    }
    // Bo may list and download the save but not delete it. The refusal also matters further down,
    // where he loads that same save.
    EXPECT_EQ(world.Call(ROLE_GUEST, "DeleteSavedGame", R"({"gameId": )" + save + "}")["code"].asUInt(), 43u);
    // A save made outside any game takes an id no game takes later, so no
    // host's save of its game replaces another user's.
    const Json::Value own = world.Expect(ROLE_OUTSIDER, "SaveGame", R"({"first": "Cy's", "attachments": []})");
    world.Expect(ROLE_HOST, "QuitGame");
    const Json::Value next = world.Expect(ROLE_HOST, "CreateGame", R"({"game": {"name": "Next"}})");
    // Cy's save is made first and the game afterwards, so a game numbering that ignored saves
    // could hand out the same id and fail here.
    EXPECT_NE(own["gameId"].asUInt(), next["game"]["gameId"].asUInt());
    world.Expect(ROLE_GUEST, "LoadGame", R"({"gameId": )" + save + "}");   // a player resumes it
    // Whoever loads a save becomes host of the resumed game, even bo, who was a guest when it was
    // saved.
    EXPECT_EQ(world.Call(ROLE_GUEST, "IsHost")["host"].asInt(), 1);
}

TEST(ServiceRights, ARefusalIsNamedOnTheLogWithTheCallTheUserAndTheGame)
{
    CRightsWorld world;
    // Switched on after the world is built, so the set-up calls are not part of what is captured.
    world.state.SetLogging(true);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    world.Call(ROLE_GUEST, "SetGameProperty", R"({"name": "GameName", "text": "Pwned"})");
    world.Call(ROLE_OUTSIDER, "StartGame");                                     // in no game: no line
    world.Call(ROLE_GUEST, "SetPlayerConnected", R"({"playerId": 5, "connected": 1})");   // holds already
    // The text is not needed, but the call ends the stdout capture. gtest allows one capturer per
    // stream at a time, and the next test starts its own.
    testing::internal::GetCapturedStdout();
    const std::string log = testing::internal::GetCapturedStderr();
    // Compares the complete stderr text, so the three calls together must produce exactly this one
    // line, with the user's name, player id and game id.
    EXPECT_EQ(log, "WARNING: onlineservice: SetGameProperty by bo (6) in game " + std::to_string(world.gameId) +
                       " refused: not the host\n");
}

TEST(ServiceRights, AGuestsReportOfTheGameWonIsStoredWithoutAWord)
{
    CRightsWorld world;
    world.state.SetLogging(true);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    world.Expect(ROLE_GUEST, "SetGameProperty", R"({"name": "VictoryCondition", "int": 1})");
    testing::internal::GetCapturedStdout();
    // The counterpart to the logged refusal: the table accepts this value from a guest, and an
    // accepted report must leave stderr empty.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // An ok reply alone would not show that the value was kept, so the game's XML is checked too.
    EXPECT_NE(world.state.GetGameXml(world.gameId).find("<VictoryCondition>1</VictoryCondition>"), std::string::npos);
}
