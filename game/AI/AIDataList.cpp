/*
 * Files hints by personality, ignoring letter case, and answers questions about them. Text loading
 * queues hints through AddChild, and OnEndLoadData files them once their personality is known;
 * Load fills the map directly. The queries go through FindHint and have a set answer for a
 * personality with no hint. Both the queue and the map own one reference for each hint, given up
 * through DropAIDataHint.
 */
#include "game/AI/AIDataList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIData.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace
{
// Ends a list's hold on a hint; a hint someone else still holds is reported.
void DropAIDataHint(CAIData* hint)
{
    // Null is normal here: the callers pass the former content of a map slot, which is null for a
    // new personality.
    if (hint == nullptr) {
        return;
    }
    hint->SetKeepAlive(0);
    const int32_t left = hint->Release();
    if (left != 0) {
        EchoDebugMessage("AIData leaked.  Refs: %ld", long(left));
    }
}
} // namespace

bool CAIDataList::SNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Neither of "Thor" and "THOR" sorts before the other, so the map treats them as one key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return platform::AsciiToLower(x) < platform::AsciiToLower(y);
    });
}

CAIDataList::~CAIDataList()
{
    Clear();
}

CDataDefObject* CAIDataList::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || std::string_view(tag) != CAIData::TAG) {
        return nullptr;
    }
    CAIData* hint = new (std::nothrow) CAIData();
    if (hint == nullptr) {
        return nullptr;
    }
    hint->SetInternalName(name, 1);
    hint->AddRef();
    return hint;
}

int CAIDataList::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CAIData::TYPE_ID) {
        return 0;
    }
    auto* hint = dynamic_cast<CAIData*>(child);
    if (hint == nullptr) {
        return 0;
    }
    hint->AddRef();
    // The hint waits in the queue because its personality, the map key, may not have been set yet.
    m_Pending.push_back(hint);
    return 1;
}

int CAIDataList::OnEndLoadData()
{
    std::vector<CAIData*> pending;
    pending.swap(m_Pending);
    for (CAIData* hint : pending) {
        // The hint finishes its own loading first, which sorts out its calculators.
        hint->OnEndLoadData();
        // Without a personality there is no key to file the hint under, so it is released.
        if (hint->GetPersonality().empty()) {
            DropAIDataHint(hint);
            continue;
        }
        // The pending reference moves into the map.
        CAIData*& slot = m_ByPersonality[hint->GetPersonality()];
        // A new key yields a null slot. For a known key the later hint wins: "Thor" followed by
        // "THOR" leaves one entry, still spelled "Thor", holding the second hint.
        CAIData* replaced = slot;
        slot = hint;
        DropAIDataHint(replaced);
    }
    return 1;
}

// Queued hints are not written, so OnEndLoadData has to run before a save.
int CAIDataList::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_ByPersonality.size()));
    for (const auto& entry : m_ByPersonality) {
        archive->WriteString(entry.first);
        entry.second->Save(archive);
    }
    return 1;
}

int CAIDataList::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    // A key's length word and a hint's record: far more than 8 bytes.
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string key;
        archive->ReadString(key);
        CAIData* hint = new (std::nothrow) CAIData();
        if (hint == nullptr) {
            archive->SetError("out of memory for an AI hint");
            break;
        }
        hint->AddRef();
        if (hint->Load(archive) == 0) {
            archive->SetError("an AI hint could not be read");
            // This hint is not in the map yet, so the Clear below would miss it.
            DropAIDataHint(hint);
            break;
        }
        // The key read from the stream decides the place, not the personality inside the hint.
        CAIData*& slot = m_ByPersonality[key];
        CAIData* replaced = slot;
        slot = hint;
        DropAIDataHint(replaced);
    }
    // This also catches a failed count or key. The list loads whole or ends up empty.
    if (archive->HasError()) {
        Clear();
        return 0;
    }
    return 1;
}

