#!/usr/bin/env python3
"""Writes the sector-sized sample stamps of data/Data/English/Core Stamps.

The map generator centres one stamp on each land sector (16 tiles) and only
places a stamp that touches one placed before, so stamps that build land
masses are a little wider than a sector: neighbours overlap by a tile or two
and their land joins. Each stamp here is an island of 18 x 18 tiles: a blob
of its main terrain with patches of a second one, a strand at its rim and sea
around it, drawn from a fixed seed so the files never change between runs.
Run from the repository root:

    python3 tools/mapgen/make_sample_stamps.py
"""

import math
import os
import random

OUT = os.path.join("data", "Data", "English", "Core Stamps")
SIZE = 18
# Usage bits Tiny .. Large (16 .. 19) and the low rule bit every sample stamp
# carries: these stamps serve every size pass.
RULES = (1 << 16) | (1 << 17) | (1 << 18) | (1 << 19) | 1

HEIGHTS = {
    "Terrain_Grassland": 55.0,
    "Terrain_Woodland": 55.0,
    "Terrain_Highlands": 70.0,
    "Terrain_Strand": 50.0,
    "Terrain_Sea": -30.0,
}

# (name, display name, frequency, styles, main terrain, patch terrain, seed,
#  rules, comment)
STAMPS = [
    # Placed once on every map while the master quest victory is on: the
    # generator switches its frequency between 0 and 5. It is sector-sized
    # too, as the first stamp placed, which every later one must touch.
    ("S_Master_Quest_Container_01", "Master Quest Container", 5, ["Generic"], "Terrain_Grassland",
     "Terrain_Woodland", 5, (1 << 17) | 1,
     "The master quest's place: the map generator switches its frequency between 0 and 5."),
    ("Stamp_Isle_Downs", "Downs", 4, ["Generic", "Fertile"], "Terrain_Grassland", "Terrain_Woodland", 11, RULES, None),
    ("Stamp_Isle_Weald", "Weald", 4, ["Forests", "Generic"], "Terrain_Woodland", "Terrain_Grassland", 23, RULES, None),
    ("Stamp_Isle_Fields", "Fields", 3, ["Fertile"], "Terrain_Grassland", "Terrain_Grassland", 37, RULES, None),
    ("Stamp_Isle_Fells", "Fells", 3, ["Mountains", "Generic"], "Terrain_Grassland", "Terrain_Highlands", 41, RULES, None),
]


def draw(main, patch, seed):
    """The terrain of every tile, rows of columns."""
    rng = random.Random(seed)
    centre = (SIZE - 1) / 2.0
    # A lumpy rim: the radius varies with the angle by a few harmonics.
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    amounts = [rng.uniform(0.4, 1.0) for _ in range(3)]

    def radius(angle):
        r = 8.2
        for k, (phase, amount) in enumerate(zip(phases, amounts), start=2):
            r += amount * math.sin(k * angle + phase)
        return r

    patches = [(rng.uniform(4, SIZE - 5), rng.uniform(4, SIZE - 5), rng.uniform(1.5, 3.0)) for _ in range(3)]
    grid = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - centre, y - centre
            distance = math.hypot(dx, dy)
            rim = radius(math.atan2(dy, dx))
            if distance > rim:
                terrain = "Terrain_Sea"
            elif distance > rim - 1.0:
                terrain = "Terrain_Strand"
            elif any(math.hypot(x - px, y - py) <= pr for px, py, pr in patches):
                terrain = patch
            else:
                terrain = main
            row.append(terrain)
        grid.append(row)
    return grid


def write(name, display, frequency, styles, rules, comment, grid):
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>']
    if comment:
        lines.append("<!-- %s -->" % comment)
    lines += [
        "<StampTypes>",
        '\t<DataChecksum NoParse="1">',
        "\t\t<Ignore>DisplayName</Ignore>",
        "\t\t<Translate>DisplayName</Translate>",
        "\t</DataChecksum>",
        '\t<StampType InternalName="%s">' % name,
        "\t\t<DisplayName>%s</DisplayName>" % display,
        "\t\t<IsCore>true</IsCore>",
        "\t\t<Frequency>%d</Frequency>" % frequency,
    ]
    lines += ["\t\t<Style>%s</Style>" % style for style in styles]
    lines += [
        "\t\t<Rules>%d</Rules>" % rules,
        "\t\t<TileWidth>%d</TileWidth>" % SIZE,
        "\t\t<TileHeight>%d</TileHeight>" % SIZE,
    ]
    for y in range(SIZE):
        for x in range(SIZE):
            terrain = grid[y][x]
            lines += [
                '\t\t<MapTile InternalName="%s_Tile_%d_%d">' % (name, x, y),
                "\t\t\t<LocalX>%d</LocalX>" % x,
                "\t\t\t<LocalY>%d</LocalY>" % y,
                "\t\t\t<TerrainType>%s</TerrainType>" % terrain,
                "\t\t\t<Environment>2</Environment>",
                "\t\t\t<Height>%.4f</Height>" % HEIGHTS[terrain],
                "\t\t</MapTile>",
            ]
    lines += ["\t</StampType>", "</StampTypes>", ""]
    with open(os.path.join(OUT, name + ".xml"), "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def main():
    for name, display, frequency, styles, main_terrain, patch, seed, rules, comment in STAMPS:
        write(name, display, frequency, styles, rules, comment, draw(main_terrain, patch, seed))


if __name__ == "__main__":
    main()
