#pragma once

#include "engine/Core/GridPoint.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <deque>

class CAStarPathFinder;
class CSectorMapper;

// Answers, one map tile at a time, whether a tile belongs to the set a tile
// highlight shows. A pass over a rectangle is framed by BeginValidation and
// EndValidation; IsTileValid is asked between them.
//
// Threads: main thread, where the highlight is rebuilt.
class CTileValidator
{
public:
    virtual ~CTileValidator() = default;
    // path receives the tiles of the way to the tile where the validator
    // traces one; acceptAny non-zero skips the placement test.
    virtual int32_t IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& path, int32_t acceptAny) = 0;
    // S_OK, or E_FAIL when the pass can answer nothing (every tile invalid).
    virtual HRESULT BeginValidation(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) = 0;
    virtual void EndValidation() {}
};

// Accepts the tiles the world accepts for placement for its mapper and
// movement class: every tile of a mapper other than the tactical one.
// The mapper is borrowed and must outlive the validator.
class CDefaultTileValidator : public CTileValidator
{
public:
    explicit CDefaultTileValidator(CSectorMapper* mapper);

    // 0 without a world or a mapper; 1 with acceptAny; else the world's
    // placement test.
    int32_t IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& path, int32_t acceptAny) override;
    HRESULT BeginValidation(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) override;
    void EndValidation() override {}

    CSectorMapper* GetMapper() const { return m_Mapper; }
    // 0 land, 1 water, 2 air, 3 chasm.
    int32_t GetMovementClass() const { return m_MovementClass; }
    void SetMovementClass(int32_t movementClass) { m_MovementClass = movementClass; }

protected:
    // The world and mapper exist and, unless acceptAny, the world accepts
    // the tile for placement.
    bool PassesPlacementTest(int32_t x, int32_t y, int32_t acceptAny) const;

    CSectorMapper* m_Mapper;                 // borrowed
    CAStarPathFinder* m_PathFinder = nullptr;   // from the mapper's pool, held only inside a pass
    int32_t m_MovementClass = 0;
};