void CAIDataList::Clear()
{
    // Both containers are emptied before any hint is released, so the list holds no pointer to a
    // hint that is going away.
    std::vector<CAIData*> pending;
    pending.swap(m_Pending);
    std::map<std::string, CAIData*, SNoCaseLess> filed;
    filed.swap(m_ByPersonality);
    for (CAIData* hint : pending) {
        DropAIDataHint(hint);
    }
    for (auto& entry : filed) {
        DropAIDataHint(entry.second);
    }
}

void CAIDataList::CopyFrom(const CAIDataList& other)
{
    // Clearing first would destroy the source if a list were copied onto itself.
    if (&other == this) {
        return;
    }
    Clear();
    for (const auto& entry : other.m_ByPersonality) {
        CAIData* copy = new (std::nothrow) CAIData();
        if (copy == nullptr) {
            EchoDebugMessage("ERROR: CAIDataList::CopyFrom: out of memory, hint %s not copied", entry.first.c_str());
            continue;
        }
        copy->CopyFrom(*entry.second);
        copy->AddRef();
        // The map was just cleared and the source keys are distinct, so no earlier hint is
        // overwritten here.
        m_ByPersonality[entry.first] = copy;
    }
}

// The pointer is lent without a reference: it holds only until the entry is replaced or the list
// cleared.
CAIData* CAIDataList::FindHint(const char* personality) const
{
    if (personality == nullptr) {
        return nullptr;
    }
    const auto found = m_ByPersonality.find(personality);
    return found != m_ByPersonality.end() ? found->second : nullptr;
}

// Priority 10 with multipliers 1.5 for war and 0.5 for build-up gives 15 when both apply, because
// the getters raise 0.5 to 1.0.
float CAIDataList::GetHintValue(const char* personality, bool atWar, bool earlyBuildUp) const
{
    const CAIData* hint = FindHint(personality);
    if (hint == nullptr) {
        return 1.0f;
    }
    // The priority is read as unsigned: a negative one is a huge wish.
    float value = float(uint32_t(hint->GetPriority()));
    if (atWar) {
        value *= hint->GetAtWarMultiplier();
    }
    if (earlyBuildUp) {
        value *= hint->GetEarlyBuildUpMultiplier();
    }
    return value;
}

float CAIDataList::GetEarlyBattleMultiplier(const char* personality) const
{
    const CAIData* hint = FindHint(personality);
    if (hint == nullptr) {
        return 1.0f;
    }
    const float multiplier = hint->GetEarlyBattleMultiplier();
    // Unlike the war multiplier this one may fall below 1.0, but not below 0: 0.5 stays, -0.5
    // becomes 0.
    return multiplier > 0.0f ? multiplier : 0.0f;
}

int32_t CAIDataList::GetTradeToGetValue(const char* personality) const
{
    const CAIData* hint = FindHint(personality);
    // 1000 stands only for a missing hint; a hint that never set the value answers 0.
    return hint != nullptr ? hint->GetTradeToGetValue() : 1000;
}

int32_t CAIDataList::GetTradeOutValue(const char* personality) const
{
    const CAIData* hint = FindHint(personality);
    return hint != nullptr ? hint->GetTradeOutValue() : 0;
}

bool CAIDataList::IsTargetWorthy(IPropertyBucket* castingUnit, IPropertyBucket* targetUnit,
                                 const char* personality) const
{
    CAIData* hint = FindHint(personality);
    // No hint means false, whereas a hint without a calculator means true.
    return hint != nullptr && hint->IsTargetWorthy(castingUnit, targetUnit);
}

void CAIDataList::GetPrefTypes(std::vector<int32_t>& out, const char* personality) const
{
    // With no hint the caller's vector keeps its old content; otherwise it is replaced, not
    // extended.
    if (const CAIData* hint = FindHint(personality)) {
        hint->GetPrefTypes(out);
    }
}
