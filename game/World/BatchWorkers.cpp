#include "game/World/BatchWorkers.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Thread.h"

#include <new>
#include <string>

struct CBatchWorkers::SWorker
{
    CBatchWorkers* owner = nullptr;
    std::unique_ptr<CThread> thread;   // stored before the thread is let run
    // The task; null while the worker waits for one. Under owner->m_Lock.
    uint32_t (*procedure)(void* argument) = nullptr;
    void* argument = nullptr;
    // Set by the worker as it ends, under owner->m_Lock: no task is taken
    // after it.
    bool exited = false;
};

CBatchWorkers::CBatchWorkers() = default;

CBatchWorkers::~CBatchWorkers()
{
    for (std::unique_ptr<SWorker>& worker : m_Workers) {
        if (worker != nullptr && worker->thread != nullptr) {
            worker->thread->Stop(1);
        }
    }
    for (std::unique_ptr<SWorker>& worker : m_Workers) {
        worker.reset();
    }
}

bool CBatchWorkers::Start(int32_t slot, uint32_t (*procedure)(void* argument), void* argument)
{
    if (slot < 0 || slot >= MAX_SLOTS || procedure == nullptr || m_Unavailable[size_t(slot)]) {
        return false;
    }
    std::unique_ptr<SWorker>& worker = m_Workers[size_t(slot)];
    if (worker == nullptr) {
        worker = MakeWorker(slot);
        if (worker == nullptr) {
            m_Unavailable[size_t(slot)] = true;
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (worker->exited || worker->procedure != nullptr) {
            return false;
        }
        worker->procedure = procedure;
        worker->argument = argument;
        ++m_Running;
    }
    // After the lock: the worker's wait takes m_Lock under its wake lock.
    worker->thread->Wake();
    return true;
}

void CBatchWorkers::WaitForAll()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    m_AllDone.wait(hold, [this] { return m_Running == 0; });
}

uint32_t CBatchWorkers::WorkerProc(void* argument)
{
    SWorker& worker = *static_cast<SWorker*>(argument);
    CBatchWorkers& owner = *worker.owner;
    for (;;) {
        // A stop ends the wait, but a task already given is still run: the
        // owner is waiting for it.
        const int woken = worker.thread->WaitUntil([&worker, &owner] {
            std::lock_guard<std::mutex> hold(owner.m_Lock);
            return worker.procedure != nullptr;
        });
        uint32_t (*procedure)(void*) = nullptr;
        void* taskArgument = nullptr;
        {
            std::lock_guard<std::mutex> hold(owner.m_Lock);
            procedure = worker.procedure;
            taskArgument = worker.argument;
            if (procedure == nullptr) {
                if (woken == 0) {
                    worker.exited = true;
                    return 0;
                }
                continue;
            }
        }
        procedure(taskArgument);
        {
            std::lock_guard<std::mutex> hold(owner.m_Lock);
            worker.procedure = nullptr;
            worker.argument = nullptr;
            --owner.m_Running;
        }
        owner.m_AllDone.notify_all();
    }
}

std::unique_ptr<CBatchWorkers::SWorker> CBatchWorkers::MakeWorker(int32_t slot)
{
    std::unique_ptr<SWorker> worker(new (std::nothrow) SWorker());
    if (worker == nullptr) {
        EchoDebugMessage("ERROR: CBatchWorkers: out of memory for the worker of player slot %d", int(slot));
        return nullptr;
    }
    worker->owner = this;
    // Made suspended so that the pointer is stored before the thread reads it.
    worker->thread.reset(new (std::nothrow) CThread(&WorkerProc, worker.get(), 0, 1, 0));
    if (worker->thread == nullptr || worker->thread->IsValid() == 0) {
        EchoDebugMessage("ERROR: CBatchWorkers: the worker of player slot %d could not be started", int(slot));
        return nullptr;
    }
    worker->thread->SetName(("AIWorker" + std::to_string(slot)).c_str());
    worker->thread->Resume();
    return worker;
}
