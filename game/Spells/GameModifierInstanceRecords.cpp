/*
 * Writes and reads the modifier lists that holders save, ages instances by a turn, and releases
 * the lists. Both loaders gather entries in a local list, with a reference on each, and append
 * them to the caller's list once the archive shows no error; otherwise they release the local
 * list, log the refusal and return 0. The two formats differ, since instance entries carry a
 * present flag and plain modifiers do not, so each save function must stay in step with its own
 * loader.
 */
#include "game/Spells/GameModifierInstanceRecords.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <new>

namespace
{
// A null entry is nothing but its flag, so this is the least an entry can take when ReadCount
// weighs the count against the bytes left.
constexpr size_t INSTANCE_PRESENT_FLAG_BYTES = 4;
// A modifier record starts with its serial and the definition base: four
// texts and four integers at least.
constexpr size_t MODIFIER_RECORD_MIN_BYTES = 4 + 4 * 4 + 3 * 4;

// Sets the archive's error once with the holder named in the log.
void RefuseModifierListRecord(CSaveArchive* archive, const char* what, const char* ownerText)
{
    EchoDebugMessage("ERROR: %s of %s unreadable, saved game refused", what,
                     ownerText != nullptr ? ownerText : "an object");
    // An error set deeper in the read says more about the cause, so it is kept.
    if (!archive->HasError()) {
        archive->SetError("a game modifier list could not be read");
    }
}
} // namespace

int SaveModifierInstanceList(CSaveArchive* archive, const GameModifierInstanceList& instances)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(int32_t(instances.size()));
    // Null entries are written as a bare 0 to agree with the count: the list A, null, B becomes 3,
    // 1, A, 0, 1, B.
    for (COrvaneGameModifierInstance* instance : instances) {
        archive->WriteInt32(instance != nullptr ? 1 : 0);
        if (instance != nullptr && instance->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadModifierInstanceList(CSaveArchive* archive, GameModifierInstanceList& instances, const char* ownerText)
{
    if (archive == nullptr) {
        return 0;
    }
    GameModifierInstanceList loaded;
    const uint32_t count = archive->ReadCount(INSTANCE_PRESENT_FLAG_BYTES);
    if (count > MAX_SAVED_MODIFIER_INSTANCES) {
        archive->SetError("more game modifier instances than any holder keeps");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t present = archive->ReadInt32();
        // A null entry is dropped, so the loaded list can be shorter than the count. After a read
        // error the loop condition ends the loop.
        if (present == 0 || archive->HasError()) {
            continue;
        }
        if (present != 1) {
            archive->SetError("bad present flag of a game modifier instance");
            break;
        }
        COrvaneGameModifierInstance* instance = new (std::nothrow) COrvaneGameModifierInstance(nullptr);
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: While loading game, %s couldn't create a new COrvaneGameModifierInstance "
                             "to load from",
                             ownerText != nullptr ? ownerText : "an object");
            // Its record cannot be passed over without reading it.
            archive->SetError("no game modifier instance to read into");
            break;
        }
        // The reference and the list entry come before Load, so that a refused instance is
        // released with the others below.
        instance->AddRef();
        loaded.push_back(instance);
        if (instance->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("a game modifier instance could not be read");
        }
    }
    if (archive->HasError()) {
        ReleaseModifierInstances(loaded);
        RefuseModifierListRecord(archive, "game modifier instances", ownerText);
        return 0;
    }
    // The references taken above pass to the caller's list; entries it already had stay in front.
    instances.insert(instances.end(), loaded.begin(), loaded.end());
    return 1;
}

int SaveModifierList(CSaveArchive* archive, const GameModifierList& modifiers)
{
    if (archive == nullptr) {
        return 0;
    }
    // Without present flags a null would leave no trace in the record, so it must not be counted:
    // A, null, B is written as 2, A, B.
    int32_t count = 0;
    for (COrvaneGameModifier* modifier : modifiers) {
        count += modifier != nullptr ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && modifier->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadModifierList(CSaveArchive* archive, GameModifierList& modifiers, const char* ownerText)
{
    if (archive == nullptr) {
        return 0;
    }
    GameModifierList loaded;
    const uint32_t count = archive->ReadCount(MODIFIER_RECORD_MIN_BYTES);
    if (count > MAX_SAVED_MODIFIERS) {
        archive->SetError("more game modifiers than any holder keeps");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        COrvaneGameModifier* modifier = new (std::nothrow) COrvaneGameModifier();
        if (modifier == nullptr) {
            archive->SetError("no game modifier to read into");
            break;
        }
        modifier->AddRef();
        loaded.push_back(modifier);
        if (modifier->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("a game modifier could not be read");
        }
    }
    if (archive->HasError()) {
        ReleaseModifiers(loaded);
        RefuseModifierListRecord(archive, "game modifiers", ownerText);
        return 0;
    }
    modifiers.insert(modifiers.end(), loaded.begin(), loaded.end());
    return 1;
}

// The turn is counted before the expiry test, so an instance that lasts one turn goes on its first
// pass. Survivors keep their order.
int32_t AgeModifierInstances(GameModifierInstanceList& instances, const char* ownerText)
{
    GameModifierInstanceList kept;
    GameModifierInstanceList expired;
    bool nullLogged = false;
    for (COrvaneGameModifierInstance* instance : instances) {
        if (instance == nullptr) {
            if (!nullLogged) {
                EchoDebugMessage("WARNING: %s has a null temporary modifier effect, removing it from this list",
                                 ownerText != nullptr ? ownerText : "an object");
                nullLogged = true;
            }
            expired.push_back(nullptr);
            continue;
        }
        instance->IncrementTurnCount();
        (instance->HasExpired() ? expired : kept).push_back(instance);
    }
    // The holder's list is in its final state before anything is released, so code run by a
    // release finds the expired entries already gone.
    instances.swap(kept);
    // Taken before the release empties the list. Nulls count too: one expired instance and two
    // nulls give 3.
    const int32_t removed = int32_t(expired.size());
    ReleaseModifierInstances(expired);
    return removed;
}

void ReleaseModifierInstances(GameModifierInstanceList& instances)
{
    ReleaseAllAndClear(instances);
}

void ReleaseModifiers(GameModifierList& modifiers)
{
    ReleaseAllAndClear(modifiers);
}
