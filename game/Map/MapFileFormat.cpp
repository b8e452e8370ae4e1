/*
 * Converts map file records between their structs and one line of comma-separated text. The Format
 * functions chain values through CRecordWriter, which places the commas, and the Parse functions
 * split the text and take the values back by position. Nothing in the text names a value, so the
 * order of calls in a Format function and in the Parse function that reads its record must stay
 * the same. There is no quoting, so a comma inside a name is replaced on writing. Most parsers
 * leave a struct member as the caller set it when its value is missing or empty, so the caller's
 * starting values act as defaults; the spawn, wildlands and point parsers partly depart from that.
 */
#include "game/Map/MapFileFormat.h"

#include "engine/Core/IntegerConversion.h"
#include "engine/Core/DebugLog.h"
#include "engine/Data/DataNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

// The wildlands record has no type value of its own, so ParseWildlandsPlacement fills typeName
// with this text.
const char* const WILDLANDS_TILE_KIND_NAME = "WildlandsTile";

namespace
{
// Builds one record text value by value.
class CRecordWriter
{
public:
    // Keeps the pointer without copying the characters, so the element name must outlive the
    // writer; the callers here pass string literals. It is used only in the comma warning.
    explicit CRecordWriter(const char* element) : m_Element(element) {}

    CRecordWriter& Int(int32_t value) { return Whole(value); }

    // Stored signed, written as the unsigned 32-bit number of the same bits.
    CRecordWriter& UInt(int32_t value) { return Whole(uint32_t(value)); }

    // Six decimals, as the C library's "%f" of the value.
    CRecordWriter& Float(float value)
    {
        // std::to_chars ignores the locale, so the decimal point can't turn into a comma and split
        // the value in two. The largest finite float takes 39 digits, a sign, a point and six
        // decimals, 47 characters, which fits the buffer.
        Separate();
        char buffer[64];
        const std::to_chars_result result =
            std::to_chars(buffer, buffer + sizeof(buffer), double(value), std::chars_format::fixed, 6);
        if (result.ec == std::errc()) {
            m_Text.append(buffer, result.ptr);
        } else {
            m_Text += "0.000000";
        }
        return *this;
    }

    // A whole number towards zero, as a point's coordinate is written.
    CRecordWriter& Truncated(float value) { return Int(TruncateMapFileCoordinate(value)); }

    // Writes a name as one value. An empty name still gets its separator, so the values after it
    // keep their positions.
    CRecordWriter& Text(const std::string& text)
    {
        Separate();
        if (text.find(',') != std::string::npos) {
            EchoDebugMessage("WARNING: map file %s record: comma in the name '%s' written as ';'", m_Element,
                             text.c_str());
            m_Text += MakeMapFileRecordText(text);
        } else {
            m_Text += text;
        }
        return *this;
    }

    // Moves the text out, so call it once, as the last step of the chain. It returns by value,
    // which lets the result outlive the temporary writer that the Format functions build.
    std::string Take() { return std::move(m_Text); }

private:
    template <typename T>
    CRecordWriter& Whole(T value)
    {
        // Instantiated for int32_t and uint32_t only. The longest result, "-2147483648", has 11
        // characters, so the conversion can't run out of buffer and its error code isn't checked.
        Separate();
        char buffer[16];
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        m_Text.append(buffer, result.ptr);
        return *this;
    }

    // Puts a comma before each value but the first. It counts values instead of testing for empty
    // text, because an empty name as the first value leaves the text empty and the next value
    // would then lose its comma.
    void Separate()
    {
        if (m_Count++ > 0) {
            m_Text += ',';
        }
    }

