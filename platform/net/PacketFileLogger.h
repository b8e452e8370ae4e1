#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/net/NetPlugin.h"

// A plug-in that writes one comma-separated line for every message its peer
// sends ("Snd") or delivers ("Rcv") into a file of its own, for reading a
// session afterwards in a spreadsheet. The columns, in the header line's
// order:
//   Direction,Type,ReliableNumber,Frame,Name,Bits,Time,Local,Remote,
//   SplitId,SplitIndex,SplitCount,OrderIndex
// Type is "Msg" for a message whose identifier is byte 0 and "Tms" for one
// behind a time-stamp header (identifier at byte 9); other writers (the
// punch-through's debug lines) use types of their own.
//
// Threads: OnInternalPacket comes on the peer's threads and on every thread
// that sends; WriteLog, and so every line, is serialised by m_FileLock.
// StartLog and the destructor on the owner's thread while no line is being
// written (before the plug-in is attached, after it is detached).
class CPacketFileLogger : public CNetPlugin
{
public:
    CPacketFileLogger() = default;
    // Flushes and closes the file.
    ~CPacketFileLogger() override;
    CPacketFileLogger(const CPacketFileLogger&) = delete;
    CPacketFileLogger& operator=(const CPacketFileLogger&) = delete;

    // Opens "<prefix>_<n>.csv" for writing, n the low 32 bits of the net
    // clock in ms as a signed decimal, and writes the header line. A file
    // opened earlier is closed first. False (nothing logged from then on)
    // when the file cannot be opened.
    bool StartLog(const char* filenamePrefix);
    // The file being written; empty before StartLog or after a failed one.
    std::string GetFileName() const;

    void OnInternalPacket(const SInternalPacketInfo& packet, uint32_t frameNumber,
                          const SystemAddress& remote, NetTime time, bool isSend) override;
    // These learn the peer's own address again (see GetLocalAddress).
    void OnAttach() override;
    void Update() override;
    void OnNewConnection(const SystemAddress& address, const NetGuid& guid, bool isIncoming) override;

    // One line without its line end, columns as above. Commas and line
    // breaks inside name become spaces so that a line keeps its columns.
    std::string FormatLine(const char* direction, const char* type, uint32_t reliableMessageNumber,
                           uint32_t frameNumber, const char* name, uint32_t bitLength, NetTime time,
                           const SystemAddress& local, const SystemAddress& remote, uint32_t splitPacketId,
                           uint32_t splitPacketIndex, uint32_t splitPacketCount,
                           uint32_t orderingIndex) const;
    // Appends line and a line end to the file; nothing when no file is open.
    void WriteLog(const char* line);
    // A line of direction "Lcl" and the type given ("Dbg" for null) whose
    // name column is text: notes of other plug-ins in the same file.
    void WriteMiscellaneous(const char* type, const char* text);

    // The name of an identifier from 103 up (the application's); the
    // transport's own below 103 are named by the transport. The default is
    // the number in decimal.
    virtual std::string UserIDToString(uint8_t identifier);
    // The name the log gives an identifier: the transport's below 103, else
    // UserIDToString's.
    std::string IDToString(uint8_t identifier);

    // This system as its peer knows it (the peer's first socket), as last
    // learnt on attaching, in Update or on a new connection: the peer may
    // hold its own locks while it calls OnInternalPacket, so the line
    // writer never asks it. Unassigned until learnt.
    SystemAddress GetLocalAddress() const;

private:
    void LearnLocalAddress();

    mutable std::mutex m_FileLock;
    SystemAddress m_LocalAddress;  // guarded by m_FileLock
    std::FILE* m_File = nullptr;   // guarded by m_FileLock
    std::string m_FileName;        // guarded by m_FileLock
};
