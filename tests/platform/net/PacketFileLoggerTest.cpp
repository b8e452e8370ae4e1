/*
 * Runs the packet logger against real files in a temporary folder and checks the text it leaves
 * behind. A test starts a log, feeds it made-up packets, lets the logger go out of scope so that
 * everything is flushed, and only then reads the file back. Lines are compared whole or cut at
 * their commas, where 13 columns mark an intact line. The file name has to be fetched while the
 * logger is alive, since it is needed after the logger is gone.
 */
#include "platform/net/PacketFileLogger.h"

#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NatPunchthroughDebugInterface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A file that can't be opened gives an empty list, so the callers' check on the line count fails
// rather than the read.
std::vector<std::string> ReadLines(const std::string& fileName)
{
    std::ifstream file(fileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Starts with one empty column and adds one per comma, so empty fields count: "a,,b" gives three
// columns, and 12 commas give 13. Quotes have no special meaning.
std::vector<std::string> SplitColumns(const std::string& line)
{
    std::vector<std::string> columns(1);
    for (char c : line) {
        if (c == ',') {
            columns.emplace_back();
        } else {
            columns.back() += c;
        }
    }
    return columns;
}

// The application names its own identifiers, as the engine's log does.
class CNamingLogger : public CPacketFileLogger
{
public:
    std::string UserIDToString(uint8_t identifier) override
    {
        // The comma in the name is deliberate: written as it is, it would add a column to the
        // line.
        return identifier == 200 ? "GAME,MOVE" : CPacketFileLogger::UserIDToString(identifier);
    }
};

class PacketFileLoggerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test runs going on at the same time out of each
        // other's folders.
        m_Folder = fs::temp_directory_path() /
                   ("packetlog_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_Folder);
    }
    void TearDown() override
    {
        // The overload taking an error code doesn't throw for file system errors, so a failed
        // cleanup can't fail the test.
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    std::string Prefix() const { return (m_Folder / "engine").string(); }

    fs::path m_Folder;
};

// The result points into the caller's bytes without copying them, so the vector must outlive its
// use; that is why the tests keep each one in a named variable. The numbers 42 and 9 come back in
// the ReliableNumber and OrderIndex columns.
SInternalPacketInfo Message(const std::vector<uint8_t>& bytes)
{
    SInternalPacketInfo info;
    info.data = bytes.data();
    info.bitLength = uint32_t(bytes.size() * 8);
    info.reliableMessageNumber = 42;
    info.orderingIndex = 9;
    return info;
}
} // namespace

TEST_F(PacketFileLoggerTest, NamesTheFileAfterPrefixAndClockAndWritesTheHeaderFirst)
{
    CPacketFileLogger logger;
    ASSERT_TRUE(logger.StartLog(Prefix().c_str()));
    const std::string name = logger.GetFileName();
    const std::string stem = fs::path(name).filename().string();
    ASSERT_EQ(stem.rfind("engine_", 0), 0u) << stem;
    // "engine_" takes 7 characters and ".csv" 4, so 12 leaves at least one for the number. For
    // "engine_1234.csv", 15 long, the substr below takes 15 - 11 = 4 characters from position 7:
    // "1234".
    ASSERT_GE(stem.size(), 12u);
    EXPECT_EQ(stem.substr(stem.size() - 4), ".csv");
    const std::string number = stem.substr(7, stem.size() - 11);
    EXPECT_NO_THROW((void)std::stoll(number)) << number;

    CPacketFileLogger unopenable;
    EXPECT_FALSE(unopenable.StartLog((m_Folder / "missing" / "engine").string().c_str()));
    EXPECT_EQ(unopenable.GetFileName(), "");
    // Writing after a failed start must be harmless; the test passes here simply by not crashing.
    unopenable.WriteLog("goes nowhere");
}

TEST_F(PacketFileLoggerTest, WritesOneLineForEverySendAndDeliveryWithItsColumns)
{
    std::string fileName;
    {
        CNamingLogger logger;
        ASSERT_TRUE(logger.StartLog(Prefix().c_str()));
        fileName = logger.GetFileName();
        SystemAddress remote;
        remote.FromDotted("127.0.0.1", 5001);

        // The last argument picks the direction: true is written as Snd, false as Rcv.
        const std::vector<uint8_t> lost = {ID_CONNECTION_LOST};
        logger.OnInternalPacket(Message(lost), 3, remote, 1234, true);
        // A time-stamped message is named by its identifier at byte 9.
        const std::vector<uint8_t> stamped = {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, 200, 7};
        logger.OnInternalPacket(Message(stamped), 4, remote, 1235, false);
        // A later piece of a split message carries no identifier.
        std::vector<uint8_t> piece = {200, 1, 2};
        // The first byte is 200, which would read as GAME MOVE; index 1 of 3 must make the logger
        // write SPLIT_PIECE instead.
        SInternalPacketInfo info = Message(piece);
        info.splitPacketId = 5;
        info.splitPacketIndex = 1;
        info.splitPacketCount = 3;
        logger.OnInternalPacket(info, 5, remote, 1236, false);
        // The punch-through client's notes land in the same file.
        NatPunchthroughDebugInterface_PacketLogger notes(&logger);
        notes.OnClientMessage("probe sent");
    }   // the destructor flushes

    const std::vector<std::string> lines = ReadLines(fileName);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Direction,Type,ReliableNumber,Frame,Name,Bits,Time,Local,Remote,SplitId,SplitIndex,"
                        "SplitCount,OrderIndex");
    EXPECT_EQ(lines[1], "Snd,Msg,42,3,ID_CONNECTION_LOST,8,1234,UNASSIGNED_SYSTEM_ADDRESS,127.0.0.1:5001,0,0,0,9");
    // The stamped message has 11 bytes, hence 88 bits. Its type becomes Tms, and the name comes
    // from the 200 behind the time stamp.
    EXPECT_EQ(lines[2], "Rcv,Tms,42,4,GAME MOVE,88,1235,UNASSIGNED_SYSTEM_ADDRESS,127.0.0.1:5001,0,0,0,9")
        << "the application's name, its comma made a space";
    const std::vector<std::string> split = SplitColumns(lines[3]);
    ASSERT_EQ(split.size(), 13u);
    EXPECT_EQ(split[4], "SPLIT_PIECE");
    EXPECT_EQ(split[9] + "/" + split[10] + "/" + split[11], "5/1/3");
    const std::vector<std::string> note = SplitColumns(lines[4]);
    ASSERT_EQ(note.size(), 13u);
    EXPECT_EQ(note[0] + "," + note[1] + "," + note[4], "Lcl,Nat,probe sent");
}