    const char* m_Element;
    std::string m_Text;
    int m_Count = 0;
};

// Hands out the values of a split record in order. A value that is missing
// or empty leaves its destination alone (the record's starting value stays).
class CRecordReader
{
public:
    CRecordReader(const char* text, size_t maxChars)
    {
        // Null text is read as empty text. The limit counts characters and not values, so a cut
        // can fall inside a value, which is then parsed from what is left of it.
        std::string_view view = text != nullptr ? std::string_view(text) : std::string_view();
        if (view.size() > maxChars) {
            view = view.substr(0, maxChars);
        }
        // The fields are views into the caller's text, so that text must stay alive and unchanged
        // while the reader is in use.
        m_Fields = SplitMapFileRecord(view);
    }

    // Empty values count too, and empty text counts as one value, so this is never 0.
    size_t Count() const { return m_Fields.size(); }
    bool IsPresent(size_t index) const { return index < m_Fields.size() && !m_Fields[index].empty(); }
    std::string_view Field(size_t index) const
    {
        // A missing value and an empty one look the same here; callers that must keep a default
        // ask IsPresent first.
        return index < m_Fields.size() ? m_Fields[index] : std::string_view();
    }

    CRecordReader& Int(int32_t& value)
    {
        if (IsPresent(m_Next)) {
            value = ParseSigned(m_Fields[m_Next]);
        }
        // The position moves on even when nothing was stored, so a gap doesn't shift later values:
        // "5,,3" read into three numbers sets the first to 5, keeps the second and sets the third
        // to 3.
        ++m_Next;
        return *this;
    }

    CRecordReader& UInt(int32_t& value)
    {
        if (IsPresent(m_Next)) {
            value = ParseUnsigned(m_Fields[m_Next]);
        }
        ++m_Next;
        return *this;
    }

    CRecordReader& Float(float& value)
    {
        if (IsPresent(m_Next)) {
            value = ParseFloat(m_Fields[m_Next]);
        }
        ++m_Next;
        return *this;
    }

    // An empty name in the text can't clear the destination, which keeps the name it had.
    CRecordReader& Text(std::string& value)
    {
        if (IsPresent(m_Next)) {
            value.assign(m_Fields[m_Next]);
        }
        ++m_Next;
        return *this;
    }

    // The C library's conversions over one value: leading number, 0 without.
    static int32_t ParseSigned(std::string_view field) { return ParseDataInt32(std::string(field).c_str()); }

    // An unsigned 32-bit number stored in a signed word: "4294967295" and "-1"
    // both give -1; values beyond 32 bits saturate.
    static int32_t ParseUnsigned(std::string_view field)
    {
        // The field is copied to a string because a view has no terminating null, and parsing
        // could run on past a cut made at the character limit. Reading 64 bits first lets values
        // outside 32 bits be seen before narrowing: "3000000000" becomes -1294967296, which
        // CRecordWriter::UInt writes as 3000000000 again.
        const int64_t value = ParseDataInt64(std::string(field).c_str());
        if (value > int64_t(std::numeric_limits<uint32_t>::max())) {
            return int32_t(std::numeric_limits<uint32_t>::max());
        }
        if (value < int64_t(std::numeric_limits<int32_t>::min())) {
            return std::numeric_limits<int32_t>::min();
        }
        return int32_t(uint32_t(value));
    }

    // Infinity and not-a-number would break every later comparison of
    // heights and scales: they read as 0.
    static float ParseFloat(std::string_view field)
    {
        const double value = ParseDataDouble(std::string(field).c_str());
        // The range test must come before the narrowing, since converting a double outside the
        // float range is undefined behaviour.
        if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) {
            return 0.0f;
        }
        return float(value);
    }

private:
    std::vector<std::string_view> m_Fields;
    size_t m_Next = 0;
};

// The values NPC and creature spawns share: position, name, flag, rating and
// the sixth value always; the seventh only where the text gives it.
template <typename TSpawn>
void ReadSpawnHead(const CRecordReader& reader, TSpawn& spawn)
{
    // These reads go by index without IsPresent, so a missing value overwrites the member with 0
    // or an empty name, unlike the chained readers. Only value7 keeps its starting value.
    spawn.x = CRecordReader::ParseUnsigned(reader.Field(0));
    spawn.y = CRecordReader::ParseUnsigned(reader.Field(1));
    spawn.name.assign(reader.Field(2));
    spawn.flag = CRecordReader::ParseSigned(reader.Field(3));
    spawn.spawnRating = CRecordReader::ParseSigned(reader.Field(4));
    spawn.value6 = CRecordReader::ParseSigned(reader.Field(5));
    if (reader.IsPresent(6)) {
        spawn.value7 = CRecordReader::ParseSigned(reader.Field(6));
    }
}
} // namespace

