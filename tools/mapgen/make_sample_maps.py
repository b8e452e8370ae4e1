#!/usr/bin/env python3
"""Writes the sample map files of data/Data/Maps, and adds the map-start
records to the generated map Marchlands (written by mapgen; README.md).

The maps are drawn from a few shapes so the output stays small and readable:
every tile record is a run of equal tiles in row order, as the game writes
them. Run from the repository root:

    python3 tools/mapgen/make_sample_maps.py [marchlands | highmoor_vale]

Terrain indexes refer to the terrain types of data/Data/TerrainTypes.xml,
one per terrain category, in the order of the TERRAIN table below.
"""

import os
import sys

# (terrain index, internal name, category, height in map units)
TERRAIN = [
    (0, "Terrain_Grassland", 0, 55.0),
    (1, "Terrain_Sea", 1, -30.0),
    (2, "Terrain_Highlands", 2, 70.0),
    (3, "Terrain_Woodland", 3, 55.0),
    (4, "Terrain_Strand", 4, 55.0),
    (5, "Terrain_Bluff", 5, -30.0),
    (6, "Terrain_Township", 6, 55.0),
    (7, "Terrain_Shallows", 7, -30.0),
    (8, "Terrain_Rift", 8, -55.0),
    (9, "Terrain_RiftEdge", 9, 55.0),
    (10, "Terrain_Marsh", 0, 50.0),
]
GRASS, SEA, HIGH, WOOD, STRAND, BLUFF, TOWN, SHALLOWS, RIFT, RIFTEDGE, MARSH = range(11)
BARREN, DEAD, GRASSLAND = 0, 1, 2

OUT = os.path.join("data", "Data", "Maps")


# Terrain types only some maps list after the common ones.
EXTRA_TERRAIN = [
    (11, "Terrain_Pasture", 0, 55.0),
]
PASTURE = 11


def tile(terrain, environment=GRASSLAND, road=0, second=-1):
    _, _, category, height = (TERRAIN + EXTRA_TERRAIN)[terrain]
    return (category, environment, height, road, terrain, second)


def runs(tiles):
    """Runs of equal records in row order, across the ends of rows."""
    out = []
    start = 0
    while start < len(tiles):
        end = start + 1
        while end < len(tiles) and tiles[end] == tiles[start]:
            end += 1
        out.append((end - start, tiles[start]))
        start = end
    return out


def tile_text(count, record):
    category, environment, height, road, terrain, second = record
    return "%d,%d,%d,%.6f,%d,%d,%d" % (count, category, environment, height, road, terrain, second)


class MapWriter:
    def __init__(self, root):
        self.lines = ['<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>', "<%s>" % root]
        self.root = root

    def element(self, name, text, depth=1):
        self.lines.append("%s<%s>%s</%s>" % ("\t" * depth, name, text, name))

    def comment(self, text):
        # The game's writer indents the blank lines around a comment too.
        self.lines.append("\t")
        self.lines.append("\t<!--%s-->" % text)
        self.lines.append("\t")

    def raw(self, line):
        self.lines.append(line)

    def save(self, path):
        self.lines.append("</%s>" % self.root)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="latin-1", newline="\n") as out:
            out.write("\n".join(self.lines) + "\n")


def header(writer, name, width, height, sectors, sector_tiles, special=0, randomize=1):
    if name:
        writer.element("DisplayName", name)
    writer.element("MapVersion", "1")
    writer.element("MapTileWidth", str(width))
    writer.element("MapTileHeight", str(height))
    writer.element("MapSectorWidth", str(sectors[0]))
    writer.element("MapSectorHeight", str(sectors[1]))
    writer.element("SectorTileWidth", str(sector_tiles[0]))
    writer.element("SectorTileHeight", str(sector_tiles[1]))
    writer.element("SpecialMap", str(special))
    writer.element("RandomizeStartLocations", str(randomize))


def terrain_section(writer, tiles, extra=()):
    writer.comment("TERRAIN TYPES")
    for index, name, _, _ in list(TERRAIN) + list(extra):
        writer.element("TerrainTypeInfo", "%d,%s" % (index, name))
    writer.comment("TERRAIN TILE DATA")
    for count, record in runs(tiles):
        writer.element("TileData", tile_text(count, record))


def section(writer, title, element, records):
    if records:
        writer.comment(title)
        for record in records:
            writer.element(element, record)


# Pasture patches of Highmoor Vale (x0, y0, x1, y1, inclusive): a city needs
# grain within a tile of its hub; the patches make sure of it where the
# vale's grassland is crowded by woods, highlands and barren land.
# One patch lies around each assigned start and each random one, one where
# the first player's sovereign ends its walk in questlab's sample script and
# founds a city. The patches reach one tile from their centres: the
# grassland beyond still takes the camp placed near each start.
VALE_PASTURES = [(19, 23, 21, 25), (43, 39, 45, 41), (19, 38, 21, 40), (35, 15, 37, 17), (11, 39, 13, 41),
                 (49, 51, 51, 53)]
# By the first start, where the quick start's kingdom is founded (the world
# map tools' shellplay script): a pond two tiles east of the hub, whose
# shore takes a harbour, and a wood next to the hub that the city may clear.
VALE_START_POND = (23, 23, 25, 25)
VALE_START_WOOD = (21, 25)


