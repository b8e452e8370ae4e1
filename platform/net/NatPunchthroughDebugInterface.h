#pragma once

class CPacketFileLogger;

// Where the punch-through client tells what it does (each probe sent, each
// outcome), one line of text at a time, for reading a failed attempt after
// the fact.
class NatPunchthroughDebugInterface
{
public:
    virtual ~NatPunchthroughDebugInterface() = default;
    virtual void OnClientMessage(const char* text) = 0;
};

// Writes the client's lines into a packet log as lines of type "Nat".
// The logger is borrowed (null: the lines go nowhere); its owner keeps it
// alive while the client may talk.
class NatPunchthroughDebugInterface_PacketLogger : public NatPunchthroughDebugInterface
{
public:
    explicit NatPunchthroughDebugInterface_PacketLogger(CPacketFileLogger* logger = nullptr) : pl(logger) {}
    void OnClientMessage(const char* text) override;

    CPacketFileLogger* pl;
};