// Returns views into the given text, one more than it has commas: "a,,b," gives "a", "", "b" and
// "". Empty fields are kept because a value is known by its position.
std::vector<std::string_view> SplitMapFileRecord(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            // After a trailing comma, start equals the text's length; substr allows that and gives
            // the last, empty field.
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// The change is one way: the parsers don't turn ';' back into a comma, so "Old, Keep" is read back
// as "Old; Keep".
std::string MakeMapFileRecordText(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c == ',') {
            c = ';';
        }
    }
    return result;
}

int32_t TruncateMapFileCoordinate(float value)
{
    return TruncateFiniteToInt32(double(value));
}

// A run of 4 tiles with category 1, environment 2, height 0.5, road 0 and terrain indices 7 and 3
// is written as "4,1,2,0.500000,0,7,3".
std::string FormatTileRun(const SMapFileTileRun& run)
{
    const SMapFileTile& tile = run.tile;
    return CRecordWriter("TileData")
        .Int(run.count)
        .Int(tile.category)
        .Int(tile.environment)
        .Float(tile.height)
        .Int(tile.road)
        .Int(tile.terrainIndex)
        .Int(tile.secondTerrainIndex)
        .Take();
}

std::string FormatTerrainName(const SMapFileTerrainName& entry)
{
    return CRecordWriter("TerrainTypeInfo").Int(entry.index).Text(entry.name).Take();
}

std::string FormatTileMod(const SMapFileTileValue& mod)
{
    return CRecordWriter("TileMod").Int(mod.x).Int(mod.y).Int(mod.value).Take();
}

// Same struct as FormatTileMod, but the value is written unsigned: -1 gives "4294967295" here and
// "-1" there. ParseTileValue reads both forms back as -1.
std::string FormatBlockedTile(const SMapFileTileValue& blocked)
{
    return CRecordWriter("BlockedTile").Int(blocked.x).Int(blocked.y).UInt(blocked.value).Take();
}

std::string FormatForest(const SMapFileForest& forest)
{
    return CRecordWriter("ForestData")
        .Int(forest.x)
        .Int(forest.y)
        .Text(forest.objectName)
        .Text(forest.forestTypeName)
        .Int(forest.value)
        .Float(forest.floatValue)
        .Take();
}

std::string FormatRiverTile(const SMapFileRiverTile& river)
{
    return CRecordWriter("RiverTileData")
        .Int(river.x)
        .Int(river.y)
        .Int(river.riverId)
        .Int(river.sides[0])
        .Int(river.sides[1])
        .Int(river.sides[2])
        .Int(river.sides[3])
        .Take();
}

// The fraction is lost: 12.9 is written as 12 and -3.7 as -3.
std::string FormatPoint(const SMapFilePoint& point)
{
    return CRecordWriter("point").Truncated(point.x).Truncated(point.y).Take();
}

std::string FormatStartLocation(const SMapFileStartLocation& start)
{
    return CRecordWriter("StartLoc").Int(start.x).Int(start.y).UInt(start.player).Take();
}

// Shares its struct with FormatMapObject but writes just four of the members, and the owner as
// unsigned where that one writes it signed.
std::string FormatWildlandsPlacement(const SMapFileObject& placement)
{
    return CRecordWriter("WildlandsPlacementTile")
        .Int(placement.x)
        .Int(placement.y)
        .Text(placement.objectName)
        .UInt(placement.owner)
        .Take();
}