def highmoor_vale():
    """64 x 64: an island with highlands, woods, a rift, a town, a road and
    pasture around the starts."""
    width = height = 64
    tiles = []
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge < 3:
                t = tile(SEA)
            elif edge < 5:
                t = tile(SHALLOWS)
            elif edge < 6:
                t = tile(STRAND)
            elif 8 <= x < 16 and 8 <= y < 20:
                t = tile(HIGH, BARREN)
            elif 16 <= x < 18 and 8 <= y < 20:
                t = tile(BLUFF, BARREN)
            elif 40 <= x < 54 and 10 <= y < 26:
                t = tile(WOOD, GRASSLAND, second=GRASS)
            elif 24 <= x < 40 and y == 44:
                t = tile(RIFT, DEAD)
            elif 24 <= x < 40 and y in (43, 45):
                t = tile(RIFTEDGE, DEAD)
            elif 28 <= x < 32 and 28 <= y < 31:
                t = tile(TOWN)
            elif y == 30 and 32 <= x < 50:
                t = tile(GRASS, GRASSLAND, road=1)
            elif VALE_START_POND[0] <= x <= VALE_START_POND[2] and VALE_START_POND[1] <= y <= VALE_START_POND[3]:
                t = tile(SEA)
            elif (x, y) == VALE_START_WOOD:
                t = tile(WOOD, GRASSLAND, second=GRASS)
            elif (x, y) == (26, 50):
                # The swamp forest's tile: a swamp stands on swamp terrain.
                t = tile(MARSH, DEAD)
            elif any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in VALE_PASTURES):
                t = tile(PASTURE)
            elif y > 46:
                t = tile(GRASS, DEAD)
            else:
                t = tile(GRASS)
            tiles.append(t)

    w = MapWriter("OrvaneMap")
    header(w, "Highmoor Vale", width, height, (4, 4), (16, 16), randomize=0)
    section(w, "WILDLANDS PLACEMENT TILES", "WildlandsPlacementTile", ["46,50,Wildlands_BlightedFen,90"])
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", ["20,24,0", "44,40,1"])
    section(w, "RANDOM STARTING LOCATIONS", "RandStartLoc", ["12,40", "50,52", "36,16"])
    terrain_section(w, tiles, EXTRA_TERRAIN)
    section(w, "TILE MODIFIERS", "TileMod", ["30,31,9", "22,24,1"])
    section(w, "FOREST DATA", "ForestData",
            ["42,12,Forest_42_12,Forest_Oakwood,3,2.000000", "47,20,Forest_47_20,Forest_Pinewood,5,1.000000"])
    section(w, "SWAMP FOREST DATA", "SwampForestData", ["26,50,Forest_26_50,SwampForest01,2,0.000000"])
    section(w, "RIVER DATA", "RiverTileData",
            ["20,20,0,0,0,1,2", "20,21,0,2,0,1,0", "20,22,0,2,0,1,0", "20,23,0,2,0,0,1"])
    section(w, "BLOCKED TILES", "BlockedTile", ["31,44,1", "32,44,1"])
    w.comment("GAME TRIGGERS")
    w.raw('\t<GameTriggerWorldTile InternalName="Trigger_ShrineFound">')
    w.element("WorldTile", "36,36", 2)
    w.element("WorldTile", "37,36", 2)
    w.raw("\t</GameTriggerWorldTile>")
    # The map file lists every trigger of the trigger file, with its tiles.
    for tag, name in HIGHMOOR_STORY_TRIGGERS:
        w.raw('\t<%s InternalName="%s"/>' % (tag, name))
    w.comment("SHARDS")
    w.element("MapObjectData", "14,24,0,Shard_Highmoor,ShardType_Fire,9,0,-1,-1,1,1.000000,1")
    w.comment("RESOURCES")
    w.element("MapObjectData", "18,34,3,,Resource_IronOre,9,0,-1,-1,1,1.000000,1")
    w.element("MapObjectData", "50,36,3,,Resource_Horses,9,0,-1,-1,1,1.000000,1")
    w.comment("WORLD PROPS")
    w.element("MapObjectData", "33,26,4,Prop_Standing_Stone,WorldProp,9,0,-1,-1,1,1.500000,1")
    w.comment("MONSTER LAIRS")
    w.element("MapObjectData", "10,50,5,Lair_Wolves,Lair_WolfDen,9,0,2,-1,1,1.000000,1")
    w.comment("GOODIES")
    w.element("MapObjectData", "36,14,2,,GoodieHut_Ruins,9,0,-1,-1,1,1.000000,1")
    w.comment("DUNGEON87S")
    w.element("MapObjectData", "12,10,1,Dungeon_Deepdelve,Dungeon_Cavern,9,0,3,-1,1,1.000000,1")
    w.comment("NPC CAMPS")
    w.element("MapObjectData", "54,48,6,Camp_Tinkers,NPCCamp_Wanderers,9,1,-1,-1,1,1.000000,1")
    section(w, "CITIES", "Improvement", ["29,29,Vale Keep,Improvement_CityHall,0,1,2,-1,2,29,29,0,30,29,15"])
    section(w, "IMPROVEMENTS", "Improvement", ["34,30,,Improvement_Farm,0,0,-1,-1,0"])
    section(w, "NPCs", "NPCSpawn", ["24,36,NPC_Hermit,0,-1,-1,-1,1"])
    # The second in sight of the first start.
    section(w, "QUESTS", "QuestSpawn", ["38,20,RandomQuest,0,2", "17,21,Quest_GrowingRealm,0,1"])
    section(w, "CREATURES AND RUFFIANS", "CreatureSpawn",
            ["9,52,Monster_WolfPack,0,30,-1,-1,1,1,", "44,52,Monster_Brigands,0,45,2,-1,1,1,Brigand_Leader"])
    section(w, "RANDOM RESOURCES", "RandomResource", ["22,14", "48,44"])
    section(w, "RANDOM GOODIE HUTS", "RandomGoodieHut", ["16,46,0,-1", "40,34,1,2"])
    section(w, "MINOR FACTIONS", "MinorFaction", ["52,30,Faction_Fenfolk"])
    w.save(os.path.join(OUT, "Highmoor_Vale.xml"))

    t = MapWriter("OrvaneMapTriggerData")
    t.comment("GAME TRIGGERS")
    t.raw('\t<GameTriggerWorldTile InternalName="Trigger_ShrineFound">')
    t.element("PlayerID", "0", 2)
    t.element("Active", "1", 2)
    t.element("RequiresChampion", "0", 2)
    t.element("LogText", "The shrine of the vale has been found.", 2)
    t.element("NotifierTileX", "36", 2)
    t.element("NotifierTileY", "36", 2)
    t.raw('\t\t<TriggerResultPopupDialog InternalName="Trigger_ShrineFound_Popup">')
    t.element("Text", "An old shrine stands among the stones.", 3)
    t.element("Title", "The Shrine", 3)
    t.element("Image", "Shrine.png", 3)
    t.element("NotifierTileX", "-1", 3)
    t.element("NotifierTileY", "-1", 3)
    t.raw("\t\t</TriggerResultPopupDialog>")
    t.raw("\t</GameTriggerWorldTile>")
    highmoor_story_triggers(t)
    t.save(os.path.join(OUT, "Highmoor_Vale_TriggerData.xml"))


