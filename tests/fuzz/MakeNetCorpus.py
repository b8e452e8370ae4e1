#!/usr/bin/env python3
"""Writes the seed inputs of net_messages_fuzz into net_corpus/.

Each input is a run of packets: selector, sender, 16-bit length (most
significant byte first), bytes (see NetMessagesFuzz.cpp). The fields follow
the bit stream's form: integers most significant byte first, a bool one bit,
an address its four bytes inverted then the port.
Run from anywhere: python3 tests/fuzz/MakeNetCorpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "net_corpus")

ENGINE, COORDINATOR, SERVER, CLIENT, FIELDS, RELAY, CLOSED, UPDATE = range(8)
PROXY = 102
DATABASE_REPLY = 76


class Bits:
    def __init__(self):
        self.bits = []

    def raw(self, data):
        for byte in data:
            self.bits.extend((byte >> (7 - i)) & 1 for i in range(8))
        return self

    def u8(self, v):
        return self.raw(struct.pack(">B", v))

    def u16(self, v):
        return self.raw(struct.pack(">H", v))

    def u32(self, v):
        return self.raw(struct.pack(">I", v))

    def u64(self, v):
        return self.raw(struct.pack(">Q", v))

    def bit(self, v):
        self.bits.append(1 if v else 0)
        return self

    def string16(self, text):
        data = text.encode()
        return self.u16(len(data)).raw(data)

    def address(self, dotted, port):
        parts = bytes(int(p) for p in dotted.split("."))
        return self.raw(bytes(~b & 0xFF for b in parts)).u16(port)

    def done(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def packet(selector, sender, data):
    return struct.pack(">BBH", selector, sender, len(data)) + data


def sender_address(sender):
    return ("127.0.0.1", 41001 + sender % 4)


def text_field(data, characters=None):
    return struct.pack(">II", len(data), len(data) if characters is None else characters) + data


def game_table():
    b = Bits().u16(4)
    for name, kind in (("__SystemAddress", 2), ("__SystemGuid", 2), ("GameName", 1), ("Players", 0)):
        b.string16(name).u8(kind)
    b.u32(2)
    for row_id, name in ((1, b"first game"), (3, b"second")):
        b.u32(row_id)
        b.bit(1).u32(6).raw(bytes([127, 0, 0, 1, 0xA0, 0x29]))
        b.bit(1).u32(16).raw(bytes(range(16)))
        b.bit(1).u32(len(name)).raw(name)
        b.bit(1).u64(0x4000000000000000)   # 2.0
    return b.done()


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    stamp = bytes([25]) + struct.pack(">Q", 123456)
    write("engine_identifiers", b"".join([
        packet(ENGINE, 1, bytes([200, 1, 2])),
        packet(ENGINE, 1, stamp + bytes([20])),
        packet(ENGINE, 1, bytes([255]) + struct.pack(">I", 1001)),
        packet(ENGINE, 1, bytes([255, 1])),          # extended id cut short
        packet(ENGINE, 1, stamp),                    # time stamp without an identifier
        packet(ENGINE, 1, bytes([25])),
        packet(ENGINE, 1, b""),
        packet(ENGINE, 2, bytes([17])),              # attempt failed
        packet(ENGINE, 2, bytes([19])),
        packet(ENGINE, 2, bytes([105])),             # the engine's own ids
        packet(ENGINE, 2, bytes([106]) + b"relay me"),
        packet(ENGINE, 2, bytes([122]) + b"1.0?x"),
    ]))
    reply_header = bytes([DATABASE_REPLY]) + struct.pack(">IIQ", 2, 2, 0)
    table = game_table()
    write("engine_game_list", b"".join([
        packet(ENGINE, 0, reply_header + table),
        packet(ENGINE, 0, reply_header + table[:len(table) // 2]),   # cut short
        packet(ENGINE, 0, reply_header + Bits().u16(1).string16("x").u8(1).u32(0xFFFFFFFF).done()),
        packet(ENGINE, 0, reply_header[:10]),
    ]))

    src, dst = sender_address(2), sender_address(3)
    login = lambda pw: bytes([PROXY, 8]) + Bits().string16(pw).done()
    write("proxy_coordinator", b"".join([
        packet(COORDINATOR, 1, login("pw")),
        packet(COORDINATOR, 1, login("pw")),                         # second log-in
        packet(COORDINATOR, 0, login("wrong")),
        packet(COORDINATOR, 2, bytes([PROXY, 5]) + Bits().address(*sender_address(0)).address(*dst).u64(5000).done()),
        packet(COORDINATOR, 3, bytes([PROXY, 5]) + Bits().address(*dst).address(*src).u64(5000).done()),
        packet(COORDINATOR, 1, bytes([PROXY, 7]) + Bits().address(*src).address(*dst).bit(1).u16(50001).u16(50002).done()),
        packet(COORDINATOR, 1, bytes([PROXY, 7]) + Bits().address(*src).address(*dst).bit(0).done()),
        packet(COORDINATOR, 1, bytes([PROXY, 5, 1])),
        packet(CLOSED, 1, b""),
        packet(UPDATE, 0, b""),
    ]))
    write("proxy_server_and_client", b"".join([
        packet(SERVER, 0, bytes([PROXY, 9]) + Bits().string16("").done()),
        packet(SERVER, 0, bytes([PROXY, 12])),
        packet(SERVER, 1, bytes([PROXY, 10]) + Bits().string16("pw").done()),
        packet(CLIENT, 0, bytes([PROXY, 0]) + Bits().address(*src).address(*dst).string16("127.0.0.1").u16(50001).u16(50002).done()),
        packet(CLIENT, 0, bytes([PROXY, 1]) + Bits().address(*src).address(*dst).string16("not.dotted").u16(1).u16(2).done()),
        packet(CLIENT, 0, bytes([PROXY, 2]) + Bits().address(*src).address(*dst).done()),
        packet(CLIENT, 0, bytes([PROXY, 3]) + Bits().address(*src).done()),
        packet(CLOSED, 0, b""),
    ]))

    utf16 = "sé€".encode("utf-16-be")
    write("bit_stream_fields", b"".join([
        packet(FIELDS, 0, bytes([0]) + text_field(b"abc") + bytes([1]) + text_field(b"") + bytes([2]) +
               struct.pack(">I", 4) + b"blob" + bytes([3]) + text_field(b"peek")),
        packet(FIELDS, 0, bytes([0]) + text_field(utf16, 3) + bytes([0]) + text_field(b"abcdef", 4)),
        packet(FIELDS, 0, bytes([0]) + struct.pack(">II", 0xFFFFFFFF, 0xFFFFFFFF) + b"x"),
        packet(FIELDS, 0, bytes([2]) + struct.pack(">I", 0xFFFFFFFF) + b"yy"),
        packet(FIELDS, 0, bytes([1]) + struct.pack(">II", 5, 5) + b"ab"),
    ]))

    def header(flag, source, destination):
        return bytes([flag, 0, 0, 0]) + struct.pack("<II", source, destination)
    write("relay_header", b"".join([
        packet(RELAY, 1, b"abcdefghijk"),
        packet(RELAY, 1, bytes(12)),
        packet(RELAY, 1, header(1, 0, 0) + b"x"),
        packet(RELAY, 1, header(0, 1, 2) + b"forward"),
        packet(RELAY, 2, header(0, 1, 2) + b"claims 1"),
        packet(RELAY, 1, header(0, 3, 0) + b"routed"),
        packet(RELAY, 0, header(0, 3, 0) + b"stranger"),
        packet(RELAY, 1, header(0, 5, 7)),
    ]))


if __name__ == "__main__":
    main()