std::string FormatMapObject(const SMapFileObject& object)
{
    return CRecordWriter("MapObjectData")
        .Int(object.x)
        .Int(object.y)
        .Int(object.kind)
        .Text(object.objectName)
        .Text(object.typeName)
        .Int(object.owner)
        .Int(object.value7)
        .Int(object.level)
        .Int(object.value9)
        .Int(object.value10)
        .Float(object.floatValue)
        .Int(object.value12)
        .Take();
}

std::string FormatImprovement(const SMapFileImprovement& improvement)
{
    CRecordWriter writer("Improvement");
    // The clamped count bounds the loop over the tiles and is also the number written, so the
    // count always matches the triples that follow. Two tiles give 9 + 2 * 3 = 15 values; a
    // negative count is written as 0 with no triples.
    const int32_t count = std::clamp(improvement.tileCount, 0, SMapFileImprovement::MAX_TILES);
    writer.UInt(improvement.x)
        .UInt(improvement.y)
        .Text(improvement.name)
        .Text(improvement.typeName)
        .UInt(improvement.owner)
        .Int(improvement.value1)
        .Int(improvement.value2)
        .Int(improvement.value3)
        .UInt(count);
    for (int32_t i = 0; i < count; ++i) {
        const SMapFileOccupiedTile& tile = improvement.tiles[i];
        writer.UInt(tile.x).UInt(tile.y).UInt(int32_t(tile.subTileData));
    }
    return writer.Take();
}

std::string FormatNPCSpawn(const SMapFileNPCSpawn& spawn)
{
    return CRecordWriter("NPCSpawn")
        .UInt(spawn.x)
        .UInt(spawn.y)
        .Text(spawn.name)
        .Int(spawn.flag)
        .Int(spawn.spawnRating)
        .Int(spawn.value6)
        .Int(spawn.value7)
        .Int(spawn.value8)
        .Take();
}

std::string FormatQuestSpawn(const SMapFileQuestSpawn& spawn)
{
    return CRecordWriter("QuestSpawn")
        .Int(spawn.x)
        .Int(spawn.y)
        .Text(spawn.questName)
        .Int(spawn.flag)
        .Int(spawn.level)
        .Take();
}

std::string FormatCreatureSpawn(const SMapFileCreatureSpawn& spawn)
{
    return CRecordWriter("CreatureSpawn")
        .UInt(spawn.x)
        .UInt(spawn.y)
        .Text(spawn.name)
        .Int(spawn.flag)
        .Int(spawn.spawnRating)
        .Int(spawn.value6)
        .Int(spawn.value7)
        .UInt(spawn.value8)
        .Int(spawn.value9)
        .Text(spawn.secondName)
        .Take();
}

std::string FormatGoodieHut(const SMapFileGoodieHut& hut)
{
    return CRecordWriter("RandomGoodieHut").Int(hut.x).Int(hut.y).Int(hut.value).Int(hut.level).Take();
}

std::string FormatMinorFaction(const SMapFileMinorFaction& faction)
{
    return CRecordWriter("MinorFaction").Int(faction.x).Int(faction.y).Text(faction.name).Take();
}

std::string FormatTriggerTile(const SMapFileTriggerTile& tile)
{
    return CRecordWriter("TriggerTile").Int(tile.x).Int(tile.y).Int(tile.triggerId).Int(tile.value).Take();
}

void ParseTileRun(const char* text, SMapFileTileRun& run)
{
    SMapFileTile& tile = run.tile;
    CRecordReader(text, MAX_FIXED_RECORD_CHARS)
        .Int(run.count)
        .Int(tile.category)
        .Int(tile.environment)
        .Float(tile.height)
        .Int(tile.road)
        .Int(tile.terrainIndex)
        .Int(tile.secondTerrainIndex);
}

void ParseTerrainName(const char* text, SMapFileTerrainName& entry)
{
    CRecordReader(text, MAX_TERRAIN_RECORD_CHARS).Int(entry.index).Text(entry.name);
}

