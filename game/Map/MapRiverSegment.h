#pragma once

#include <cstdint>

class CSaveArchive;

// A small river record of the map grid's older saved form: three words that
// the grid's loader reads in a counted list and discards.
//
// Threads: one thread at a time.
class CMapRiverSegment
{
public:
    CMapRiverSegment() = default;
    virtual ~CMapRiverSegment() = default;

    // Three int32 words. 1 when all three were read; on 0 the record is unchanged.
    virtual int Load(CSaveArchive* archive);
    // 1 when written; 0 for a null archive.
    virtual int Save(CSaveArchive* archive);

    int32_t GetValue(int index) const { return index >= 0 && index < 3 ? m_Values[index] : 0; }

private:
    int32_t m_Values[3] = {0, 0, -1};
};
