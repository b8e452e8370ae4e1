// The engine thread and the packet pass.
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Thread.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/MessageIdentifiers.h"

void CMultiplayerEngine::EnableReceiveThread(int threadHandlesPackets)
{
    // The old thread is ended before the mode changes. Otherwise its running loop would read the
    // new m_ThreadHandlesPackets on the next pass and change over between Update and
    // ReceiveIntoQueue halfway. No thread is started here; that takes a later StartEngineThread.
    if (m_ReceiveThreadEnabled.load() != 0) {
        StopEngineThread(ENGINE_THREAD_STOP);
    }
    m_ReceiveThreadEnabled = 1;
    m_ThreadHandlesPackets = threadHandlesPackets != 0 ? 1 : 0;
}

// Creates the thread on the first call; later calls only resume one that is suspended, so a call
// while it runs changes nothing. Returns 0 when EnableReceiveThread has not been called, since the
// engine is then driven by calls to Update alone.
int CMultiplayerEngine::StartEngineThread()
{
    if (m_ReceiveThreadEnabled.load() == 0) {
        return 0;
    }
    if (m_EngineThread == nullptr) {
        m_EngineThread = std::make_unique<CThread>(&CMultiplayerEngine::EngineThreadProc, this, 0, 0, 0);
        m_EngineThread->SetName("MultiplayerEngine");
        // EngineThreadProc reads this atomic pointer, not m_EngineThread, because the new thread
        // may already run before the make_unique result is assigned. It spins until the store
        // here.
        m_EngineThreadStored = m_EngineThread.get();
    } else if (m_EngineThread->IsSuspended() != 0) {
        m_EngineThread->Resume();
    }
    return m_EngineThread != nullptr ? 1 : 0;
}

// ENGINE_THREAD_STOP ends and destroys the thread; another mode only pauses it, and only when it
// fills the queue. In both cases packets still waiting are given back unhandled.
int CMultiplayerEngine::StopEngineThread(EStopMode mode)
{
    if (m_ReceiveThreadEnabled.load() == 0) {
        return 0;
    }
    if (m_EngineThread != nullptr) {
        if (mode == ENGINE_THREAD_STOP) {
            // The loop uses the CThread through its own copy of the pointer, so Stop has to come
            // before the object is destroyed. Clearing m_EngineThreadStored makes the next
            // thread's procedure wait for its own object.
            m_EngineThread->Stop(1);
            m_EngineThreadStored = nullptr;
            m_EngineThread.reset();
        } else if (m_ThreadHandlesPackets.load() == 0) {
            // In direct mode the thread is left running: the shut-down that
            // pauses may run on it, and it idles while the engine is stopped.
            m_EngineThread->Pause();
        }
    }
    if (m_Peer != nullptr) {
        ReleasePacketLists();
    }
    return 1;
}

// Gives back the packets of both lists without handling them. m_Peer must not be null, as the
// packets are freed through it.
void CMultiplayerEngine::ReleasePacketLists()
{
    std::vector<Packet*> queued;
    {
        std::lock_guard<std::mutex> hold(m_QueueLock);
        // The swap empties the shared queue in one short hold, so the lock is not held while the
        // peer frees the packets.
        queued.swap(m_SharedQueue);
    }
    for (Packet* packet : queued) {
        m_Peer->DeallocatePacket(packet);
    }
    for (Packet* packet : m_WorkList) {
        m_Peer->DeallocatePacket(packet);
    }
    m_WorkList.clear();
}

// Runs until the stop event is signalled. Each round does one pass: a full Update in direct mode,
// or only a transfer from the peer to the shared queue in queue mode.
uint32_t CMultiplayerEngine::EngineThreadProc(void* argument)
{
    CMultiplayerEngine* engine = static_cast<CMultiplayerEngine*>(argument);
    CThread* thread = nullptr;
    while ((thread = engine->m_EngineThreadStored.load()) == nullptr) {
        GiveupThreadTime();
    }
    for (;;) {
        if (thread->isStopEventSignaled(0) != 0) {
            break;
        }
        if (thread->isPauseEventSignaled(0) != 0) {
            // Reports that no pass is in progress. The jump back to the top tests the stop event
            // first, so a paused thread can still be stopped.
            thread->SetIsReadyToPause(1);
            continue;
        }
        if (engine->m_Started.load() != 0) {
            if (engine->m_ThreadHandlesPackets.load() != 0) {
                engine->Update();
            } else {
                engine->ReceiveIntoQueue();
            }
        }
        // The pass above can take long, so both events are tested again before the thread waits.
        if (thread->isStopEventSignaled(0) != 0) {
            break;
        }
        if (thread->isPauseEventSignaled(0) != 0) {
            thread->SetIsReadyToPause(1);
            continue;
        }
        // The pause between passes; a stop cuts it short.
        if (thread->isStopEventSignaled(ENGINE_THREAD_PAUSE_MS) != 0) {
            break;
        }
    }
    return 0;
}