// Four threads share one logger and write 500 lines each, so with the header 2001 lines are
// expected. Their order is left open; a line torn or mixed with another would show in its column
// count or its beginning.
TEST_F(PacketFileLoggerTest, LinesFromManyThreadsStayWhole)
{
    std::string fileName;
    constexpr int THREADS = 4;
    constexpr int LINES = 500;
    {
        CPacketFileLogger logger;
        ASSERT_TRUE(logger.StartLog(Prefix().c_str()));
        fileName = logger.GetFileName();
        std::vector<std::thread> threads;
        for (int thread = 0; thread < THREADS; ++thread) {
            threads.emplace_back([&logger] {
                const std::vector<uint8_t> bytes = {ID_USER_PACKET_ENUM, 1, 2, 3};
                for (int line = 0; line < LINES; ++line) {
                    logger.OnInternalPacket(Message(bytes), uint32_t(line), UNASSIGNED_SYSTEM_ADDRESS, 1, true);
                }
            });
        }
        for (std::thread& thread : threads) {
            // All threads must finish before the block ends, because they use the logger by
            // reference and it is destroyed there.
            thread.join();
        }
    }
    const std::vector<std::string> lines = ReadLines(fileName);
    ASSERT_EQ(lines.size(), size_t(1 + THREADS * LINES));
    for (size_t index = 1; index < lines.size(); ++index) {
        ASSERT_EQ(SplitColumns(lines[index]).size(), 13u) << lines[index];
        // The compared beginning stops before the Frame column, the one value that differs between
        // these lines.
        ASSERT_EQ(lines[index].rfind("Snd,Msg,42,", 0), 0u) << lines[index];
    }
}
