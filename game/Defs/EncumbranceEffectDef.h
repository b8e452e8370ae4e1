#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One stat a band of encumbrance changes: the stat's internal name, a part
// added to its multiplier sum (-0.25 takes a quarter off) and a part added to
// its flat sum.
struct SEncumbranceStatEffect
{
    std::string statName;
    float multiplier = 0.0f;
    float flat = 0.0f;

    bool operator==(const SEncumbranceStatEffect& other) const = default;
};

// One band of encumbrance ("EncumbranceEffect", type id 179): its name and
// colour as shown to the player, the band of the load ratio it covers
// (0.5 = 50 percent; a bound of 0 means none) and its effects on unit stats.
// The global constants record creates the bands as its children, keeps them
// in file order and picks the band for a unit's load.
//
// Threads: filled by one loading thread, read-only afterwards.
class CEncumbranceEffectDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EncumbranceEffect";
    static constexpr int32_t TYPE_ID = 179;
    // Counts above these in a stored record mark it as hostile: no data set
    // comes near them.
    static constexpr uint32_t MAX_STORED_STAT_EFFECTS = 256;
    static constexpr uint32_t MAX_STORED_BANDS = 256;

    // Empty name, white, range 0 to 0, no stat effects.
    CEncumbranceEffectDef();
    ~CEncumbranceEffectDef() override;

    // Base form, name, colour (four floats), range minimum and maximum, then
    // an int32 count and each stat effect (name, multiplier, flat). Load
    // resets the band first; a form cut short, or one counting more than
    // MAX_STORED_STAT_EFFECTS (logged), leaves it reset and gives 0.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName", "Color" (three integers 0..255; the colour is kept when
    // the text holds fewer), "Range" (minimum and maximum; a missing number
    // keeps its bound) and "StatEffect" (name, multiplier, flat; appended).
    // 1 for these tags, matched with their exact letter case; else 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Bands are written only inside the global record's binary form: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    void Reset();
    // The parsers of "Range" and "StatEffect"; a null text does nothing.
    void SetRange(const char* text);
    void AddStatEffect(const char* text);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const SDefColor& GetColor() const { return m_Color; }
    float GetRangeMin() const { return m_RangeMin; }
    float GetRangeMax() const { return m_RangeMax; }
    size_t GetStatEffectCount() const { return m_StatEffects.size(); }
    // Past the end: a shared empty record (empty name, 0, 0).
    const SEncumbranceStatEffect& GetStatEffect(size_t index) const;
    // Names are compared byte by byte, letter case included; null gives
    // false or 0.
    bool HasStatEffect(const char* statName) const;
    float GetStatEffectMultiplier(const char* statName) const;
    float GetStatEffectFlat(const char* statName) const;

    // Whether the band covers a load ratio: (minimum 0 or minimum < ratio)
    // and (maximum 0 or ratio <= maximum).
    bool CoversLoadRatio(float ratio) const;

private:
    const SEncumbranceStatEffect* FindStatEffect(const char* statName) const;

    std::string m_DisplayName;
    SDefColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_RangeMin = 0.0f;
    float m_RangeMax = 0.0f;
    std::vector<SEncumbranceStatEffect> m_StatEffects;   // in the order added
};

// Fills the tag table of the band's fields once; later calls do nothing.
void RegisterEncumbranceEffectTags();
