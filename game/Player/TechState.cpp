/*
 * Saves and loads one technology's record, which owns a reference on each bonus in its list. Write
 * and Read have to keep the same field order, because nothing in the stream names the fields.
 */
#include "game/Player/TechState.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/TechBonus.h"

#include <new>

STechState::~STechState()
{
    ReleaseAllAndClear(Bonuses);
}

void STechState::Write(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteString(Name);
    archive->WriteInt32(Unlocked);
    archive->WriteInt32(TimesUnlocked);
    archive->WriteInt32(int32_t(Bonuses.size()));
    for (CTechBonus* bonus : Bonuses) {
        bonus->Save(archive);
    }
}

int STechState::Read(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Dropped first, so that reading into a used record does not mix old bonuses with new ones.
    ReleaseAllAndClear(Bonuses);
    archive->ReadString(Name);
    Unlocked = archive->ReadInt32();
    // A version 120 record goes straight on to the bonus count; reading a field here would shift
    // everything after it.
    TimesUnlocked = archive->GetVersion() >= VERSION_TIMES_UNLOCKED ? archive->ReadInt32() : 0;
    // A bonus record is far more than 4 bytes; 4 is the least any could be.
    const uint32_t count = archive->ReadCount(4);
    if (count > MAX_BONUSES) {
        archive->SetError("STechState::Read: more tech bonuses than a record may hold");
        return 0;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CTechBonus* bonus = new (std::nothrow) CTechBonus();
        if (bonus == nullptr) {
            archive->SetError("STechState::Read: out of memory for a tech bonus");
            break;
        }
        bonus->AddRef();
        if (bonus->Load(archive) == 0) {
            bonus->Release();
            archive->SetError("STechState::Read: damaged tech bonus record");
            break;
        }
        Bonuses.push_back(bonus);
    }
    // Also catches a stream that failed before the loop; bonuses loaded until then are released.
    if (archive->HasError()) {
        ReleaseAllAndClear(Bonuses);
        return 0;
    }
    return 1;
}