def trigger(t, tag, name, fields, results):
    """A trigger element as the game writes it: its fields (a value of None
    is an empty element), then each result (tag, name, fields and, as an
    optional fourth entry, its child elements as lines)."""
    t.raw('\t<%s InternalName="%s">' % (tag, name))
    for field, value in fields:
        if value is None:
            t.raw("\t\t<%s/>" % field)
        else:
            t.element(field, value, 2)
    for result in results:
        result_tag, result_name, result_fields = result[:3]
        t.raw('\t\t<%s InternalName="%s">' % (result_tag, result_name))
        for field, value in result_fields:
            t.element(field, value, 3)
        for line in (result[3] if len(result) > 3 else []):
            t.raw("\t\t\t" + line)
        t.raw("\t\t</%s>" % result_tag)
    t.raw("\t</%s>" % tag)


NO_NOTIFIER = [("NotifierTileX", "-1"), ("NotifierTileY", "-1")]

HIGHMOOR_STORY_TRIGGERS = [
    ("GameTriggerStartOfGame", "Trigger_ValeAwakens"),
    ("GameTriggerStartTurn", "Trigger_ValeTurns"),
    ("GameTriggerStartTurn", "Trigger_HarvestTithe"),
    ("GameTriggerTurnCountdown", "Trigger_MilitiaMusters"),
    ("GameTriggerResourceLevel", "Trigger_FullCoffers"),
]


def trigger_head(log_text, repeatable=False):
    head = [("PlayerID", "0"), ("Active", "1")]
    if repeatable:
        head.append(("Repeatable", "1"))
    return head + [("LogText", log_text)] + NO_NOTIFIER


def counter(name, counter_name):
    return ("TriggerResultIncrementTriggerCounter", name,
            [("CounterName", counter_name), ("IncrementValue", "1")] + NO_NOTIFIER)


def highmoor_story_triggers(t):
    """Triggers of player 0 that act while computer players play the vale:
    the start of the game, turn starts, a countdown and a resource level."""
    trigger(t, "GameTriggerStartOfGame", "Trigger_ValeAwakens",
            trigger_head("The snows of the vale melt."),
            [("TriggerResultPopupDialog", "Trigger_ValeAwakens_Popup",
              [("Text", "The passes of the vale open to travellers."), ("Title", "Highmoor Vale"),
               ("Image", "Vale.png")] + NO_NOTIFIER),
             ("TriggerResultLiftFOW", "Trigger_ValeAwakens_Sight",
              [("TileX", "20"), ("TileY", "24"), ("Radius", "4")] + NO_NOTIFIER),
             counter("Trigger_ValeAwakens_Count", "ValeEvents")])
    trigger(t, "GameTriggerStartTurn", "Trigger_ValeTurns",
            trigger_head(None, repeatable=True) + [("TurnNumber", "2")],
            [counter("Trigger_ValeTurns_Count", "ValeTurns")])
    trigger(t, "GameTriggerStartTurn", "Trigger_HarvestTithe",
            trigger_head("The harvest tithe reaches the treasury.") + [("TurnNumber", "3")],
            [("TriggerResultChangeResourceAmount", "Trigger_HarvestTithe_Gold",
              [("ResourceName", "Gold"), ("Change", "25"), ("PlayerID", "0")] + NO_NOTIFIER),
             ("TriggerResultBeginQuest", "Trigger_HarvestTithe_Quest",
              [("QuestName", "Quest_AshenShrineRites"), ("PlayerID", "0"),
               ("LogText", "The keepers of the shrine send for help.")] + NO_NOTIFIER),
             counter("Trigger_HarvestTithe_Count", "ValeEvents")])
    trigger(t, "GameTriggerTurnCountdown", "Trigger_MilitiaMusters",
            trigger_head(None) + [("TurnCount", "6")],
            [("TriggerResultSpawnUnit", "Trigger_MilitiaMusters_Spawn",
              [("UnitType", "Militia"), ("UnitName", "Vale Militia"), ("BattleIdentifier", "ValeMilitia"),
               ("PlayerID", "0"), ("TileX", "20"), ("TileY", "24"), ("WanderRadius", "-1"), ("Level", "1"),
               ("Champion", "0"), ("LogText", "A militia musters at the vale's gate."), ("NotifierTileX", "20"),
               ("NotifierTileY", "24")]),
             counter("Trigger_MilitiaMusters_Count", "ValeEvents")])
    trigger(t, "GameTriggerResourceLevel", "Trigger_FullCoffers",
            trigger_head("The treasury of the vale is full.") +
            [("ResourceTypeName", "Gold"), ("ResourceLevel", "200.0000")],
            [("TriggerResultPopupDialog", "Trigger_FullCoffers_Popup",
              [("Text", "Merchants speak of the vale's wealth."), ("Title", "Full Coffers")] + NO_NOTIFIER),
             ("TriggerResultLiftFOW", "Trigger_FullCoffers_Sight",
              [("TileX", "44"), ("TileY", "40"), ("Radius", "3")] + NO_NOTIFIER),
             counter("Trigger_FullCoffers_Count", "ValeEvents")])


def tiny_test():
    """8 x 8 for tests: grass with a pond, one start, one object."""
    tiles = []
    for y in range(8):
        for x in range(8):
            tiles.append(tile(SEA) if 2 <= x < 4 and 2 <= y < 4 else tile(GRASS))
    w = MapWriter("OrvaneMap")
    header(w, "Tiny Test", 8, 8, (1, 1), (8, 8))
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", ["6,6,0"])
    terrain_section(w, tiles)
    w.comment("RESOURCES")
    w.element("MapObjectData", "5,1,3,,Resource_IronOre,9,0,-1,-1,1,1.000000,1")
    w.save(os.path.join(OUT, "Tiny_Test.xml"))


