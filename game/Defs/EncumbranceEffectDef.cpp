/*
 * Fills an encumbrance band from two sources and answers questions about it. Data texts arrive tag
 * by tag through SetField, which looks the tag up in a table shared by all bands and changes the
 * members at once. Binary records go through Load, which gathers the values in locals and stores
 * them together only when the whole record was read. Save writes the fields in the order Load
 * reads them, so the two must change together. The stat queries by name share one search, in which
 * the first match wins.
 */
#include "game/Defs/EncumbranceEffectDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"

#include <cstring>
#include <map>
#include <mutex>

namespace
{
// The values only link the tag table to the switch in SetField and are not written to records.
// They start at 0, which leaves -1 free for an unknown tag.
enum ETag
{
    TAG_DISPLAY_NAME,
    TAG_COLOR,
    TAG_RANGE,
    TAG_STAT_EFFECT,
};

const char* const TOKEN_SEPARATORS = ", \t\r\n";

// A static inside the function is built on first use, so the table exists even when registration
// runs during the start-up of another source file.
std::map<std::string, int>& GetTagTable()
{
    static std::map<std::string, int> table;
    return table;
}

std::once_flag g_TagTableOnce;

// Exact letter case: "displayname" is not a tag of the band.
int FindTag(const char* name)
{
    // Registering here means a lookup needs no earlier set-up call, and call_once returns only
    // when the table is full, so the search never sees part of it.
    RegisterEncumbranceEffectTags();
    const std::map<std::string, int>& table = GetTagTable();
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}

// A string (4 bytes) and two floats: the least a stored stat effect takes.
constexpr size_t MIN_STAT_EFFECT_BYTES = 12;
}

void RegisterEncumbranceEffectTags()
{
    std::call_once(g_TagTableOnce, [] {
        std::map<std::string, int>& table = GetTagTable();
        table["DisplayName"] = TAG_DISPLAY_NAME;
        table["Color"] = TAG_COLOR;
        table["Range"] = TAG_RANGE;
        table["StatEffect"] = TAG_STAT_EFFECT;
    });
}

CEncumbranceEffectDef::CEncumbranceEffectDef() = default;

CEncumbranceEffectDef::~CEncumbranceEffectDef() = default;

int CEncumbranceEffectDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Reset first, so that a band whose record is cut short anywhere,
    // even in the base form, keeps nothing of what it held before.
    Reset();
    if (!CDataDefObject::Load(archive)) {
        return 0;
    }
    // Read into locals: a band cut short keeps its reset state.
    std::string displayName;
    SDefColor color;
    archive->ReadString(displayName);
    color.r = archive->ReadFloat();
    color.g = archive->ReadFloat();
    color.b = archive->ReadFloat();
    color.a = archive->ReadFloat();
    const float rangeMin = archive->ReadFloat();
    const float rangeMax = archive->ReadFloat();
    uint32_t count = archive->ReadCount(MIN_STAT_EFFECT_BYTES);
    // A count of 256 passes and 257 is refused. Setting it to 0 keeps the vector below from being
    // sized by a bad number, and the loop then reads nothing.
    if (count > MAX_STORED_STAT_EFFECTS) {
        archive->SetError("CEncumbranceEffectDef::Load: more stat effects than a band can hold");
        count = 0;
    }
    std::vector<SEncumbranceStatEffect> effects(count);
    for (SEncumbranceStatEffect& effect : effects) {
        archive->ReadString(effect.statName);
        effect.multiplier = archive->ReadFloat();
        effect.flat = archive->ReadFloat();
    }
    // One check covers all the reads above, so values from a failed read may sit in the locals but
    // do not reach the members.
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    m_Color = color;
    m_RangeMin = rangeMin;
    m_RangeMax = rangeMax;
    m_StatEffects = std::move(effects);
    return 1;
}

// Gives 0 before writing any of the band's own fields when the archive is null or the base form
// fails. Later write errors show only in the final check.
int CEncumbranceEffectDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteFloat(m_Color.r);
    archive->WriteFloat(m_Color.g);
    archive->WriteFloat(m_Color.b);
    archive->WriteFloat(m_Color.a);
    archive->WriteFloat(m_RangeMin);
    archive->WriteFloat(m_RangeMax);
    archive->WriteInt32(static_cast<int32_t>(m_StatEffects.size()));
    for (const SEncumbranceStatEffect& effect : m_StatEffects) {
        archive->WriteString(effect.statName);
        archive->WriteFloat(effect.multiplier);
        archive->WriteFloat(effect.flat);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CEncumbranceEffectDef::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

// Stat effects are plain values added through the "StatEffect" text, not child objects, so every
// child is refused.
int CEncumbranceEffectDef::AddChild(CDataDefObject* child)
{
    return 0;
}

// A result of 1 means the tag is known, not that its value was usable: a "Color" text that does
// not parse still gives 1.
int CEncumbranceEffectDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    switch (FindTag(name)) {
    case TAG_DISPLAY_NAME:
        // A null value empties the name, while for "Range" and "StatEffect" it changes nothing.
        m_DisplayName = value != nullptr ? value : "";
        return 1;
    case TAG_COLOR: {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        // Parsing goes into locals, so a failed text leaves the old colour whole. The numbers 255,
        // 128 and 0 become 1.0, about 0.502 and 0.0; the text has no alpha, so it is set to
        // opaque.
        if (ParseIntTriple(value, red, green, blue)) {
            // Read as unsigned numbers, as the colour texts of the data have
            // always been: -1 is 4294967295, far above 1 once divided.
            m_Color.r = static_cast<float>(static_cast<double>(static_cast<uint32_t>(red)) / 255.0);
            m_Color.g = static_cast<float>(static_cast<double>(static_cast<uint32_t>(green)) / 255.0);
            m_Color.b = static_cast<float>(static_cast<double>(static_cast<uint32_t>(blue)) / 255.0);
            m_Color.a = 1.0f;
        }
        return 1;
    }
    case TAG_RANGE:
        SetRange(value);
        return 1;
    case TAG_STAT_EFFECT:
        AddStatEffect(value);
        return 1;
    default:
        return 0;
    }
}

