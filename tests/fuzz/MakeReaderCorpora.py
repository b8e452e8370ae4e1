#!/usr/bin/env python3
"""Writes the seed inputs of the readers' fuzz targets into their corpora.

Each target's first bytes are described in its source (SavedGameFuzz.cpp,
MapFileFuzz.cpp, ...). The seeds are small files of data/ (maps, trigger
files, definition files, stamps, tile designs, images, effects, layouts,
INI files, string tables, animation files), each with the selector byte
its target reads first, and truncated and hostile forms of them: cut
short, sizes and counts far beyond the bytes, deep nesting, names that
leave the folders, unknown names, zero bytes, absurd numbers.
Run from anywhere: python3 tests/fuzz/MakeReaderCorpora.py [CORPUS...]
(only the corpora named, e.g. ini_file_corpus; every one without a name).

Three seeds are not written here, as they come from the game's own
writers:
- saved_game_corpus/whole_tiny_game: the selector 0x01, then a saved game
  of two turns on Tiny_Test (autoplay --map Tiny_Test --players 2 --turns 2
  --save FILE); the stream seeds below are cut from its "Save.tmp".
- definition_image_corpus/small_image and terrain_stamp_tile_image: the
  selector 0x01, then "Data.zip" written by DataZip --install DIR over a
  folder "Data" holding UnitQualityTypes.xml, LogoTypes.xml and
  WildlandsTypes.xml, respectively UnitQualityTypes.xml, TerrainTypes.xml,
  "English/Core Stamps/Stamp_Meadow_Tiny.xml" and
  "English/Core Tiles/TD_Corner_Cairn.xml"; the stream seeds below are cut
  from the first one's "Save.tmp".
Every other file of the corpora is written by this script; files the
fuzzer found faults with are added by tools/fuzz and kept. The INI,
string-table and animation-file corpora also keep "cover-<hash>" inputs
of a fuzzing run: those of its queue that reached the most code beyond
these seeds (libFuzzer's -merge=1 over the seeds, the largest gains kept).
"""
import io
import os
import re
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")

SAVE_VERSION = 249
DEFINITION_VERSION = 232
BUILD = 1983


def data_file(*parts):
    with open(os.path.join(DATA, *parts), "rb") as f:
        return f.read()


def write(corpus, name, data):
    folder = os.path.join(HERE, corpus)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def word(value):
    return struct.pack("<i", value)


def text(value):
    return struct.pack("<I", len(value)) + value


def nested(tag, depth, inner=b""):
    return (b"<" + tag + b">") * depth + inner + (b"</" + tag + b">") * depth


def zip_entry(name, data):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr(zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0)), data)
    return out.getvalue()


def stream_of(zip_bytes):
    with zipfile.ZipFile(io.BytesIO(zip_bytes)) as z:
        return z.read("Save.tmp")


XML_HEAD = b'<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>\n'


def saved_games():
    corpus = "saved_game_corpus"
    whole = os.path.join(HERE, corpus, "whole_tiny_game")
    if os.path.exists(whole):
        with open(whole, "rb") as f:
            stream = stream_of(f.read()[1:])
        write(corpus, "stream_cut_at_4k", b"\x00" + stream[:4096])
        write(corpus, "stream_cut_at_64k", b"\x00" + stream[:65536])
        write(corpus, "stream_of_another_build", b"\x00" + word(SAVE_VERSION) + word(7) + stream[8:4096])
        write(corpus, "stream_of_an_old_version", b"\x00" + word(1) + word(BUILD) + stream[8:4096])
    write(corpus, "stream_header_only", b"\x00" + word(SAVE_VERSION) + word(BUILD))
    write(corpus, "stream_of_a_future_version", b"\x00" + word(SAVE_VERSION + 1) + word(BUILD) + b"\x00" * 64)
    write(corpus, "stream_of_huge_counts", b"\x00" + word(SAVE_VERSION) + word(BUILD) + b"\xff\xff\xff\x7f" * 64)
    write(corpus, "stream_of_long_strings", b"\x00" + word(SAVE_VERSION) + word(BUILD) + (text(b"A" * 300) * 8))
    write(corpus, "file_not_a_zip", b"\x01" + b"PK\x03\x04 this is no archive")
    write(corpus, "file_empty", b"\x01")
    write(corpus, "file_zip_without_stream", b"\x01" + zip_entry("Description.txt", b"\x01\x00\x00\x00\x00\x00\x00\x00"))