def ashen_ford():
    """32 x 32 for the diplomacy script: four starts, a river, a pond beside
    a meadow to raise, highlands, a wood, an iron hoard and a fire shard."""
    width = height = 32
    tiles = []
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge < 1:
                t = tile(SEA)
            elif edge < 2:
                t = tile(SHALLOWS)
            elif 10 <= x < 12 and 8 <= y < 11:
                t = tile(SEA)
            elif 20 <= x < 24 and 12 <= y < 16:
                t = tile(HIGH, BARREN)
            elif 4 <= x < 9 and 14 <= y < 19:
                t = tile(WOOD, GRASSLAND, second=GRASS)
            else:
                t = tile(GRASS)
            tiles.append(t)

    w = MapWriter("OrvaneMap")
    header(w, "Ashen Ford", width, height, (2, 2), (16, 16), randomize=0)
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", ["6,6,0", "25,25,1"])
    section(w, "RANDOM STARTING LOCATIONS", "RandStartLoc", ["6,25", "25,6"])
    terrain_section(w, tiles)
    # A river running south from (16, 4) to (16, 20).
    river = ["16,4,0,0,0,1,2"] + ["16,%d,0,2,0,1,0" % y for y in range(5, 20)] + ["16,20,0,2,0,0,1"]
    section(w, "RIVER DATA", "RiverTileData", river)
    w.comment("SHARDS")
    w.element("MapObjectData", "18,10,0,Shard_AshenFord,ShardType_Fire,9,0,-1,-1,1,1.000000,1")
    w.comment("RESOURCES")
    w.element("MapObjectData", "22,18,3,,Resource_IronOre,9,0,-1,-1,1,1.000000,1")
    w.save(os.path.join(OUT, "Ashen_Ford.xml"))


def city_test():
    """32 x 24 for the city script: grassland with pasture around the two
    starts (its tiles yield grain) and a few tiles with essence modifiers, a
    wood, the sea in the east with a harbour site on its shore, a wheat
    hoard, a wellspring shard, a guarded den, a dungeon, two starts and
    random starts for the minor factions."""
    width, height = 32, 24
    tiles = []
    for y in range(height):
        for x in range(width):
            if x >= 28:
                t = tile(SEA)
            elif x == 27:
                t = tile(SHALLOWS)
            elif 12 <= x < 16 and 2 <= y < 7:
                t = tile(WOOD, GRASSLAND, second=GRASS)
            elif 2 <= x < 5 and 19 <= y < 22:
                t = tile(HIGH, BARREN)
            elif abs(x - 6) <= 2 and abs(y - 12) <= 2 or abs(x - 21) <= 2 and abs(y - 12) <= 2:
                t = tile(PASTURE)
            else:
                t = tile(GRASS)
            tiles.append(t)

    w = MapWriter("OrvaneMap")
    header(w, "City Test", width, height, (4, 3), (8, 8), randomize=0)
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", ["6,12,0", "21,12,1"])
    section(w, "RANDOM STARTING LOCATIONS", "RandStartLoc", ["14,20", "24,3", "4,3"])
    terrain_section(w, tiles, EXTRA_TERRAIN)
    # Essence on a few tiles near the first start (kinds 8 and 9 give 1 and 2).
    section(w, "TILE MODIFIERS", "TileMod", ["5,11,8", "7,13,9", "20,11,8"])
    w.comment("SHARDS")
    w.element("MapObjectData", "8,14,0,Shard_CityTest,ShardType_Wellspring,9,0,-1,-1,1,1.000000,1")
    w.comment("RESOURCES")
    w.element("MapObjectData", "8,10,3,,Resource_Wheat,9,0,-1,-1,1,1.000000,1")
    w.comment("GOODIES")
    w.element("MapObjectData", "14,18,2,,GoodieHut_WolfDen,9,0,2,-1,1,1.000000,1")
    w.comment("DUNGEON87S")
    w.element("MapObjectData", "16,20,1,Dungeon_Hollow,Dungeon_Cavern,9,0,3,-1,1,1.000000,1")
    w.save(os.path.join(OUT, "City_Test.xml"))


def graphics_test():
    """32 x 32 in 2 x 2 sectors for the world graphics: sea, shallows and
    strand down the west; in the north-east sector woods and highlands either
    side of an environment change (dead from column 24), a ring of bluffs two
    tiles thick (so that every wall tile faces one side) across the change with
    marsh inside and a river on its west side; a rift
    with its rim; a diagonal road over the sectors' corner and a lone road
    tile (a map's roads are all of the first road level); a lone sea tile
    inland in the south-east sector, its shoreline on all four sides; two
    starts either side of a sector edge. The north-west sector's
    vertices blend 4 terrain textures and the north-east one's 10: the tiles
    within two of each sector keep to its textures."""
    width = height = 32
    tiles = []
    for y in range(height):
        for x in range(width):
            environment = DEAD if x >= 24 else GRASSLAND
            road = 1 if (10 <= x < 22 and x == y) or (x, y) == (26, 27) else 0
            if x <= 3:
                t = SEA
            elif x == 4:
                t = SHALLOWS
            elif x == 5:
                t = STRAND
            elif (x, y) == (20, 26):
                t = SEA
            elif y == 2 and x in (20, 21, 28, 29):
                t = WOOD
            elif y in (12, 13) and x in (19, 20, 28, 29):
                t = HIGH
            elif 21 <= x <= 27 and 4 <= y <= 10:
                t = BLUFF if x in (21, 22, 26, 27) or y in (4, 5, 9, 10) else MARSH
            elif 7 <= x <= 11 and 22 <= y <= 26:
                t = RIFTEDGE if x in (7, 11) or y in (22, 26) else RIFT
            else:
                t = GRASS
            tiles.append(tile(t, environment, road))

    w = MapWriter("OrvaneMap")
    header(w, "Graphics Test", width, height, (2, 2), (16, 16), randomize=0)
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", ["13,8,0", "18,8,1"])
    terrain_section(w, tiles)
    section(w, "RIVER DATA", "RiverTileData", ["21,6,0,0,0,1,2", "21,7,0,2,0,1,0", "21,8,0,2,0,0,1"])
    w.save(os.path.join(OUT, "Graphics_Test.xml"))


