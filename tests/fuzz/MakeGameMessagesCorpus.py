#!/usr/bin/env python3
"""Writes the seed inputs of game_messages_fuzz into game_messages_corpus/.

Each input is a run of packets: selector, 16-bit length (most significant
byte first), bytes (see GameMessagesFuzz.cpp). Message fields are most
significant byte first; the save archives inside them are little-endian
(a header of version and build number, strings as a 32-bit length and the
bytes).
Run from anywhere: python3 tests/fuzz/MakeGameMessagesCorpus.py

The corpus file "unit_type_design" is not written here: it is one kind-13
packet holding a whole unit type record (a design copied from a pikeman
that carries a blade), saved once by the game's own CUnitType::Save, so
that the fuzzer starts from a record that loads.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "game_messages_corpus")

PLAIN, CHAT, PLAYER_DATA, WORLD_SETUP, NEW_UNIT_TYPE, WIRE_RECORD, SAVED_GAME, ARCHIVE_RECORD = range(8)
EXTENDED = 255
GAME_CHAT = 112
PLAYER_DATA_ID = 129
KIND_WORLD_SETTINGS, KIND_ADD_AI_PLAYER, KIND_NEW_UNIT_TYPE, KIND_FAILED_TO_LOAD = 0, 4, 13, 18
BUILD = 1983
SAVE_VERSION = 249
DEFINITION_VERSION = 232


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def text(s, characters=None):
    data = s.encode()
    return u32(len(data)) + u32(len(data) if characters is None else characters) + data


def blob(data):
    return u32(len(data)) + data


def header(message_id, kind=None, recipients=(), time_stamp=True, reserved=True):
    out = b""
    if time_stamp:
        out += bytes([25]) + struct.pack(">Q", 123456789)
    out += bytes([message_id])
    if message_id == EXTENDED:
        out += u32(kind)
    out += u32(BUILD) + u32(77) + u32(len(recipients))
    for r in recipients:
        out += u32(r)
    if reserved:
        out += u32(0)
    return out


def le32(v):
    return struct.pack("<i", v)


def archive_string(s):
    data = s.encode()
    return struct.pack("<I", len(data)) + data


def archive(version, body):
    return le32(version) + le32(BUILD) + body


def map_settings_record():
    out = archive_string("Vale") + archive_string("seed-small-Vale.xml") + le32(1)
    out += le32(4) + le32(4) + struct.pack("<ff", 0.5, 0.5)
    out += le32(0) * 4 + le32(2) + le32(1) + le32(1) + le32(0) * 2
    out += le32(0) * 15   # the counts and options up to the game pacing
    out += le32(0) + le32(1)   # reserved choice, wildlands frequency
    out += le32(0)   # named entry
    out += le32(0) * 4
    out += archive_string("") + archive_string("")
    out += le32(1) + le32(3) + le32(1)   # one victory option
    out += le32(6) + le32(0) * 6
    return out


def player_wire_record(service_id, name):
    return (u32(service_id) + text(name) + u32(1) + u32(77) + u32(BUILD) + u32(1) + u32(0) + text("face.png") +
            u32(0) + u32(2) + u32(0) + u32(0) + u32(1))


def packet(selector, data):
    return struct.pack(">BH", selector, len(data)) + data


def write(name, *packets):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"".join(packets))


def main():
    os.makedirs(OUT, exist_ok=True)
    ai = header(EXTENDED, KIND_ADD_AI_PLAYER) + u32(9001) + u32(2) + u32(6) + u32(17)
    failed = header(EXTENDED, KIND_FAILED_TO_LOAD) + text("Saved") + text("") + blob(b"\x01\x02\x03") + u32(12)
    write("plain_headers",
          packet(PLAIN, header(120, time_stamp=False)),
          packet(PLAIN, header(113, recipients=(1, 2, 3)) + u32(7001) + u32(1)),
          packet(PLAIN, ai), packet(PLAIN, ai[:-3]),
          packet(PLAIN, failed), packet(PLAIN, failed[:-4]),
          packet(PLAIN, header(EXTENDED, KIND_FAILED_TO_LOAD) + text("x") + text("y") + u32(0x7FFFFFFF)),
          packet(PLAIN, header(EXTENDED, 6, reserved=False)[:-4] + u32(0xFFFFFFFF) + u32(5)))
    write("chat",
          packet(CHAT, header(GAME_CHAT) + text("abc")),
          packet(CHAT, header(GAME_CHAT) + text("")),
          packet(CHAT, header(GAME_CHAT) + u32(4) + u32(2) + "hi".encode("utf-16-le")),
          packet(CHAT, header(GAME_CHAT) + u32(0x10000) + u32(0x10000) + b"cut"))
    body = (u32(1) + player_wire_record(7001, "Aldis") + u32(1) + u32(1) + text("Kingdom_Faction") +
            text("Queen Maren"))
    write("player_data",
          packet(PLAYER_DATA, header(PLAYER_DATA_ID) + body),
          packet(PLAYER_DATA, header(PLAYER_DATA_ID) + body[:40]),
          packet(PLAYER_DATA, header(PLAYER_DATA_ID) + u32(0) + u32(1) + u32(0xFFFFFFF0) + text("") + text("")),
          packet(WIRE_RECORD, player_wire_record(7002, "Brun")),
          packet(ARCHIVE_RECORD, archive(SAVE_VERSION, archive_string("Aldis") + archive_string("Kingdom_Faction") +
                                         archive_string("") + le32(1) * 11)))
    settings = archive(SAVE_VERSION, map_settings_record())
    write("world_settings",
          packet(WORLD_SETUP, header(EXTENDED, KIND_WORLD_SETTINGS) + text("Night") + u32(0) + u32(0) + u32(0)),
          packet(WORLD_SETUP, header(EXTENDED, KIND_WORLD_SETTINGS) + text("Vale game") + u32(1) + u32(0) +
                 blob(settings)),
          packet(WORLD_SETUP, header(EXTENDED, KIND_WORLD_SETTINGS) + text("Both") + u32(1) + u32(1) +
                 blob(settings + le32(0) * 4)),
          packet(WORLD_SETUP, header(108) + text("Old") + u32(1) + u32(0) +
                 blob(archive(SAVE_VERSION - 1, map_settings_record()))))
    design = archive(DEFINITION_VERSION, archive_string("Design_Pike") + le32(0) * 8)
    write("new_unit_type",
          packet(NEW_UNIT_TYPE, header(EXTENDED, KIND_NEW_UNIT_TYPE) + u32(0)),
          packet(NEW_UNIT_TYPE, header(EXTENDED, KIND_NEW_UNIT_TYPE) + u32(1) + blob(design)),
          packet(NEW_UNIT_TYPE, header(EXTENDED, KIND_NEW_UNIT_TYPE) + u32(1) + u32(0x00FFFFFF) + design))
    saved = archive(SAVE_VERSION, b"".join(archive_string(s) for s in ("Title", "Second", "Third", "img", "src",
                                                                          "text")) +
                    le32(5) + le32(1024) + le32(1) + le32(7001) + archive_string("<Player/>"))
    write("saved_game",
          packet(SAVED_GAME, saved),
          packet(SAVED_GAME, saved[:-12] + le32(0x7FFFFFFF)))


if __name__ == "__main__":
    main()
