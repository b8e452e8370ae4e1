#pragma once

class CAIPlayerData;
class CPlayerMPData;

// A callback object for walking every player of an online game: the local
// record, the remote records, then the computer players.
class IMultiplayerPlayerDataFunctorHelper
{
public:
    virtual ~IMultiplayerPlayerDataFunctorHelper() = default;
    // Two slots kept for callers that walk other lists; unused here.
    virtual int OnFirstUnused() { return 0; }
    virtual int OnSecondUnused() { return 0; }
    virtual void OnAIPlayerData(CAIPlayerData* player) = 0;
    virtual void OnPlayerData(CPlayerMPData* player) = 0;
};

// Adaptors for a standard for-each over a list of record pointers; null
// records are skipped, and without a callback object they do nothing.
class CPlayerMPDataForEach
{
public:
    explicit CPlayerMPDataForEach(IMultiplayerPlayerDataFunctorHelper* helper) : m_Helper(helper) {}
    void operator()(CPlayerMPData* player) const
    {
        if (m_Helper && player) {
            m_Helper->OnPlayerData(player);
        }
    }

private:
    IMultiplayerPlayerDataFunctorHelper* m_Helper;
};

class CAIPlayerDataForEach
{
public:
    explicit CAIPlayerDataForEach(IMultiplayerPlayerDataFunctorHelper* helper) : m_Helper(helper) {}
    void operator()(CAIPlayerData* player) const
    {
        if (m_Helper && player) {
            m_Helper->OnAIPlayerData(player);
        }
    }

private:
    IMultiplayerPlayerDataFunctorHelper* m_Helper;
};