# A battle puts each unit on a start tile of its side and leaves out a unit
# that finds none free, so every battle map gives each side ten start tiles
# off its blocked tiles: more than the largest army a player may gather.
def tactical_generic():
    """24 x 16 tactical field: attackers west, defenders east, escapes behind;
    a few boulders block tiles off the middle lane."""
    width, height = 24, 16
    tiles = []
    for y in range(height):
        for x in range(width):
            if 10 <= x < 14 and 3 <= y < 6:
                t = tile(WOOD)
            elif 11 <= x < 13 and 10 <= y < 13:
                t = tile(HIGH, BARREN)
            else:
                t = tile(GRASS)
            tiles.append(t)
    w = MapWriter("OrvaneMap")
    header(w, "Generic Field", width, height, (2, 1), (12, 16))
    section(w, "TACTICAL ATTACKER STARTING LOCATIONS", "AttackerStart",
            ["2,6", "2,8", "3,7", "3,5", "3,9", "2,4", "2,10", "4,6", "4,8", "1,7"])
    section(w, "TACTICAL DEFENDER STARTING LOCATIONS", "DefenderStart",
            ["21,6", "21,8", "20,7", "20,5", "20,9", "21,4", "21,10", "19,6", "19,8", "22,7"])
    terrain_section(w, tiles)
    section(w, "BLOCKED TILES", "BlockedTile", ["7,4,1", "8,4,1", "16,10,1", "12,8,1"])
    section(w, "ESCAPE TILES", "EscapeTile", ["0,7", "23,7"])
    w.save(os.path.join(OUT, "TacticalMaps", "T_Generic_01.xml"))


def tactical_ridge():
    """24 x 24 woodland ridge: a wooded highland ridge runs across the middle,
    crossed by one gap in the centre and one at the east end; the attackers
    start south, the defenders north."""
    width, height = 24, 24
    tiles = []
    for y in range(height):
        for x in range(width):
            ridge = 11 <= y <= 12
            gap = 10 <= x <= 13 or x >= 22
            if ridge and not gap:
                t = tile(HIGH, BARREN)
            elif (9 <= y <= 14 and not gap and (x + y) % 3 == 0) or (y < 4 and x % 5 == 0):
                t = tile(WOOD)
            else:
                t = tile(GRASS)
            tiles.append(t)
    blocked = ["%d,11,1" % x for x in range(0, 10, 3)] + ["%d,12,1" % x for x in range(15, 22, 3)]
    w = MapWriter("OrvaneMap")
    header(w, "Woodland Ridge", width, height, (2, 2), (12, 12))
    section(w, "TACTICAL ATTACKER STARTING LOCATIONS", "AttackerStart",
            ["9,20", "11,21", "13,20", "15,21", "10,22", "14,22", "8,21", "16,20", "12,22", "12,20"])
    section(w, "TACTICAL DEFENDER STARTING LOCATIONS", "DefenderStart",
            ["9,3", "11,2", "13,3", "15,2", "10,1", "14,1", "8,2", "16,3", "12,1", "12,3"])
    terrain_section(w, tiles)
    section(w, "BLOCKED TILES", "BlockedTile", blocked)
    section(w, "ESCAPE TILES", "EscapeTile", ["12,23", "12,0"])
    w.save(os.path.join(OUT, "TacticalMaps", "Tactical_Woodland_Ridge.xml"))


def tactical_fortified():
    """24 x 16 fortified town: the defenders stand inside a walled square of
    township tiles in the east, whose west wall has a two-tile gate; the
    attackers start in the open field to the west."""
    width, height = 24, 16
    left, right, top, bottom = 13, 21, 3, 12
    tiles = []
    walls = []
    for y in range(height):
        for x in range(width):
            inside = left <= x <= right and top <= y <= bottom
            tiles.append(tile(TOWN) if inside else tile(GRASS))
            on_wall = inside and (x in (left, right) or y in (top, bottom))
            gate = x == left and y in (7, 8)
            if on_wall and not gate:
                walls.append("%d,%d,1" % (x, y))
    w = MapWriter("OrvaneMap")
    header(w, "Walled Town", width, height, (2, 1), (12, 16))
    section(w, "TACTICAL ATTACKER STARTING LOCATIONS", "AttackerStart",
            ["3,6", "3,8", "4,7", "2,7", "4,9", "2,5", "2,9", "3,4", "3,10", "4,5"])
    section(w, "TACTICAL DEFENDER STARTING LOCATIONS", "DefenderStart",
            ["17,6", "17,8", "16,7", "18,7", "16,9", "16,5", "18,5", "18,9", "17,10", "15,7"])
    terrain_section(w, tiles)
    section(w, "BLOCKED TILES", "BlockedTile", walls)
    section(w, "ESCAPE TILES", "EscapeTile", ["0,7", "23,1"])
    w.save(os.path.join(OUT, "TacticalMaps", "T_Fortified_01.xml"))


def campaign_map(name, display, starts, lake):
    """24 x 24 campaign map: grassland ringed by shallows and sea, a lake,
    a wood and highlands, pasture around the starts given."""
    width = height = 24
    start_tiles = [tuple(int(v) for v in start.split(",")[:2]) for start in starts]
    tiles = []
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge < 1:
                t = tile(SEA)
            elif edge < 2:
                t = tile(SHALLOWS)
            elif lake[0] <= x < lake[0] + 2 and lake[1] <= y < lake[1] + 2:
                t = tile(SEA)
            elif 15 <= x < 18 and 4 <= y < 7:
                t = tile(HIGH, BARREN)
            elif 4 <= x < 7 and 15 <= y < 18:
                t = tile(WOOD, GRASSLAND, second=GRASS)
            elif any(abs(x - sx) <= 2 and abs(y - sy) <= 2 for sx, sy in start_tiles):
                # Pasture around the starts yields the grain a city needs.
                t = tile(PASTURE)
            else:
                t = tile(GRASS)
            tiles.append(t)
    w = MapWriter("OrvaneMap")
    header(w, display, width, height, (2, 2), (12, 12), randomize=0)
    section(w, "ASSIGNED STARTING LOCATIONS", "StartLoc", starts)
    terrain_section(w, tiles, EXTRA_TERRAIN)
    w.comment("RESOURCES")
    w.element("MapObjectData", "12,17,3,,Resource_IronOre,9,0,-1,-1,1,1.000000,1")
    w.save(os.path.join(OUT, "Campaigns", name + ".xml"))


