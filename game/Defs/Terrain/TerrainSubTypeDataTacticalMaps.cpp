// Which of a terrain's tactical maps a battle is fought on: bigger battles
// take maps further down the list.
#include "game/Defs/Terrain/TerrainSubTypeData.h"

#include "platform/os/CrtRandom.h"

const char* CTerrainSubTypeData::ChooseTacticalMap(int32_t list, uint32_t battleSize) const
{
    const std::vector<std::string>& maps = list != 0 ? m_FortifiedTacticalMaps : m_TacticalMaps;
    const int32_t count = int32_t(maps.size());
    if (count == 0) {
        return nullptr;
    }
    if (battleSize == 0) {
        return maps[size_t(platform::CrtRand() % count)].c_str();
    }
    int32_t index = int32_t((float(battleSize / 20.0) - 0.1f) * float(count));
    const int32_t jitter = platform::CrtRand() % 3 - 1;
    if (index == 0 && jitter == 1) {
        index = 1;
    } else if (index != 0 && jitter == -1) {
        index -= 1;
    }
    // A small battle on a long list aims below the first entry: it takes the
    // first, as a battle past the last takes the last.
    if (index < 0) {
        index = 0;
    }
    if (index >= count) {
        index = count - 1;
    }
    return maps[size_t(index)].c_str();
}

const char* CTerrainSubTypeData::ChooseTacticalMapForGroup(int32_t list, int32_t group, uint32_t battleSize) const
{
    const std::vector<std::string>& maps = list != 0 ? m_FortifiedTacticalMaps : m_TacticalMaps;
    if (maps.empty()) {
        return nullptr;
    }
    int32_t size = int32_t(float(battleSize / 9.0) * 3.0f);
    // The largest battles stay in their own group of three.
    if (size > 2) {
        size = 2;
    }
    // A group below the first gives a negative index: entry 0.
    const int64_t index = int64_t(size) + 3 * (int64_t(group) - 1);
    if (index < 0 || uint64_t(index) >= maps.size()) {
        return maps[0].c_str();
    }
    return maps[size_t(index)].c_str();
}