// Reading the value as unsigned also accepts negative text, so one parser serves the signed
// TileMod form and the unsigned BlockedTile form.
void ParseTileValue(const char* text, SMapFileTileValue& record)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(record.x).Int(record.y).UInt(record.value);
}

void ParseForest(const char* text, SMapFileForest& forest)
{
    // Starts from the member's present value, so a missing value keeps that default, though it
    // still goes through the truncation below.
    float value = forest.floatValue;
    CRecordReader(text, MAX_FIXED_RECORD_CHARS)
        .Int(forest.x)
        .Int(forest.y)
        .Text(forest.objectName)
        .Text(forest.forestTypeName)
        .Int(forest.value)
        .Float(value);
    // The value is kept as an unsigned whole number: 2.75 reads back as 2.
    const double whole = std::trunc(double(value));
    // Converting a double outside the int64_t range is undefined behaviour, so the value is
    // limited first. Half the range is used because the full maximum rounds up to 2^63 as a
    // double, which no longer fits. The uint32_t cast then keeps the low 32 bits.
    const double clamped = std::clamp(whole, double(std::numeric_limits<int64_t>::min() / 2),
                                      double(std::numeric_limits<int64_t>::max() / 2));
    forest.floatValue = float(uint32_t(int64_t(clamped)));
}

void ParseRiverTile(const char* text, SMapFileRiverTile& river)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS)
        .Int(river.x)
        .Int(river.y)
        .Int(river.riverId)
        .Int(river.sides[0])
        .Int(river.sides[1])
        .Int(river.sides[2])
        .Int(river.sides[3]);
}

void ParsePoint(const char* text, SMapFilePoint& point)
{
    // The locals start at 0, so a missing coordinate sets the point's member to 0 instead of
    // keeping what the caller had.
    int32_t x = 0;
    int32_t y = 0;
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(x).Int(y);
    point.x = float(x);
    point.y = float(y);
}

void ParseStartLocation(const char* text, SMapFileStartLocation& start)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(start.x).Int(start.y).UInt(start.player);
}

void ParseMapObject(const char* text, SMapFileObject& object)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS)
        .Int(object.x)
        .Int(object.y)
        .Int(object.kind)
        .Text(object.objectName)
        .Text(object.typeName)
        .Int(object.owner)
        .Int(object.value7)
        .Int(object.level)
        .Int(object.value9)
        .Int(object.value10)
        .Float(object.floatValue)
        .Int(object.value12);
}

void ParseQuestSpawn(const char* text, SMapFileQuestSpawn& spawn)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS)
        .Int(spawn.x)
        .Int(spawn.y)
        .Text(spawn.questName)
        .Int(spawn.flag)
        .Int(spawn.level);
}

void ParseGoodieHut(const char* text, SMapFileGoodieHut& hut)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(hut.x).Int(hut.y).Int(hut.value).Int(hut.level);
}

void ParseMinorFaction(const char* text, SMapFileMinorFaction& faction)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(faction.x).Int(faction.y).Text(faction.name);
}

void ParseTriggerTile(const char* text, SMapFileTriggerTile& tile)
{
    CRecordReader(text, MAX_FIXED_RECORD_CHARS).Int(tile.x).Int(tile.y).Int(tile.triggerId).Int(tile.value);
}

// Reads the text at full length, with no character limit. The eighth value is handled outside
// ReadSpawnHead because it is signed here and unsigned in a creature spawn.
void ParseNPCSpawn(const char* text, SMapFileNPCSpawn& spawn)
{
    const CRecordReader reader(text, std::string_view::npos);
    ReadSpawnHead(reader, spawn);
    if (reader.IsPresent(7)) {
        spawn.value8 = CRecordReader::ParseSigned(reader.Field(7));
    }
}