// The producer half of queue mode: drains the peer and appends to m_SharedQueue, from which Update
// takes the packets on another thread. Returns 1 even when nothing had arrived.
int CMultiplayerEngine::ReceiveIntoQueue()
{
    if (m_ReceiveThreadEnabled.load() == 0) {
        return 0;
    }
    std::vector<Packet*> received;
    {
        // The shared hold keeps the peer in place while it is read. The peer and the started flag
        // are tested under it, since the caller's own test was made without the lock.
        std::shared_lock<std::shared_mutex> hold(m_PeerLock);
        if (m_Peer == nullptr || m_Started.load() == 0) {
            return 0;
        }
        while (Packet* packet = m_Peer->Receive()) {
            received.push_back(packet);
        }
    }
    if (!received.empty()) {
        // The queue lock is taken only after the peer lock is released, so the two are never held
        // together here, and the consumer waits no longer than one insert.
        std::lock_guard<std::mutex> hold(m_QueueLock);
        m_SharedQueue.insert(m_SharedQueue.end(), received.begin(), received.end());
    }
    return 1;
}

// One pass: collect the packets, handle and free each one, then carry out a shutdown that was
// asked for meanwhile. Returns 0 when there is no started peer or the call is nested.
int CMultiplayerEngine::Update()
{
    // The mutex is recursive so that a nested call on the same thread reaches the m_PassThread
    // test and is refused there instead of deadlocking.
    std::lock_guard<std::recursive_mutex> pass(m_PassLock);
    if (m_Peer == nullptr || m_Started.load() == 0) {
        return 0;
    }
    // A helper calling Update from inside HandlePacket would walk and free
    // the packet list the outer pass is walking.
    if (m_PassThread.load() == std::this_thread::get_id()) {
        EchoDebugMessage("WARNING: CMultiplayerEngine: %s: Update called from inside a pass, ignored", m_Name.c_str());
        return 0;
    }
    if (m_ReceiveThreadEnabled.load() != 0 && m_ThreadHandlesPackets.load() == 0) {
        std::lock_guard<std::mutex> hold(m_QueueLock);
        // Appending keeps the order of arrival. In this mode Update must not call Receive itself,
        // as the engine thread does that.
        m_WorkList.insert(m_WorkList.end(), m_SharedQueue.begin(), m_SharedQueue.end());
        m_SharedQueue.clear();
    } else {
        while (Packet* packet = m_Peer->Receive()) {
            m_WorkList.push_back(packet);
        }
    }

    if (!m_WorkList.empty()) {
        m_PassThread = std::this_thread::get_id();
        if (m_DatabaseReplyFilter != 0) {
            // Each reply is the whole table: only the newest of a pass counts.
            std::vector<Packet*> replies;
            std::vector<Packet*> others;
            for (Packet* packet : m_WorkList) {
                const bool reply = GetPacketIdentifier(packet, nullptr) == ID_DATABASE_QUERY_REPLY;
                (reply ? replies : others).push_back(packet);
            }
            // For example, R1, A, R2, B becomes replies R1, R2 and others A, B: R2 is handled
            // first, R1 is freed unread, then A and B follow in order. Without a reply the work
            // list stays as it was.
            if (!replies.empty()) {
                m_WorkList.swap(others);
                if (m_ShutdownRequested.load() == 0) {
                    ProcessPacket(replies.back(), nullptr);
                }
                for (Packet* packet : replies) {
                    m_Peer->DeallocatePacket(packet);
                }
            }
        }
        for (Packet*& packet : m_WorkList) {
            // Once a handler asks for shutdown the remaining packets are no longer handled, but
            // each is still freed.
            if (m_ShutdownRequested.load() == 0) {
                ProcessPacket(packet, nullptr);
            }
            m_Peer->DeallocatePacket(packet);
            packet = nullptr;
        }
        m_WorkList.clear();
        m_PassThread = std::thread::id();
    }

    // Shutdown waits until here, when the work list is empty and no handler is running, so it
    // cannot pull the peer away from under the loop above.
    if (m_ShutdownRequested.load() != 0) {
        Shutdown(m_ShutdownNotifies.load() == 1 ? 1 : 0);
        if (m_RestartAfterShutdown.load() != 0) {
            Startup(nullptr);
            m_RestartAfterShutdown = 0;
        }
    }
    return 1;
}