def maps():
    corpus = "map_file_corpus"
    tiny = data_file("Data", "Maps", "Tiny_Test.xml")
    write(corpus, "read_tiny_test", b"\x00" + tiny)
    write(corpus, "read_city_test", b"\x01" + data_file("Data", "Maps", "City_Test.xml"))
    write(corpus, "read_tactical", b"\x02" + data_file("Data", "Maps", "TacticalMaps", "T_Generic_01.xml"))
    write(corpus, "start_on_tiny_test", b"\x03" + tiny)
    write(corpus, "read_cut_in_half", b"\x00" + tiny[: len(tiny) // 2])
    write(corpus, "start_on_huge_sizes",
          b"\x03" + tiny.replace(b"<MapTileWidth>8<", b"<MapTileWidth>2000000000<")
          .replace(b"<MapSectorWidth>1<", b"<MapSectorWidth>99999<"))
    write(corpus, "start_on_negative_sizes",
          b"\x03" + tiny.replace(b"<MapTileHeight>8<", b"<MapTileHeight>-8<")
          .replace(b"<SectorTileHeight>8<", b"<SectorTileHeight>0<"))
    write(corpus, "start_on_long_tile_runs",
          b"\x03" + tiny.replace(b"<TileData>18,", b"<TileData>4000000,").replace(b"6,6,0", b"60000,-6,0"))
    write(corpus, "start_on_unknown_names",
          b"\x03" + tiny.replace(b"Terrain_Grassland", b"Terrain_Nowhere").replace(b"Resource_IronOre", b"X" * 300))
    write(corpus, "read_no_map", b"\x00" + XML_HEAD + b"<OrvaneMapTriggerData/>")
    write(corpus, "read_deep_nesting", b"\x00" + XML_HEAD + b"<OrvaneMap>" + nested(b"a", 3000) + b"</OrvaneMap>")
    write(corpus, "read_empty", b"\x00")


def triggers():
    corpus = "trigger_file_corpus"
    vale = data_file("Data", "Maps", "seed-small-Vale_TriggerData.xml")
    write(corpus, "seed_small_vale", vale)
    write(corpus, "highmoor_vale", data_file("Data", "Maps", "Highmoor_Vale_TriggerData.xml"))
    write(corpus, "highmoor_exile", data_file("Data", "Maps", "Campaigns", "Highmoor_Exile_TriggerData.xml"))
    write(corpus, "cut_in_half", vale[: len(vale) // 2])
    write(corpus, "unknown_trigger_kind", vale.replace(b"GameTriggerStartTurn", b"GameTriggerNeverHeardOf"))
    write(corpus, "hostile_numbers",
          vale.replace(b"<PlayerID>0<", b"<PlayerID>2147483647<").replace(b"<TurnNumber>2<", b"<TurnNumber>-9<")
          .replace(b"<NotifierTileX>-1<", b"<NotifierTileX>99999999<"))
    write(corpus, "deep_nesting", XML_HEAD + b"<OrvaneMapTriggerData>" + nested(b"GameTriggerStartTurn", 200)
          + b"</OrvaneMapTriggerData>")
    write(corpus, "empty", b"")


def definitions():
    corpus = "definition_xml_corpus"
    for name in ["UnitQualityTypes.xml", "LogoTypes.xml", "WildlandsTypes.xml", "TechsExpansion.xml",
                 "HistoricalFigures.xml", "MultiplayerColors.xml", "MultiplayerMaps.xml"]:
        write(corpus, name.replace(".xml", "").lower(), data_file("Data", name))
    quality = data_file("Data", "UnitQualityTypes.xml")
    write(corpus, "cut_in_half", quality[: len(quality) // 2])
    write(corpus, "deep_nesting", XML_HEAD + nested(b"UnitQualityTypes", 100))
    write(corpus, "entities_and_references",
          XML_HEAD + b"<LogoTypes><LogoType InternalName=\"&amp;&#x41;&#999999999;&lt;\">"
          b"<DisplayName>&quot;&#65;&#x;&bogus;</DisplayName></LogoType></LogoTypes>")
    write(corpus, "utf8_declared_bad_bytes",
          b'<?xml version="1.0" encoding="UTF-8"?>\n<LogoTypes><LogoType InternalName="\xc3\x28\xff">'
          b"<DisplayName>\xe2\x82</DisplayName></LogoType></LogoTypes>")
    write(corpus, "unknown_tags", XML_HEAD + b"<Nothing><Something InternalName=\"X\"><Field>1</Field>"
          b"</Something><Other/></Nothing>")
    write(corpus, "unit_with_hostile_values",
          XML_HEAD + b"<UnitTypes><UnitType InternalName=\"Fuzz\"><RaceType>Race_None</RaceType>"
          b"<Level>2147483647</Level><ModelPath>../../../../etc/passwd</ModelPath>"
          b"<GameModifier><ModType>Unit</ModType><Attribute>ProduceResource</Attribute>"
          b"<StrVal>Nothing</StrVal><Value>1e999</Value></GameModifier></UnitType></UnitTypes>")
    write(corpus, "empty", b"")


def images():
    # A definition image's stream: the header, the two texts, the index's
    # offset, the definitions, the index (DefinitionImage.h).
    corpus = "definition_image_corpus"
    small = os.path.join(HERE, corpus, "small_image")
    header = word(DEFINITION_VERSION) + word(BUILD)
    if os.path.exists(small):
        with open(small, "rb") as f:
            stream = stream_of(f.read()[1:])
        write(corpus, "stream_of_small_image", b"\x00" + stream)
        write(corpus, "stream_cut_before_index", b"\x00" + stream[: len(stream) - 16])
        write(corpus, "stream_of_another_build", b"\x00" + word(DEFINITION_VERSION) + word(1) + stream[8:])
    write(corpus, "stream_header_only", b"\x00" + header)
    write(corpus, "stream_index_offset_past_end", b"\x00" + header + text(b"t") + text(b"n") + word(0x7FFFFFF0))
    write(corpus, "stream_index_of_huge_count",
          b"\x00" + header + text(b"") + text(b"") + word(20) + word(20) + word(20) + b"\xff\xff\xff\x7f")
    write(corpus, "stream_of_an_old_version", b"\x00" + word(231) + word(BUILD) + text(b"") + text(b""))
    write(corpus, "file_not_a_zip", b"\x01" + b"PK\x05\x06" + b"\x00" * 18)
    write(corpus, "file_zip_without_stream", b"\x01" + zip_entry("Other.tmp", header))


def stamps():
    corpus = "map_stamp_corpus"
    for name in ["Stamp_Meadow_Tiny.xml", "Stamp_Grove_Tiny.xml", "Stamp_SmallHill.xml",
                 "Stamp_LandBridge_Isthmus.xml"]:
        write(corpus, "file_" + name.replace(".xml", "").lower(), b"\x00" + data_file("Data", "English",
                                                                                      "Core Stamps", name))
    meadow = data_file("Data", "English", "Core Stamps", "Stamp_Meadow_Tiny.xml")
    write(corpus, "file_cut_in_half", b"\x00" + meadow[: len(meadow) // 2])
    write(corpus, "file_hostile_sizes",
          b"\x00" + meadow.replace(b"<TileWidth>2<", b"<TileWidth>2000000000<")
          .replace(b"<TileHeight>2<", b"<TileHeight>-5<").replace(b"<Frequency>1<", b"<Frequency>77<"))
    write(corpus, "block_empty", b"\x01" + word(0))
    write(corpus, "block_huge_count", b"\x01" + word(0x7FFFFFFF) + b"\x00" * 32)
    write(corpus, "block_one_stamp_cut_short", b"\x01" + word(1) + text(b"Stamp_Fuzz") + text(b"StampType"))


def tile_designs():
    corpus = "tile_design_corpus"
    for name in ["TD_Corner_Cairn.xml", "TD_Wayside_Shrine.xml"]:
        write(corpus, "file_" + name.replace(".xml", "").lower(),
              b"\x00" + data_file("Data", "English", "Core Tiles", name))
    cairn = data_file("Data", "English", "Core Tiles", "TD_Corner_Cairn.xml")
    write(corpus, "file_cut_in_half", b"\x00" + cairn[: len(cairn) // 2])
    write(corpus, "file_deep_nesting", b"\x00" + XML_HEAD + b"<TileDesigns>" + nested(b"TileDesign", 100)
          + b"</TileDesigns>")
    write(corpus, "block_empty", b"\x01" + word(0))
    write(corpus, "block_huge_count", b"\x01" + word(0x7FFFFFFF) + b"\x00" * 32)
    write(corpus, "block_one_design_cut_short", b"\x01" + word(1) + text(b"TD_Fuzz") + word(3))


def unit_designs():
    corpus = "unit_design_corpus"
    # The first unit type (a sovereign) and the shortest (a plain troop).
    units = re.findall(rb"<UnitType .*?</UnitType>", data_file("Data", "UnitTypes.xml"), re.S)
    design = XML_HEAD + units[0] + b"\n"
    write(corpus, "sovereign_design", design)
    write(corpus, "short_design", XML_HEAD + min(units, key=len) + b"\n")
    write(corpus, "design_cut_in_half", design[: len(design) // 2])
    write(corpus, "design_of_unknown_names",
          design.replace(b"Race_Human", b"Race_Nowhere").replace(b"Grouping_Single", b"Grouping_" + b"Z" * 400))
    write(corpus, "design_deep_nesting", XML_HEAD + nested(b"UnitType", 100))
    write(corpus, "empty", b"")


def event(form, sender, body):
    return bytes([form, sender]) + struct.pack(">H", len(body)) + body


def event_records():
    # Framed: the row, then the record's bytes; raw: the whole event (type
    # id, status, row, record length, record), little-endian words.
    corpus = "event_record_corpus"
    for first in range(0, 118, 15):
        events = b""
        for row in range(first, min(first + 15, 118)):
            record = word(1) + word(row) + word(-1) + word(0) + text(b"Fuzz")
            events += event(0, 1, bytes([row]) + record)
        write(corpus, "framed_rows_%03d" % first, events)
    write(corpus, "framed_zero_records", b"".join(event(1, 2, bytes([row]) + b"\x00" * 24) for row in range(118)))
    write(corpus, "framed_huge_counts", b"".join(event(0, 1, bytes([row]) + b"\xff\xff\xff\x7f" * 6)
                                                 for row in range(0, 118, 3)))
    write(corpus, "raw_too_short", event(2, 0, b"\x01\x02\x03"))
    write(corpus, "raw_unknown_status", event(2, 0, word(0x12345678) + word(9) + word(-1)))
    write(corpus, "raw_no_record", event(3, 0, word(0x12345678) + word(0) + word(-1)))
    write(corpus, "raw_length_past_end", event(2, 0, word(0) + word(0) + word(5) + word(1000) + b"\x00" * 8))
    # Delivered to the running game's listeners: the form's next bits pick
    # the listener (1 the world, 2 the cheats, 3 a player, 4 a unit, 5 a
    # city), the sender byte the sending player (its remainder by 9, less 1)
    # and the object (its quotient). Every row's zero record from player 0
    # to the first object, 30 rows an input (an input's events stop at 32).
    for target, name in [(1, "world"), (2, "cheats"), (3, "player"), (4, "unit"), (5, "city")]:
        for first in range(0, 119, 30):
            write(corpus, "live_%s_rows_%03d" % (name, first),
                  b"".join(event(target * 4, 1, bytes([row]) + b"\x00" * 24) for row in range(first, min(first + 30, 119))))
    # A collision two billion tiles from the unit (row 30), for each of the
    # first six units from players 0 and 1: the distance to it must not
    # overflow 32 bits.
    collision = b""
    for pick in range(6):
        for sender in (0, 1):
            record = word(sender) + word(-2 ** 31) + word(0) + word(0) + word(0)
            collision += event(4 * 4, pick * 9 + sender + 1, bytes([30]) + record)
    write(corpus, "live_collision_at_int_min", collision)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def image_files():
    corpus = "image_file_corpus"
    for name in ["SampleChecker.png", "SampleRamp.png", "SampleNoise.dds"]:
        write(corpus, name.lower(), data_file("Gfx", "Samples", name))
    ramp = data_file("Gfx", "Samples", "SampleRamp.png")
    write(corpus, "png_cut_short", ramp[: len(ramp) // 2])
    huge = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 0x7FFFFFFF, 0x7FFFFFFF, 8, 6, 0, 0, 0))
    write(corpus, "png_huge_sides", huge + png_chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + png_chunk(b"IEND", b""))
    rows = b"".join(b"\x00" + bytes([x * 60, 255 - x * 60, 128]) * 4 for x in range(4))
    write(corpus, "png_4x4_rgb", b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
          + png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))
    pixels = bytes(range(48))
    bmp_info = struct.pack("<IiiHHIIiiII", 40, 4, -4, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    write(corpus, "bmp_4x4_top_down", b"BM" + struct.pack("<IHHI", 14 + 40 + 48, 0, 0, 54) + bmp_info + pixels)
    write(corpus, "bmp_huge_sides", b"BM" + struct.pack("<IHHI", 70, 0, 0, 54)
          + struct.pack("<IiiHHIIiiII", 40, 0x7FFFFFFF, -0x7FFFFFFF, 1, 8, 0, 0, 0, 0, 0x7FFFFFFF, 0) + b"\x00" * 16)
    tga_header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 4, 4, 32, 8)
    write(corpus, "tga_4x4_32", tga_header + bytes(range(64)))
    write(corpus, "tga_colour_map_past_end", struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 65535, 24, 0, 0, 2, 2, 8, 0)
          + b"\x00" * 8)
    write(corpus, "tga_rle_overrun", struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 2, 2, 24, 0)
          + b"\xff\x01\x02\x03")
    dds = data_file("Gfx", "Samples", "SampleNoise.dds")
    write(corpus, "dds_mip_count_beyond", dds[:28] + struct.pack("<I", 60) + dds[32:])
    write(corpus, "dds_cut_short", dds[:200])
    write(corpus, "jpeg_cut_short", b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb")
    write(corpus, "refused_ppm", b"P6\n4 4\n255\n" + b"\x00" * 48)
    write(corpus, "empty", b"")


def effect_files():
    corpus = "effect_file_corpus"
    for name in ["BoundBox.fxo", "Grid.fxo"]:
        write(corpus, name.replace(".fxo", "").lower(), data_file("Gfx", "fx", "fxo", name))
    box = data_file("Gfx", "fx", "fxo", "BoundBox.fxo")
    write(corpus, "cut_in_half", box[: len(box) // 2])
    write(corpus, "includes_itself", b'<?xml version="1.0" encoding="utf-8"?>\n<Effect>'
          b'<Include file="Fuzz.fxo"/><Shader name="S" stage="vertex"><![CDATA[#include "Fuzz.fxo"\n]]>'
          b"</Shader></Effect>")
    write(corpus, "include_outside", b'<?xml version="1.0" encoding="utf-8"?>\n<Effect>'
          b'<Include file="../../../../../etc/passwd"/><Include file="/etc/passwd"/></Effect>')
    write(corpus, "huge_array", b'<?xml version="1.0" encoding="utf-8"?>\n<Effect>'
          b'<Parameter name="p" type="float" rows="4" columns="4" elements="2000000000"/></Effect>')
    write(corpus, "unknown_state", box.replace(b"ZWRITEENABLE", b"NOSUCHSTATE").replace(b"float", b"quaternion"))
    write(corpus, "deep_nesting", b'<?xml version="1.0" encoding="utf-8"?>\n' + nested(b"Effect", 5000))
    write(corpus, "empty", b"")


def layout_files():
    corpus = "layout_file_corpus"
    blank = data_file("Screens", "CityHudBlankEntryWnd.zudedo")
    with zipfile.ZipFile(io.BytesIO(blank)) as z:
        text_form = z.read("package.ini")
    write(corpus, "pack_text_blank_entry", b"\x00" + text_form)
    for name in ["InfoCardBigIconEntryWnd.zudedo", "TileYieldHudWnd.zudedo"]:
        with zipfile.ZipFile(io.BytesIO(data_file("Screens", name))) as z:
            write(corpus, "pack_text_" + name.replace(".zudedo", "").lower(), b"\x00" + z.read("package.ini"))
    write(corpus, "plain_text_blank_entry", b"\x01" + text_form)
    write(corpus, "whole_pack_blank_entry", b"\x02" + blank)
    write(corpus, "whole_pack_cut_short", b"\x02" + blank[: len(blank) // 2])
    write(corpus, "plain_image_outside", b"\x01" + text_form.replace(b"CellBlank.png", b"../../../../etc/passwd"))
    write(corpus, "pack_hostile_expressions",
          b"\x00OBJECT\nOBJID Root\nTAG Frame\nEXPANDEDW (((((1/0)))))*999999999999\nEXPANDEDH Root.H+Root.H\n"
          b"XPOS -2147483648\n!OBJECT\nOBJECT\nOBJID Child\nPARENTID Child\nTAG Nothing\n!OBJECT\n")
    write(corpus, "pack_long_line", b"\x00OBJECT\nOBJID " + b"L" * 70000 + b"\n!OBJECT\n")
    write(corpus, "pack_unclosed", b"\x00OBJECT\nOBJID Root\nEVENT Default\nTEXT\nno end")


def ini_files():
    # The INI reader reads any bytes as a preferences file: the shipped
    # INI files, their other line ends and marks, and lines of every kind
    # the reader must keep apart.
    corpus = "ini_file_corpus"
    defaults = data_file("Data", "Default.ini")
    write(corpus, "default_ini", defaults)
    write(corpus, "fonts_ini", data_file("Data", "Fonts.ini"))
    write(corpus, "cursor_ini", data_file("Gfx", "Cursors", "Default", "Default.ini"))
    write(corpus, "default_ini_crlf_bom", b"\xef\xbb\xbf" + defaults.replace(b"\n", b"\r\n"))
    write(corpus, "default_ini_cut_in_half", defaults[: len(defaults) // 2])
    write(corpus, "absurd_numbers",
          b"[Video]\nDisplayWidth=99999999999999\nDisplayHeight=-2147483649\nBrightness=1e309\n"
          b"Multisample=  +7junk\nFullscreen=-\n[Sound]\nSFXVolume=0x50\nMusicVolume=\n")
    write(corpus, "names_twice_in_other_cases",
          b"[video]\nDISPLAYWIDTH=1\n[Video]\nDisplayWidth=2\ndisplaywidth=3\n[ VIDEO ]\n  DisplayWidth  =  4  \n")
    write(corpus, "quotes_and_comments",
          b"; comment\n# another\n[Fuzz]\nText=\"quoted value\"\nSingle='x'\nMixed=\"'both'\"\nOpen=\"\nEmpty=\"\"\n")
    write(corpus, "odd_lines",
          b"key before any section=1\n[unclosed\n[]\n=no name\n[Fuzz]\nno equals sign\na=b=c\n[x]y]\nk=v\n"
          b"[Setup]\r\rResetPrefs=1\r\n\r\n[Fuzz]\nText=a\rb\n")
    write(corpus, "nul_and_high_bytes", b"[Fuzz]\nText=a\x00b\n\x00[Video]\nDisplayWidth=1\x00024\n[\xff\xfe]\n\xc3\xa9=\xe2\x82\n")
    write(corpus, "many_sections", b"".join(b"[S%d]\nk%d=%d\n" % (i, i, i) for i in range(300)))
    write(corpus, "long_value", b"[Fuzz]\nText=" + b"V" * 3000 + b"\n")
    write(corpus, "empty", b"")


def string_tables():
    # The string tables of data/ (".str" and ".tips"), and texts that break
    # their rules: zero bytes, marks, line ends, open brackets, texts
    # outside a table, lines too long.
    corpus = "string_table_corpus"
    english = ("Data", "English")
    gui = data_file(*english, "GuiTestWnd.str")
    for name in ["GuiTestWnd.str", "ControlGalleryWnd.str", "General.str", "ControlGalleryWnd.tips",
                 "GuiTestWnd.tips"]:
        write(corpus, name.replace(".", "_").lower(), data_file(*english, name))
    write(corpus, "german_general_str", data_file("Data", "German", "General.str"))
    write(corpus, "nul_at_byte_7", gui[:7] + b"\x00" + gui[8:])
    write(corpus, "nul_inside_an_entry", gui.replace(b"Sundermoor GUI Test", b"Sunder\x00moor GUI Test"))
    write(corpus, "bom_and_crlf", b"\xef\xbb\xbf" + gui.replace(b"\n", b"\r\n"))
    write(corpus, "cr_only", gui.replace(b"\n", b"\r"))
    write(corpus, "cut_in_half", gui[: len(gui) // 2])
    write(corpus, "bracket_left_open", b"[TABLEALIAS Fuzz]\n[One] 1\n[Two 2\n[Three] 3\n")
    write(corpus, "texts_out_of_place",
          b"before any table\n[TABLEALIAS Fuzz]\nbefore any name\n[One] first\nsecond line\n[TABLEALIAS ]\n"
          b"[Two] no table\n[TABLEEND][Three][Four] two names\n")
    write(corpus, "escapes_and_comments",
          b"[TABLEALIAS Fuzz]\n[Url] see http://example.org // a comment\n[Esc] a\\nb \\t c \\r\\n  d\\\n"
          b"[Tail] ends in a backslash \\\n[Blank]    \t \n// [Hidden] x\n")
    write(corpus, "line_too_long", b"[TABLEALIAS Fuzz]\n[Long] " + b"L" * 66000 + b"\n[After] still read\n")
    write(corpus, "empty", b"")


def hkb_string(value):
    return struct.pack("<I", len(value)) + value


def hkb_floats(*values):
    return struct.pack("<%df" % len(values), *values)


def hkb_chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body


def hkb_file(*chunks):
    body = b"".join(chunks)
    return b"SMHK" + struct.pack("<I", len(body)) + body


HKB_VERSION = b"Sundermoor-HKB-1.0"
HKB_IDENTITY = hkb_floats(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
HKB_TRANSFORM = hkb_floats(0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1)


def hkb_material(name, stages=b"\x00\x00\x00\x00", groups=b"\x00\x00\x00\x00", subs=()):
    return (hkb_string(name) + hkb_floats(*([0.5] * 16)) + stages + groups + struct.pack("<I", len(subs))
            + b"".join(subs))


def hkb_section(declarations, stride, vertices, width, indices, material):
    out = struct.pack("<III", vertices, stride, len(declarations))
    for offset, kind, usage in declarations:
        out += struct.pack("<IBH", offset, kind, usage)
    out += bytes(range(256)) * (vertices * stride // 256) + bytes(vertices * stride % 256)
    out += struct.pack("<I", 1) + bytes([width]) + struct.pack("<I", len(indices))
    out += struct.pack("<%d%s" % (len(indices), "H" if width == 16 else "I"), *indices)
    return out + struct.pack("<Ii", len(indices), material)


def hkb_node(name, kind, index, keys, children=()):
    return (hkb_string(name) + struct.pack("<Bi", kind, index) + struct.pack("<I", keys) + HKB_IDENTITY * keys
            + struct.pack("<I", len(children)) + b"".join(children))


def hkb_every_chunk(version=HKB_VERSION, nodes=None, materials=None):
    # One of each: a textured material with attributes and a sub-material,
    # a 16-bit and a skinned 32-bit section, a skin binding, nodes of each
    # kind, a skeleton with local frames, an animation with annotations and
    # motion, its binding, a skin and two attachments.
    attributes = (struct.pack("<I", 1) + hkb_string(b"Group") + struct.pack("<I", 2)
                  + hkb_string(b"Int") + struct.pack("<BIiB", 1, 1, 5, 0)
                  + hkb_string(b"Enum") + struct.pack("<BIiiB", 2, 2, 1, 2, 1) + struct.pack("<Ii", 1, 1)
                  + hkb_string(b"One"))
    material = hkb_material(b"Fuzz", struct.pack("<Iiii", 1, 0, 0, 0), attributes, [hkb_material(b"Sub")])
    plain = hkb_section([(0, 2, 1), (16, 2, 4), (32, 1, 32)], 40, 3, 16, [0, 1, 2], 0)
    skinned = hkb_section([(0, 2, 1), (16, 2, 4), (32, 1, 32), (40, 3, 64), (44, 3, 128)], 48, 3, 32,
                          [2, 1, 0], -1)
    if nodes is None:
        nodes = hkb_node(b"Root", 0, -1, 1, [hkb_node(b"Mesh", 1, 0, 0), hkb_node(b"Skin", 2, 0, 2),
                                             hkb_node(b"Loc", 0, -1, 0)])
    if materials is None:
        materials = struct.pack("<I", 1) + material
    skin_binding = struct.pack("<IiI", 1, 0, 2) + hkb_string(b"Root") + hkb_string(b"Tip") + HKB_IDENTITY
    scene = (hkb_chunk(b"TEXF", struct.pack("<I", 1) + hkb_string(b"Gfx\\Fuzz.png"))
             + hkb_chunk(b"MATL", materials)
             + hkb_chunk(b"MESH", struct.pack("<II", 1, 2) + plain + skinned)
             + hkb_chunk(b"SKNB", skin_binding)
             + hkb_chunk(b"NODE", nodes))
    skeleton = (hkb_string(b"FuzzSkel") + struct.pack("<I", 2) + hkb_string(b"Root") + b"\x00" + hkb_string(b"Tip")
                + b"\x01" + struct.pack("<Ihh", 2, -1, 0) + struct.pack("<I", 2) + HKB_TRANSFORM * 2
                + struct.pack("<I", 1) + hkb_string(b"Glow") + struct.pack("<If", 1, 0.5)
                + struct.pack("<I", 2) + hkb_string(b"F0") + struct.pack("<i", -1) + hkb_floats(1, 2, 3, 0, 0, 0, 0, 1)
                + hkb_string(b"F1") + struct.pack("<i", 0) + hkb_floats(0, 0, 1, 0, 0, 0.7, 0, 0.7)
                + struct.pack("<Iii", 1, 1, 1))
    animation = (struct.pack("<BfIII", 1, 1.0, 2, 2, 1) + struct.pack("<I", 4) + HKB_TRANSFORM * 4
                 + struct.pack("<Iff", 2, 0.1, 0.2) + struct.pack("<I", 2)
                 + hkb_string(b"Root") + struct.pack("<If", 1, 0.5) + hkb_string(b"Step")
                 + hkb_string(b"Tip") + struct.pack("<I", 0)
                 + struct.pack("<BfI", 1, 1.0, 2) + HKB_TRANSFORM * 2)
    binding = hkb_string(b"FuzzSkel") + struct.pack("<iIhhIhB", 0, 2, 0, 1, 1, 0, 0)
    skin = (struct.pack("<ii", 0, 0) + hkb_string(b"FuzzSkel") + struct.pack("<IIhh", 1, 2, 0, 1)
            + struct.pack("<I", 2) + HKB_TRANSFORM * 2)
    attachments = (hkb_string(b"FuzzSkel") + HKB_IDENTITY + hkb_string(b"Sword") + struct.pack("<hBi", 1, 1, 0)
                   + hkb_string(b"FuzzSkel") + HKB_IDENTITY + hkb_string(b"Empty") + struct.pack("<hBi", -1, 0, -1))
    container = (hkb_chunk(b"SKEL", struct.pack("<I", 1) + skeleton)
                 + hkb_chunk(b"ANIM", struct.pack("<I", 1) + animation)
                 + hkb_chunk(b"BIND", struct.pack("<I", 1) + binding)
                 + hkb_chunk(b"SKIN", struct.pack("<I", 1) + skin)
                 + hkb_chunk(b"ATCH", struct.pack("<I", 2) + attachments))
    return hkb_file(hkb_chunk(b"VERS", hkb_string(version)),
                    hkb_chunk(b"ROOT", hkb_chunk(b"SCEN", scene) + hkb_chunk(b"ANIC", container)))


def hkb_files():
    # Animation files of data/ (a static model, a skeleton, a skinned and
    # animated model, a ground tile) and files made here of every chunk,
    # then broken the ways a damaged file is: cut, counts and indices
    # beyond their arrays, nesting too deep, chunks twice, other versions.
    corpus = "hkb_file_corpus"
    test_bar = data_file("Gfx", "Models", "TestBar.hkb")
    write(corpus, "test_bar", test_bar)
    write(corpus, "camp_crate", data_file("Gfx", "Models", "Camp_Crate.hkb"))
    write(corpus, "unit_skeleton", data_file("Gfx", "Units", "Unit_Skeleton.hkb"))
    write(corpus, "chasm_side", data_file("Gfx", "gfx", "hkb", "Chasm", "Chasm_side_01.hkb"))
    write(corpus, "test_bar_cut_short", test_bar[: len(test_bar) // 2])
    write(corpus, "test_bar_length_beyond", test_bar[:4] + struct.pack("<I", 0xFFFFFFF0) + test_bar[8:])
    every = hkb_every_chunk()
    write(corpus, "every_chunk", every)
    write(corpus, "every_chunk_old_version", hkb_every_chunk(b"Sundermoor-HKB-0.9"))
    write(corpus, "every_chunk_other_version", hkb_every_chunk(b"Elsewhere-2.0"))
    write(corpus, "every_chunk_huge_counts", every.replace(struct.pack("<II", 1, 2), struct.pack("<II", 1, 0x7FFFFFFF)))
    write(corpus, "every_chunk_index_past_end", every.replace(struct.pack("<IIhh", 1, 2, 0, 1),
                                                              struct.pack("<IIhh", 1, 2, 0, 9)))
    write(corpus, "every_chunk_nan", every.replace(hkb_floats(0.1, 0.2), hkb_floats(float("nan"), float("inf"))))
    write(corpus, "every_chunk_parent_loop", every.replace(struct.pack("<Ihh", 2, -1, 0), struct.pack("<Ihh", 2, 1, 0)))
    deep = hkb_node(b"Leaf", 0, -1, 0)
    for depth in range(65):
        deep = hkb_node(b"N", 0, -1, 0, [deep])
    write(corpus, "nodes_too_deep", hkb_every_chunk(nodes=deep))
    material = hkb_material(b"Leaf")
    for depth in range(9):
        material = hkb_material(b"M", subs=[material])
    write(corpus, "materials_too_deep", hkb_every_chunk(materials=struct.pack("<I", 1) + material))
    version = hkb_chunk(b"VERS", hkb_string(HKB_VERSION))
    # A chain of local frames one deeper than a file may nest them, the
    # last on the skeleton's bone: a chain of some hundred thousand once
    # overflowed the stack as it was freed.
    chain = b"".join(hkb_string(b"F") + struct.pack("<i", i - 1) + hkb_floats(0, 0, 0, 0, 0, 0, 0, 1)
                     for i in range(65))
    skeleton = (hkb_string(b"Chain") + struct.pack("<I", 1) + hkb_string(b"Root") + b"\x00"
                + struct.pack("<Ih", 1, -1) + struct.pack("<I", 1) + HKB_TRANSFORM + struct.pack("<II", 0, 0)
                + struct.pack("<I", 65) + chain + struct.pack("<Iii", 1, 64, 0))
    write(corpus, "local_frames_too_deep",
          hkb_file(version, hkb_chunk(b"ROOT", hkb_chunk(b"ANIC", hkb_chunk(b"SKEL", struct.pack("<I", 1) + skeleton)))))
    write(corpus, "version_twice", hkb_file(version, version))
    write(corpus, "unknown_chunk_skipped", hkb_file(hkb_chunk(b"ZZZZ", b"\x01\x02\x03"), version))
    write(corpus, "no_root", hkb_file(version))
    write(corpus, "not_an_animation_file", b"RIFF" + bytes(12))
    write(corpus, "empty", b"")


CORPORA = {
    "saved_game_corpus": saved_games,
    "map_file_corpus": maps,
    "trigger_file_corpus": triggers,
    "definition_xml_corpus": definitions,
    "definition_image_corpus": images,
    "map_stamp_corpus": stamps,
    "tile_design_corpus": tile_designs,
    "unit_design_corpus": unit_designs,
    "event_record_corpus": event_records,
    "image_file_corpus": image_files,
    "effect_file_corpus": effect_files,
    "layout_file_corpus": layout_files,
    "ini_file_corpus": ini_files,
    "string_table_corpus": string_tables,
    "hkb_file_corpus": hkb_files,
}


if __name__ == "__main__":
    # With corpus names, only those; without, every one.
    chosen = sys.argv[1:] or list(CORPORA)
    unknown = [name for name in chosen if name not in CORPORA]
    if unknown:
        sys.exit("ERROR: no corpus %s (known: %s)" % (", ".join(unknown), ", ".join(CORPORA)))
    for name in chosen:
        CORPORA[name]()
