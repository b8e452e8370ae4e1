#!/usr/bin/env python3
"""Writes the seed inputs of the datagram fuzz target (NetDatagramFuzz.cpp)
into datagram_corpus/ beside this script: well-formed datagrams of every
kind the transport reads (platform/net/WIRE.md), so the fuzzer starts from
the shapes the readers accept."""

import os
import struct

MAGIC = bytes([0x5E, 0x1D, 0xA7, 0x03, 0x9C, 0x44, 0xF1, 0x2B,
               0x70, 0x8E, 0xD5, 0x36, 0xC2, 0x19, 0xAB, 0x64])
GUID = struct.pack(">IIII", 1, 2, 3, 4)
LAYER, QUEUE, PEER = 0, 1, 2


def record(target, sender, payload):
    return bytes([target, sender]) + struct.pack(">H", len(payload)) + payload


def message(reliability, body, number=0, channel=0, index=0, split=None):
    header = reliability | (0x08 if split else 0)
    out = bytes([header]) + struct.pack(">H", len(body))
    if reliability in (2, 3, 4):
        out += struct.pack(">I", number)
    if reliability in (1, 3, 4):
        out += bytes([channel]) + struct.pack(">I", index)
    if split:
        out += struct.pack(">HII", *split)
    return out + body


def datagram(number, messages, acks=()):
    flags = (0x01 if acks else 0) | (0x02 if messages else 0)
    out = bytes([8, flags])
    if acks:
        out += struct.pack(">H", len(acks))
        for first, last in acks:
            out += struct.pack(">II", first, last)
    if messages:
        out += struct.pack(">I", number) + b"".join(messages)
    return out


def address(port):
    return bytes(~b & 0xFF for b in bytes([127, 0, 0, 1])) + struct.pack(">H", port)


SEEDS = {
    "ordered_with_gap": record(LAYER, 1, datagram(0, [message(3, b"\x90a", 1, 2, 1)]))
    + record(LAYER, 1, datagram(1, [message(3, b"\x90b", 0, 2, 0), message(2, b"\x91c", 2)], [(0, 3)])),
    "sequenced_and_unreliable": record(LAYER, 2, datagram(0, [message(1, b"\x90x", 0, 5, 7),
                                                           message(4, b"\x90y", 0, 5, 3), message(0, b"\x92")])),
    "split_in_two": record(LAYER, 3, datagram(0, [message(2, b"\x93" + b"p" * 40, 0, split=(9, 0, 2))]))
    + record(LAYER, 3, datagram(1, [message(2, b"q" * 40, 1, split=(9, 1, 2))])),
    "queued_then_acked": record(QUEUE, 3, b"\x94" + b"m" * 3000) + record(QUEUE, 2, b"\x95ok")
    + record(LAYER, 40, datagram(0, [], [(0, 2)])),
    "handshake_then_messages": record(PEER, 1, bytes([7]) + MAGIC + bytes([1]) + GUID + bytes([2]) + b"pw")
    + record(PEER, 1, bytes([7]) + MAGIC + bytes([1]) + GUID + bytes([0]))
    + record(PEER, 1, datagram(0, [message(2, bytes([9]) + address(42001), 0),
                                   message(0, bytes([0]) + struct.pack(">Q", 5)),
                                   message(3, b"\x96hello", 1, 0, 0)]))
    + record(PEER, 1, datagram(1, [message(3, bytes([10]), 2, 0, 1)])),
    "offline_messages": record(PEER, 2, bytes([1]) + struct.pack(">Q", 77) + MAGIC + GUID)
    + record(PEER, 2, bytes([2]) + struct.pack(">Q", 78) + MAGIC + GUID)
    + record(PEER, 3, bytes([28]) + struct.pack(">Q", 79) + MAGIC + GUID + b"resp")
    + record(PEER, 3, bytes([13, 0x97]) + GUID + MAGIC + b"oob")
    + record(PEER, 0, bytes([6]) + MAGIC + bytes([14]) + GUID + address(42000)),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "datagram_corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
