/*
 * Reads and writes the three words of a record in the same order; Load gathers them in a local
 * array and copies them over only when the archive reports no error.
 */
#include "game/Map/MapRiverSegment.h"

#include "engine/Core/SaveArchive.h"

int CMapRiverSegment::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    int32_t values[3];
    for (int32_t& value : values) {
        value = archive->ReadInt32();
    }
    if (archive->HasError()) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        m_Values[i] = values[i];
    }
    return 1;
}

int CMapRiverSegment::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    for (int32_t value : m_Values) {
        archive->WriteInt32(value);
    }
    return archive->HasError() ? 0 : 1;
}