int CEncumbranceEffectDef::OnEndLoadData()
{
    return 1;
}

HRESULT CEncumbranceEffectDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CEncumbranceEffectDef::ClearData()
{
    Reset();
}

// Clears only the band's own fields, not the base form. With both bounds at 0 a reset band covers
// every load ratio.
void CEncumbranceEffectDef::Reset()
{
    m_DisplayName.clear();
    m_Color = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    m_RangeMin = 0.0f;
    m_RangeMax = 0.0f;
    m_StatEffects.clear();
}

void CEncumbranceEffectDef::SetRange(const char* text)
{
    if (text == nullptr) {
        return;
    }
    std::vector<std::string> tokens;
    SplitDefTokens(text, TOKEN_SEPARATORS, tokens);
    // Each bound is set only if its token is there: after "0.5,0.75", a later text of "0.6" gives
    // 0.6 to 0.75.
    if (tokens.size() >= 1) {
        m_RangeMin = ParseDefFloat(tokens[0].c_str());
    }
    if (tokens.size() >= 2) {
        m_RangeMax = ParseDefFloat(tokens[1].c_str());
    }
}

// Every non-null text appends one effect, and missing tokens keep the defaults: a name followed by
// -0.25 gives that multiplier and a flat part of 0. A repeated name is not merged; the name
// queries find the first one, and later ones are reached by index.
void CEncumbranceEffectDef::AddStatEffect(const char* text)
{
    if (text == nullptr) {
        return;
    }
    std::vector<std::string> tokens;
    SplitDefTokens(text, TOKEN_SEPARATORS, tokens);
    SEncumbranceStatEffect effect;
    if (tokens.size() >= 1) {
        effect.statName = tokens[0];
    }
    if (tokens.size() >= 2) {
        effect.multiplier = ParseDefFloat(tokens[1].c_str());
    }
    if (tokens.size() >= 3) {
        effect.flat = ParseDefFloat(tokens[2].c_str());
    }
    m_StatEffects.push_back(std::move(effect));
}

const SEncumbranceStatEffect& CEncumbranceEffectDef::GetStatEffect(size_t index) const
{
    // The fallback is static so that the returned reference outlives the call.
    static const SEncumbranceStatEffect empty;
    return index < m_StatEffects.size() ? m_StatEffects[index] : empty;
}

bool CEncumbranceEffectDef::HasStatEffect(const char* statName) const
{
    return FindStatEffect(statName) != nullptr;
}

// A result of 0 can mean a stored 0 or no such effect; HasStatEffect tells the two apart.
float CEncumbranceEffectDef::GetStatEffectMultiplier(const char* statName) const
{
    const SEncumbranceStatEffect* effect = FindStatEffect(statName);
    return effect != nullptr ? effect->multiplier : 0.0f;
}

float CEncumbranceEffectDef::GetStatEffectFlat(const char* statName) const
{
    const SEncumbranceStatEffect* effect = FindStatEffect(statName);
    return effect != nullptr ? effect->flat : 0.0f;
}

// The minimum is exclusive and the maximum inclusive, so bands that share a bound do not overlap.
// At a ratio of 0.75, a band from 0.5 to 0.75 matches, while one from 0.75 to 1 does not, since
// 0.75 < 0.75 is false.
bool CEncumbranceEffectDef::CoversLoadRatio(float ratio) const
{
    const bool aboveMin = m_RangeMin == 0.0f || m_RangeMin < ratio;
    const bool withinMax = m_RangeMax == 0.0f || ratio <= m_RangeMax;
    return aboveMin && withinMax;
}

// The pointer leads into m_StatEffects, so it must not be kept across a call that adds, clears or
// replaces effects.
const SEncumbranceStatEffect* CEncumbranceEffectDef::FindStatEffect(const char* statName) const
{
    if (statName == nullptr) {
        return nullptr;
    }
    for (const SEncumbranceStatEffect& effect : m_StatEffects) {
        if (effect.statName == statName) {
            return &effect;
        }
    }
    return nullptr;
}