def restriction(t, kind, name, fields):
    t.raw('\t<%s InternalName="%s">' % (kind, name))
    for field, value in fields:
        t.element(field, value, 2)
    t.raw("\t</%s>" % kind)


def modifier(attribute, value):
    return ["<GameModifier>", "\t<ModType>Player</ModType>", "\t<Attribute>%s</Attribute>" % attribute,
            "\t<StrVal>%s</StrVal>" % value, "</GameModifier>"]


def exile_story_triggers(t, common):
    """The first scenario holds every trigger, result and restriction kind.
    Those that would change the play wait on events the four turns of the
    scenario never bring (an elder dragon, a rival faction's fall) or start
    inactive, so the countdown still decides the scenario."""
    trigger(t, "GameTriggerStartOfGame", "Trigger_Exile_Begin", common + [("LogText", "The exiles set out.")],
            [("TriggerResultPlaySound", "Trigger_Exile_Begin_Horn", [("Sound", "Campaign_Horn"), ("PlayCount", "1")]),
             ("TriggerResultOpenCampaignBook", "Trigger_Exile_Begin_Book",
              [("ShouldUseJournalScreen", "0")] + NO_NOTIFIER,
              ['<StoryBookPage InternalName="Exile_Page1">',
               "\t<LargeHeaderText>The Exile</LargeHeaderText>",
               "\t<BodyText>Driven from the high passes, the exiles seek the fords.</BodyText>",
               "</StoryBookPage>"]),
             ("TriggerResultIncrementTriggerCounter", "Trigger_Exile_Begin_Count",
              [("CounterName", "ExileEvents"), ("IncrementValue", "1")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerAdjacentToUnit", "Trigger_Exile_Dragon",
            common + [("UnitTypeName", "Monster_ElderDragon"), ("UnitOwnedBy", "-1")],
            [("TriggerResultSimpleConversation", "Trigger_Exile_Dragon_Talk",
              [("ConversationText", "The old wyrm speaks of the passes."), ("AnswerText", "We go on."),
               ("BackgroundImage", "Dragon.png"), ("MusicToPlay", "Dragon_Theme"), ("ConversingPlayer", "0"),
               ("RequiredUnit", "Sovereign_Brightwater"), ("LogText", "The wyrm spoke.")] + NO_NOTIFIER),
             ("TriggerResultPlayCutscene", "Trigger_Exile_Dragon_Scene",
              [("CutsceneName", "Dragon_Wakes"), ("DisplayTitle", "The Wyrm"), ("DisplayText", "It wakes."),
               ("LogText", "The wyrm woke.")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerRecruitNPC", "Trigger_Exile_Hermit", common + [("NPCName", "NPC_Hermit")],
            [("TriggerResultPopupDialog", "Trigger_Exile_Hermit_Popup",
              [("Text", "The hermit joins the exiles."), ("Title", "The Hermit"), ("Image", "Hermit.png"),
               ("LogText", "The hermit joined.")] + NO_NOTIFIER),
             ("TriggerResultBeginQuest", "Trigger_Exile_Hermit_Quest",
              [("QuestName", "Quest_TheLongWatch"), ("PlayerID", "0"), ("LogText", "The hermit asks a watch.")] +
              NO_NOTIFIER)])
    trigger(t, "GameTriggerNewCity", "Trigger_Exile_SecondCity", common + [("MinCityCount", "2")],
            [("TriggerResultChangeResourceAmount", "Trigger_Exile_SecondCity_Gold",
              [("ResourceName", "Gold"), ("Change", "40"), ("PlayerID", "0"), ("LogText", "Settlers bring gold.")] +
              NO_NOTIFIER),
             ("TriggerResultLiftFOW", "Trigger_Exile_SecondCity_Sight",
              [("TileX", "12"), ("TileY", "12"), ("Radius", "3"), ("LogText", "The land opens.")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerFactionDestroyed", "Trigger_Exile_RivalFalls", common + [("FactionName", "Faction_Fenfolk")],
            [("TriggerResultUnlockTech", "Trigger_Exile_RivalFalls_Lore",
              [("TechName", "Tech_HedgeLore"), ("PlayerID", "0"), ("LogText", "The rival's lore is ours.")] +
              NO_NOTIFIER),
             ("TriggerResultApplyGameModifierToPlayer", "Trigger_Exile_RivalFalls_Gift",
              [("PlayerID", "0"), ("LogText", "A gift of frost.")] + NO_NOTIFIER, modifier("UnlockSpell", "Spell_Frost"))])
    trigger(t, "GameTriggerUnitKilled", "Trigger_Exile_DragonSlain",
            common + [("UnitTypeName", "Monster_ElderDragon"), ("UnitOwnedBy", "-1"), ("UnitKilledBy", "0")],
            [("TriggerResultApplyGameModifierToUnit", "Trigger_Exile_DragonSlain_Blessing",
              [("UnitType", "Sovereign_Brightwater"), ("ReqUnitOwner", "0"), ("LogText", "The slayer is blessed.")] +
              NO_NOTIFIER, modifier("UnlockSpell", "Spell_Frost")),
             ("TriggerResultSpawnUnit", "Trigger_Exile_DragonSlain_Hatchling",
              [("UnitType", "Militia"), ("UnitName", "Dragon Guard"), ("BattleIdentifier", "ExileGuard"),
               ("PlayerID", "0"), ("TileX", "6"), ("TileY", "6"), ("WanderRadius", "-1"), ("Level", "1"),
               ("Champion", "0"), ("LogText", "A guard gathers.")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerResourceLevel", "Trigger_Exile_Hoard",
            common + [("ResourceTypeName", "Gold"), ("ResourceLevel", "100000.0000")],
            [("TriggerResultApplyGameModifierToTile", "Trigger_Exile_Hoard_Ground",
              [("PlayerID", "0"), ("TileX", "12"), ("TileY", "12"), ("LogText", "The ground is hallowed.")] +
              NO_NOTIFIER, modifier("UnlockSpell", "Spell_Frost"))])
    trigger(t, "GameTriggerBelowResourceLevel", "Trigger_Exile_Debt",
            common + [("ResourceTypeName", "Gold"), ("BelowResourceLevel", "-100000.0000")],
            [("TriggerResultAIOverrideAllUnitBehavior", "Trigger_Exile_Debt_Rally",
              [("PlayerID", "1"), ("LogText", "The rivals rally.")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerSpellCast", "Trigger_Exile_Storm",
            common + [("SpellName", "Spell_Tempest"), ("TileX", "10"), ("TileY", "10")],
            [("TriggerResultIncrementTriggerCounter", "Trigger_Exile_Storm_Count",
              [("CounterName", "ExileStorms"), ("IncrementValue", "2")] + NO_NOTIFIER)])
    trigger(t, "GameTriggerBattleFinished", "Trigger_Exile_Ambush",
            common + [("BattleIdentifier", "ExileAmbush"), ("WinningPlayerID", "0")],
            [("TriggerResultPopupDialog", "Trigger_Exile_Ambush_Popup",
              [("Text", "The ambush is broken."), ("Title", "Ambush")] + NO_NOTIFIER)])
    restriction(t, "GameRestrictionBlockTiles", "Restriction_Exile_Ford",
                [("BlockedTile", "10,12"), ("BlockedTile", "11,12"), ("PlayerID", "0"), ("IsActive", "0")])
    restriction(t, "GameRestrictionDisableMovement", "Restriction_Exile_Hold",
                [("PlayerID", "1"), ("IsActive", "0")])
    restriction(t, "GameRestrictionDisableUIElement", "Restriction_Exile_Spells",
                [("ScreenName", "MainGameWnd"), ("ElementName", "SpellsTab"), ("PlayerID", "0"), ("IsActive", "0")])


def highmoor_campaign():
    """The two maps of the Highmoor campaign; the first scenario's triggers
    save the game at turn 2 and end the chapter with a save and a campaign
    victory when the countdown of four turns runs out, beside a trigger,
    result and restriction of every other kind."""
    campaign_map("Highmoor_Exile", "The Exile", ["5,5,0", "18,18,1"], (10, 10))
    campaign_map("Highmoor_Return", "The Return", ["5,18,0", "18,5,1"], (11, 8))

    t = MapWriter("OrvaneMapTriggerData")
    t.comment("GAME TRIGGERS")
    common = [("PlayerID", "0"), ("Active", "1")]
    # Triggers with tiles and tile restrictions come first: the game writes
    # them into the map file, which is read before the trigger file.
    trigger(t, "GameTriggerWorldTile", "Trigger_Exile_Lake",
            common + [("WorldTile", "10,10"), ("WorldTile", "11,11"),
                      ("ToggleRestriction", "Restriction_Exile_Hold,1")],
            [("TriggerResultKillChampion", "Trigger_Exile_Lake_Drown",
              [("UnitType", "Sovereign_Brightwater"), ("LogText", "The lake takes the sovereign.")] + NO_NOTIFIER),
             ("TriggerResultCampaignLoss", "Trigger_Exile_Lake_Loss",
              [("LossText", "The exiles are lost beneath the lake."), ("LogText", "The exile ends in the deep.")] +
              NO_NOTIFIER)])
    trigger(t, "GameTriggerStartTurn", "Trigger_Exile_Turn2", [("TurnNumber", "2")] + common,
            [("TriggerResultSaveGame", "Trigger_Exile_Turn2_Save",
              [("SaveName", "Highmoor_Exile_Turn2"), ("NotifierTileX", "-1"), ("NotifierTileY", "-1")])])
    trigger(t, "GameTriggerTurnCountdown", "Trigger_Exile_Countdown",
            [("TurnCount", "4")] + common + [("LogText", "The riders reach the fords.")],
            [("TriggerResultEndCampaignChapter", "Trigger_Exile_ChapterEnd",
              [("NextChapter", "Chapter_Return"), ("LogText", "The first chapter ends."),
               ("GameSaveName", "Highmoor_Exile_End"), ("NotifierTileX", "-1"), ("NotifierTileY", "-1")]),
             ("TriggerResultCampaignVictory", "Trigger_Exile_Victory",
              [("VictoryText", "The exiles hold the fords."), ("LogText", "The exile is over."),
               ("NotifierTileX", "5"), ("NotifierTileY", "5")])])
    exile_story_triggers(t, common)
    t.save(os.path.join(OUT, "Campaigns", "Highmoor_Exile_TriggerData.xml"))


# The generated map Marchlands (README.md gives the mapgen command that
# writes it) gets its map-start records here, on land tiles the script
# finds in the written terrain: (element, record after the tile, the tile
# wanted as fractions of the map's width and height).
MARCHLANDS_RECORDS = [
    ("MinorFaction", "Minor_HillClans", (0.5, 0.5)),
    ("WildlandsPlacementTile", "Wildlands_BlightedFen,90", (0.75, 0.75)),
    ("QuestSpawn", "Quest_GrowingRealm,0,1", (0.25, 0.25)),
    ("QuestSpawn", "Quest_TheLongWatch,0,2", (0.75, 0.25)),
    # A wandering champion of each allegiance: Kingdom, then Empire.
    ("NPCSpawn", "NPC_Hero_Maelis,0,-1,-1,-1,1", (0.25, 0.75)),
    ("NPCSpawn", "NPC_Villain_Grusk,0,-1,-1,-1,1", (0.5, 0.2)),
]
# Section titles of the records, as the game's map writer gives them.
MARCHLANDS_SECTIONS = {
    "WildlandsPlacementTile": "WILDLANDS PLACEMENT TILES",
    "NPCSpawn": "NPCs",
    "QuestSpawn": "QUESTS",
    "MinorFaction": "MINOR FACTIONS",
}
# Tiles kept between a record and a start location or another record, and
# the radius of land around a record's tile (the wildlands' 4 x 4 stamp).
MARCHLANDS_SPACING = 6
MARCHLANDS_LAND_RADIUS = 2
WATER_CATEGORIES = (1, 7)


def read_map_grid(lines):
    """The width, height, tile categories (row order) and start locations
    of a map file's lines."""
    def value(tag):
        for line in lines:
            text = line.strip()
            if text.startswith("<%s>" % tag):
                return text[len(tag) + 2:text.index("</")]
        return None
    width, height = int(value("MapTileWidth")), int(value("MapTileHeight"))
    categories = []
    starts = []
    for line in lines:
        text = line.strip()
        if text.startswith("<TileData>"):
            fields = text[len("<TileData>"):text.index("</")].split(",")
            categories += [int(fields[1])] * int(fields[0])
        elif text.startswith("<RandStartLoc>") or text.startswith("<StartLoc>"):
            fields = text[text.index(">") + 1:text.index("</")].split(",")
            starts.append((int(float(fields[0])), int(float(fields[1]))))
    return width, height, categories, starts


def add_start_pastures(lines):
    """The lines with the land tiles (category 0) within a tile of every
    start location turned to pasture: a city needs grain within a tile of
    its hub, and the green grassland around a start is not always there to
    give it (Marchlands was written when pasture alone gave grain). The tile
    records are decoded, changed and written back as runs."""
    width, _, _, starts = read_map_grid(lines)
    names = {}
    for line in lines:
        text = line.strip()
        if text.startswith("<TerrainTypeInfo>"):
            index, name = text[len("<TerrainTypeInfo>"):text.index("</")].split(",", 1)
            names[name] = int(index)
    if "Terrain_Pasture" not in names:
        names["Terrain_Pasture"] = max(names.values()) + 1
        last = max(i for i, line in enumerate(lines) if line.strip().startswith("<TerrainTypeInfo>"))
        lines.insert(last + 1, "\t<TerrainTypeInfo>%d,Terrain_Pasture</TerrainTypeInfo>" % names["Terrain_Pasture"])
    pasture = str(names["Terrain_Pasture"])
    rows = [i for i, line in enumerate(lines) if line.strip().startswith("<TileData>")]
    records = []
    for i in rows:
        fields = lines[i].strip()[len("<TileData>"):lines[i].strip().index("</")].split(",")
        records += [fields[1:]] * int(fields[0])
    for sx, sy in starts:
        for y in range(sy - 1, sy + 2):
            for x in range(sx - 1, sx + 2):
                index = y * width + x
                if 0 <= x < width and 0 <= index < len(records) and records[index][0] == "0":
                    category, environment, height, road, _, _ = records[index]
                    records[index] = [category, environment, height, road, pasture, "-1"]
    tile_lines = ["\t<TileData>%d,%s</TileData>" % (count, ",".join(record)) for count, record in runs(records)]
    return lines[:rows[0]] + tile_lines + lines[rows[-1] + 1:]


def marchlands():
    """Adds the map-start records to the generated Marchlands map: a minor
    faction, wildlands, two quest locations and a wandering champion of
    each allegiance; and pasture around its start locations. Records an
    earlier run added are replaced, so the script may run again on the
    same file."""
    path = os.path.join(OUT, "Marchlands.xml")
    if not os.path.exists(path):
        print("%s is missing: write it with mapgen first (README.md)" % path)
        return
    with open(path, encoding="latin-1") as source:
        lines = source.read().rstrip("\n").split("\n")
    # Drop the records and section comments of an earlier run.
    tags = tuple("<%s>" % tag for tag in MARCHLANDS_SECTIONS)
    comments = tuple("<!--%s-->" % title for title in MARCHLANDS_SECTIONS.values())
    kept = []
    for line in lines:
        text = line.strip()
        if text.startswith(tags):
            continue
        if text in comments:
            # The writer's comment comes with a blank indented line on either side.
            if kept and kept[-1] == "\t":
                kept.pop()
            kept.append(None)
            continue
        if line == "\t" and kept and kept[-1] is None:
            kept.pop()
            continue
        kept.append(line)
    lines = [line for line in kept if line is not None]

    lines = add_start_pastures(lines)
    width, height, categories, starts = read_map_grid(lines)

    def land_around(x, y):
        for dy in range(-MARCHLANDS_LAND_RADIUS, MARCHLANDS_LAND_RADIUS + 1):
            for dx in range(-MARCHLANDS_LAND_RADIUS, MARCHLANDS_LAND_RADIUS + 1):
                tx, ty = x + dx, y + dy
                if not (0 <= tx < width and 0 <= ty < height) or categories[ty * width + tx] in WATER_CATEGORIES:
                    return False
        return categories[y * width + x] == 0

    def clear_of(x, y, taken):
        return all(max(abs(x - tx), abs(y - ty)) >= MARCHLANDS_SPACING for tx, ty in taken)

    taken = list(starts)
    by_section = {}
    for tag, record, (fx, fy) in MARCHLANDS_RECORDS:
        wanted = (int(fx * (width - 1)), int(fy * (height - 1)))
        # The nearest fitting tile to the one wanted; ties by row, then column.
        candidates = sorted(((x - wanted[0]) ** 2 + (y - wanted[1]) ** 2, y, x)
                            for y in range(height) for x in range(width))
        found = next(((x, y) for _, y, x in candidates if land_around(x, y) and clear_of(x, y, taken)), None)
        if found is None:
            raise SystemExit("Marchlands: no land tile for %s %s" % (tag, record))
        taken.append(found)
        by_section.setdefault(tag, []).append("%d,%d,%s" % (found[0], found[1], record))

    end = lines.index("</OrvaneMap>")
    added = []
    for tag, title in MARCHLANDS_SECTIONS.items():
        if tag in by_section:
            added += ["\t", "\t<!--%s-->" % title, "\t"]
            added += ["\t<%s>%s</%s>" % (tag, record, tag) for record in by_section[tag]]
    lines[end:end] = added
    with open(path, "w", encoding="latin-1", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    # "marchlands" adds the generated map's records alone, leaving the
    # other maps as they are.
    if sys.argv[1:] == ["marchlands"]:
        marchlands()
        sys.exit(0)
    # "highmoor_vale" rewrites that map and its triggers alone.
    if sys.argv[1:] == ["highmoor_vale"]:
        highmoor_vale()
        sys.exit(0)
    highmoor_vale()
    tiny_test()
    ashen_ford()
    city_test()
    graphics_test()
    tactical_generic()
    tactical_ridge()
    tactical_fortified()
    highmoor_campaign()
    marchlands()