// The values after the shared head are optional one by one: a record that ends early, or leaves
// one empty, keeps the caller's value8, value9 or secondName.
void ParseCreatureSpawn(const char* text, SMapFileCreatureSpawn& spawn)
{
    const CRecordReader reader(text, std::string_view::npos);
    ReadSpawnHead(reader, spawn);
    if (reader.IsPresent(7)) {
        spawn.value8 = CRecordReader::ParseUnsigned(reader.Field(7));
    }
    if (reader.IsPresent(8)) {
        spawn.value9 = CRecordReader::ParseSigned(reader.Field(8));
    }
    if (reader.IsPresent(9)) {
        spawn.secondName.assign(reader.Field(9));
    }
}

void ParseWildlandsPlacement(const char* text, SMapFileObject& placement)
{
    const CRecordReader reader(text, std::string_view::npos);
    // Missing coordinates become 0 and a missing name becomes empty, whatever the caller had set;
    // a missing owner becomes 0. Members that the record doesn't carry are left alone, apart from
    // typeName.
    placement.x = CRecordReader::ParseSigned(reader.Field(0));
    placement.y = CRecordReader::ParseSigned(reader.Field(1));
    placement.objectName.assign(reader.Field(2));
    placement.typeName = WILDLANDS_TILE_KIND_NAME;
    placement.owner = reader.IsPresent(3) ? CRecordReader::ParseUnsigned(reader.Field(3)) : 0;
}

// Returns 1 when the improvement was updated, or 0 when the record has too few values, in which
// case the caller's struct is untouched.
int ParseImprovement(const char* text, SMapFileImprovement& improvement)
{
    constexpr size_t FIXED_VALUES = 9;
    const CRecordReader reader(text, std::string_view::npos);
    // Null text counts as one empty value and so ends here, which is why the later warning can
    // print the text without a null check.
    if (reader.Count() < FIXED_VALUES) {
        EchoDebugMessage("WARNING: map file Improvement record '%s' has %zu values, at least %zu needed; skipped",
                         text != nullptr ? text : "", reader.Count(), FIXED_VALUES);
        return 0;
    }
    // Works on a copy of the caller's struct, so its members still serve as defaults for empty
    // values. A second reader takes the fixed values in order, while the first serves the tile
    // values by index.
    SMapFileImprovement record = improvement;
    CRecordReader values(text, std::string_view::npos);
    int32_t switchedOn = 0;
    values.UInt(record.x)
        .UInt(record.y)
        .Text(record.name)
        .Text(record.typeName)
        .UInt(record.owner)
        .Int(record.value1)
        .Int(record.value2)
        .Int(record.value3)
        .UInt(switchedOn);
    record.tileCount = 0;
    // The ninth value is only tested for zero. The number of tiles comes from the triples present,
    // so a 1 followed by three triples still gives three tiles, and a 0 or an empty value gives
    // none.
    if (switchedOn != 0) {
        const size_t extra = reader.Count() - FIXED_VALUES;
        if (extra % 3 != 0) {
            EchoDebugMessage("WARNING: map file Improvement record '%s': %zu tile values are not whole "
                             "triples, the rest dropped",
                             text, extra);
        }
        // Stops before an incomplete triple: with 16 values, 7 are extra, so triples are read at 9
        // and 12 and the last value is dropped. Triples beyond MAX_TILES are dropped without a
        // warning.
        for (size_t at = FIXED_VALUES; at + 3 <= reader.Count(); at += 3) {
            if (record.tileCount >= SMapFileImprovement::MAX_TILES) {
                break;
            }
            SMapFileOccupiedTile& tile = record.tiles[record.tileCount++];
            // The slot may hold a tile copied from the caller's struct, so it is reset first; an
            // empty value then gets the tile's default and not an old number.
            tile = SMapFileOccupiedTile();
            if (reader.IsPresent(at)) {
                tile.x = CRecordReader::ParseUnsigned(reader.Field(at));
            }
            if (reader.IsPresent(at + 1)) {
                tile.y = CRecordReader::ParseUnsigned(reader.Field(at + 1));
            }
            if (reader.IsPresent(at + 2)) {
                tile.subTileData = uint32_t(CRecordReader::ParseUnsigned(reader.Field(at + 2)));
            }
        }
    }
    improvement = record;
    return 1;
}
