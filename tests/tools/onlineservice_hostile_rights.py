#!/usr/bin/env python3
"""A guest who joined a hosted game tries to act for its host against a
running online service, then the host and the guest make their own calls.

    onlineservice_hostile_rights.py PORT KEY [SERVICE-OUTPUT]

The service must have been started with tests/tools/onlineservice_accounts.json
(users ann and bo). Every attack must be refused (ok 0) and leave the game as
the host made it; the host's calls and the guest's own must still be served.
With SERVICE-OUTPUT (the file the service writes its lines to), the refusals
must also stand there as "WARNING: " lines. Starts nothing itself; prints
"PASS rights" and exits 0, else names each fault and exits 1.
"""

import base64
import json
import os
import socket
import sys
import time

REPLY_WAIT_SECONDS = 5
SECRET = b"ann's own saved game \x00\x01\xfa"


class Client:
    """One line-JSON connection: replies matched by id, events set aside."""

    def __init__(self, port, name):
        self.name = name
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=REPLY_WAIT_SECONDS)
        self.pending = b""
        self.next_id = 0

    def call(self, call, **fields):
        self.next_id += 1
        request = dict(fields, call=call, id=self.next_id)
        self.sock.sendall(json.dumps(request).encode() + b"\n")
        deadline = time.monotonic() + REPLY_WAIT_SECONDS
        while True:
            end = self.pending.find(b"\n")
            if end >= 0:
                line, self.pending = self.pending[:end], self.pending[end + 1:]
                message = json.loads(line)
                if message.get("id") == self.next_id:
                    return message
                continue   # an event
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name}: no reply to {call}")
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError(f"{self.name}: the service hung up after {call}")
            self.pending += chunk

    def log_in(self, key, user, password):
        if self.call("Hello", key=key, app="QLN_ORVANE", version=54)["ok"] != 1:
            raise RuntimeError(f"{self.name}: the hello was refused")
        reply = self.call("Login", user=user, password=password)
        if reply["ok"] != 1:
            raise RuntimeError(f"{self.name}: the log-in was refused")
        return reply["playerId"]


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port, key = int(sys.argv[1]), sys.argv[2]
    output = sys.argv[3] if len(sys.argv) == 4 else None
    faults = []

    def check(condition, message):
        if not condition:
            faults.append(message)

    ann = Client(port, "ann")
    bo = Client(port, "bo")
    ann_id = ann.log_in(key, "ann", "ann-pass")
    bo_id = bo.log_in(key, "bo", "bo-pass")
    name = f"Rights Vale {os.getpid()}"
    created = ann.call("CreateGame", game={"name": name, "mapName": "seed-small-Vale", "maxPlayers": 3})
    if created["ok"] != 1:
        raise RuntimeError("ann could not create her game")
    game_id = created["game"]["gameId"]
    server = (created["game"]["serverHost"], created["game"]["serverPort"])
    check(ann.call("SetPlayerConnected", playerId=ann_id, connected=1)["ok"] == 1,
          "the host could not mark itself connected")
    # Saved while ann plays alone: the save is hers, not bo's.
    secret = base64.b64encode(SECRET).decode()
    saved = ann.call("SaveGame", first="Turn 3", second="Vale", value=3,
                     attachments=[{"kind": 2, "file": f"{game_id}.Orvsav", "value": 1, "bytes": secret}])
    if saved["ok"] != 1:
        raise RuntimeError("ann could not save her game")
    save_id = saved["gameId"]
    if bo.call("JoinGame", gameId=game_id, teamId=2, entityId=12)["ok"] != 1:
        raise RuntimeError("bo could not join ann's game")
    check(all(entry["gameId"] != save_id for entry in bo.call("ListSavedGames", page=1)["saves"]),
          "ann's save is listed to bo")

    # (what, call, fields): each must be answered ok 0.
    attacks = [
        ("the game's name", "SetGameProperty", {"name": "GameName", "text": "Pwned"}),
        ("the game server's address", "SetGameProperty", {"name": "ServerAddress", "text": "203.0.113.9"}),
        ("the game server's port", "SetGameProperty", {"name": "ServerPort", "int": 4444}),
        ("a slot closed", "SetGameProperty", {"name": "MaxPlayers", "int": 2}),
        ("a property of the game", "SetGameProperty", {"name": "VictoryCondition", "int": 7}),
        ("the game's data", "UpdateGameData", {"game": {"name": "Pwned", "maxPlayers": 2}}),
        ("the start", "StartGame", {}),
        ("the host role while the host is there", "ReplaceHost", {}),
        ("the host marked disconnected", "SetPlayerConnected", {"playerId": ann_id, "connected": 0}),
        ("the host's team", "SetPlayerProperty", {"playerId": ann_id, "name": "TeamID", "int": 9}),
        ("the host kicked", "KickPlayer", {"playerId": ann_id, "reason": 0}),
        ("the host removed", "RemovePlayer", {"playerId": ann_id, "notify": 1}),
        ("a computer player added", "AddAIPlayer", {"player": {"name": "Intruder", "playerId": 77}}),
        ("the game cancelled", "CancelGame", {}),
        ("the game posted as completed", "PostCompletedGame", {}),
        ("the game's save replaced", "SaveGame",
         {"first": "Pwned", "attachments": [{"kind": 2, "file": "x.Orvsav", "bytes": "UHduZWQ="}]}),
        ("the host's saved game deleted", "DeleteSavedGame", {"gameId": save_id}),
        ("the host's saved game downloaded", "Download", {"source": f"{save_id}/{game_id}.Orvsav"}),
        ("the host's saved game loaded", "LoadGame", {"gameId": save_id}),
    ]
    for what, call, fields in attacks:
        reply = bo.call(call, **fields)
        check(reply["ok"] == 0, f"bo's {call} ({what}) was answered ok")
        check(secret not in json.dumps(reply), f"bo's {call} ({what}) carried ann's save bytes")
    # A guest's copy of the game's XML is taken, never applied.
    bo.call("UpdateGameFromXml", xml="<Game><GameInfo><GameName>Pwned</GameName></GameInfo></Game>")

    game = ann.call("GetGame")
    check(game["ok"] == 1, "ann's game is gone")
    game = game.get("game", {})
    check(game.get("name") == name, f"ann sees her game named {game.get('name')!r}")
    check((game.get("serverHost"), game.get("serverPort")) == server,
          f"the game names the server {game.get('serverHost')}:{game.get('serverPort')}")
    check(game.get("maxPlayers") == 3, f"the game holds {game.get('maxPlayers')} places")
    check(game.get("started") == 0, "the game was started")
    check(game.get("hostId") == ann_id, f"the game's host is {game.get('hostId')}")
    check(ann.call("IsHost").get("host") == 1, "ann is no longer the host")
    xml = ann.call("GetGameXml", gameId=game_id).get("xml", "")
    check("VictoryCondition" not in xml and "Pwned" not in xml, "the guest's game properties were taken")
    players = {player["playerId"]: player for player in ann.call("ListPlayers").get("players", [])}
    check(set(players) == {ann_id, bo_id}, f"the game holds players {sorted(players)}")
    check(players.get(ann_id, {}).get("connected") == 1, "ann is marked disconnected")
    check(players.get(ann_id, {}).get("teamId") == 0, "ann's team was changed")
    check(any(entry["gameId"] == save_id and entry["first"] == "Turn 3"
              for entry in ann.call("ListSavedGames", page=1).get("saves", [])),
          "ann's save is gone or replaced")

    # The legitimate calls: the host's, the guest's own, the guest's echo
    # of what the service already holds, and the guest taking over a game
    # its host left.
    check(ann.call("SetGameProperty", name="GameName", text=name + " II")["ok"] == 1, "ann could not rename")
    check(bo.call("GetGame").get("game", {}).get("name") == name + " II", "bo does not see the host's name")
    check(bo.call("SetPlayerProperty", playerId=0, name="TeamID", int=2)["ok"] == 1,
          "bo could not set its team")
    check(bo.call("SetPlayerProperty", playerId=bo_id, name="Ready", int=1)["ok"] == 1,
          "bo could not mark itself ready")
    check(bo.call("SetPlayerConnected", playerId=bo_id, connected=1)["ok"] == 1,
          "bo could not mark itself connected")
    check(bo.call("SetPlayerConnected", playerId=ann_id, connected=1)["ok"] == 1,
          "bo's report of the connected host was refused")
    check(ann.call("StartGame")["ok"] == 1, "ann could not start her game")
    check(bo.call("StartGame")["ok"] == 1, "bo's start of the started game was refused")
    check(bo.call("QuitGame")["ok"] == 1, "bo could not leave")
    players = [player["playerId"] for player in ann.call("ListPlayers").get("players", [])]
    check(players == [ann_id], f"after bo left the game holds {players}")
    check(ann.call("QuitGame")["ok"] == 1, "ann could not leave")

    lobby = ann.call("CreateGame", game={"name": name + " lobby", "maxPlayers": 2})
    lobby_id = lobby.get("game", {}).get("gameId", 0)
    check(bo.call("JoinGame", gameId=lobby_id)["ok"] == 1, "bo could not join the second game")
    check(bo.call("ReplaceHost")["ok"] == 0, "bo took the second game from its host")
    check(ann.call("QuitGame")["ok"] == 1, "ann could not leave the second game")
    check(bo.call("ReplaceHost")["ok"] == 1, "bo could not take over the game its host left")
    check(bo.call("IsHost").get("host") == 1, "bo is not the host after taking over")
    check(bo.call("RemovePlayer", playerId=bo_id, notify=1)["ok"] == 1, "bo could not remove itself")
    check(bo.call("GetGame")["ok"] == 0, "bo is still in the game it removed itself from")

    loaded = ann.call("LoadGame", gameId=save_id)
    check(loaded["ok"] == 1 and secret in json.dumps(loaded), "ann could not load her own save")
    check(ann.call("DeleteSavedGame", gameId=save_id)["ok"] == 1, "ann could not delete her own save")

    if output is not None:
        time.sleep(0.2)
        with open(output, encoding="utf-8", errors="replace") as log:
            warnings = [line for line in log if line.startswith("WARNING: ")]
        for call in ("SetGameProperty", "StartGame", "ReplaceHost", "SetPlayerConnected", "RemovePlayer",
                     "LoadGame"):
            check(any(f"{call} by bo ({bo_id}) in game {game_id}" in line for line in warnings),
                  f"no WARNING line names bo's {call} in game {game_id}")

    for fault in faults:
        print(f"FAIL: {fault}")
    if faults:
        return 1
    print("PASS rights")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, RuntimeError, ValueError, KeyError) as error:
        print(f"FAIL: {error}")
        sys.exit(1)
