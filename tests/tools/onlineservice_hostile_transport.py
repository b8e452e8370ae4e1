#!/usr/bin/env python3
"""Hostile clients against the local online service on 127.0.0.1, and the
legitimate client that must still be served.

    onlineservice_hostile_transport.py MODE PORT KEY ACCOUNTS [PID LOG]

MODE "legit": two users log in, list, host and join a game and pass a chat
line, then leave (the last check). MODE "warmup": that, many logged-in
connections at once and a chat burst, the load the memory is measured after. MODE "attacks": each
attack on the transport (PID is the service's, LOG its output), checking
what the service answers, that it lives on and says each refusal in a
"WARNING: " line. The service runs with --hello-seconds 2, --max-line and
--outbox-bytes 1048576, --max-unauthenticated 8, --max-connections 24.
MODE "slowreader": against a service of its own with --send-seconds 2, a
client that takes a large reply a few kB at a time, then the legitimate
round.
Prints "PASS <mode>" and exits 0, else "FAIL: ..." and exits 1.
"""

import base64
import json
import os
import socket
import sys
import threading
import time

HELLO_SECONDS = 2
MAX_HELLO_LINE = 4096
MAX_CALLS_BEFORE_LOGIN = 64
MAX_DEPTH = 32
MAX_UNAUTHENTICATED = 8
MAX_CONNECTIONS = 24
ANSWER_SECONDS = 10  # a busy sanitized service answers well within this
STALL_SECONDS = 5  # the most a chat member waits for its answers while another stalls
SLOW_SEND_SECONDS = 2  # the slow reader's service's --send-seconds


class Failure(Exception):
    pass


class Refused(Failure):
    """The service turned the connection away (a line of id 0, ok 0)."""


def check(condition, message):
    if not condition:
        raise Failure(message)


class Client:
    """One line-JSON connection: replies matched by id, events kept."""

    def __init__(self, port, receive_buffer=0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if receive_buffer:
            # Before connecting, so the window offered stays this small.
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.sock.settimeout(ANSWER_SECONDS)
        self.sock.connect(("127.0.0.1", port))
        self.pending = b""
        self.next_id = 0
        self.events = []

    def close(self):
        self.sock.close()

    def send_raw(self, data):
        # A hostile client writes on while the service may already have
        # refused it and hung up: its answers are read afterwards, and a
        # write to the closed connection is no failure of the service.
        try:
            self.sock.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def send(self, call, **fields):
        self.next_id += 1
        fields["call"] = call
        fields["id"] = self.next_id
        self.send_raw((json.dumps(fields) + "\n").encode())
        return self.next_id

    def read_line(self, timeout=ANSWER_SECONDS):
        """The next line as an object; None once the service hung up."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no line from the service within %.0f s" % timeout)
            self.sock.settimeout(left)
            try:
                data = self.sock.recv(1 << 20)
            except ConnectionResetError:
                return None
            except socket.timeout:
                raise Failure("no line from the service within %.0f s" % timeout)
            if not data:
                return None
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)

    def wait(self, request_id, timeout=ANSWER_SECONDS):
        while True:
            line = self.read_line(timeout)
            check(line is not None, "the service hung up before answering request %d" % request_id)
            if "id" in line and line["id"] == request_id:
                return line
            if line.get("id") == 0 and line.get("ok") == 0:
                raise Refused(line.get("message", ""))
            if "event" in line:
                self.events.append(line)

    def call(self, call, **fields):
        return self.wait(self.send(call, **fields))

    def log_in(self, key, user, password):
        check(self.call("Hello", key=key, app="QLN_ORVANE", version=54)["ok"] == 1, "Hello refused")
        reply = self.call("Login", user=user, password=password)
        check(reply["ok"] == 1, "the log-in of %s was refused: %s" % (user, reply))
        return reply

    def expect_refused(self, what, timeout=ANSWER_SECONDS):
        """A refusal (ok 0, code 1) and the hang-up; answers before it are
        allowed only as replies or events. Returns the refusal's message."""
        deadline = time.monotonic() + timeout
        refusal = None
        while True:
            line = self.read_line(max(0.1, deadline - time.monotonic()))
            if line is None:
                break
            if line.get("ok") == 0 and line.get("code") == 1 and line.get("id", -1) == 0:
                refusal = line
        check(refusal is not None, "%s: the service hung up without a refusal" % what)
        return refusal["message"]


def refused_by_now(client):
    """Whether a refusal, a hang-up or a reset has come, without waiting."""
    client.sock.setblocking(False)
    try:
        while True:
            data = client.sock.recv(1 << 16)
            if not data:
                return True
            client.pending += data
    except BlockingIOError:
        pass
    except OSError:
        return True
    finally:
        client.sock.settimeout(ANSWER_SECONDS)
    lines = [json.loads(line) for line in client.pending.split(b"\n") if line.strip()]
    return any(line.get("ok") == 0 for line in lines)


def settle():
    """The service reaps a closed connection just after the client closes
    it; until then it still counts against the limits."""
    time.sleep(0.5)


def read_users(path):
    with open(path) as stream:
        users = json.load(stream)["users"]
    check(len(users) >= 2, "the accounts file names fewer than two users")
    return [(user["user"], user["password"]) for user in users[:2]]


def service_alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stream:
            return stream.read().split(")")[-1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def wait_for_log(log, text, timeout=ANSWER_SECONDS):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(log, errors="replace") as stream:
            if text in stream.read():
                return True
        time.sleep(0.05)
    return False


def log_count(log, text):
    with open(log, errors="replace") as stream:
        return stream.read().count(text)


def legit(port, key, users, tag):
    """Log-in, game listing, host and join, a chat line through."""
    (host_user, host_password), (guest_user, guest_password) = users
    host = Client(port)
    guest = Client(port)
    try:
        host.log_in(key, host_user, host_password)
        guest.log_in(key, guest_user, guest_password)
        listed = host.call("ListGames", openOnly=0)
        check(listed["ok"] == 1 and isinstance(listed["games"], list), "ListGames not answered: %s" % listed)
        name = "Hostile check %s %d" % (tag, os.getpid())
        created = host.call("CreateGame", game={"name": name, "mapName": "seed-small-Vale", "maxPlayers": 2})
        check(created["ok"] == 1, "CreateGame refused: %s" % created)
        game_id = created["game"]["gameId"]
        games = guest.call("ListGames", openOnly=1)["games"]
        check(any(game["gameId"] == game_id for game in games), "the hosted game is not listed to the guest")
        joined = guest.call("JoinGame", gameId=game_id, teamId=2, entityId=12)
        check(joined["ok"] == 1, "JoinGame refused: %s" % joined)
        players = host.call("ListPlayers")
        check(players["ok"] == 1 and len(players["players"]) == 2, "the game does not list both: %s" % players)
        channel = "#hostile_%s" % tag
        check(host.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
        check(guest.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
        check(host.call("ChatSend", channel=channel, text="hello from the host")["ok"] == 1, "ChatSend refused")
        deadline = time.monotonic() + ANSWER_SECONDS
        while not any(e.get("event") == "Chat" and e.get("text") == "hello from the host" for e in guest.events):
            check(time.monotonic() < deadline, "the chat line did not reach the guest")
            line = guest.read_line()
            check(line is not None, "the service hung up on the guest")
            if "event" in line:
                guest.events.append(line)
    finally:
        host.close()
        guest.close()


def attack_deep_json(port, key, users, pid, log):
    # The crash: one line nested 1,001 deep before any Hello.
    client = Client(port)
    client.send_raw(b"[" * 1001 + b"]" * 1001 + b"\n")
    message = client.expect_refused("1,001-deep line before Hello")
    check("nested deeper than %d" % MAX_DEPTH in message, "the deep line's refusal says: %s" % message)
    client.close()
    check(service_alive(pid), "the service died of a 1,001-deep line")
    check(wait_for_log(log, "nested deeper than %d; closing" % MAX_DEPTH), "no WARNING line for the deep line")
    # Inside a request's value, after a log-in, far deeper.
    client = Client(port)
    client.log_in(key, *users[0])
    client.send_raw(b'{"call":"ListGames","id":9,"openOnly":' + b"[" * 100000 + b"]" * 100000 + b"}\n")
    client.expect_refused("100,000-deep value after a log-in")
    client.close()
    check(service_alive(pid), "the service died of a deep value after a log-in")
    # Brackets inside a text are text: this Hello is refused for its key only.
    client = Client(port)
    reply = client.call("Hello", key="[" * 1001)
    check(reply["ok"] == 0 and "nested" not in reply["message"], "brackets in a text were counted: %s" % reply)
    client.close()


def attack_wide_json(port, key, users, pid, log):
    # 16 MB of "0," costs the parser some 800 MB: refused by its count.
    client = Client(port)
    client.log_in(key, *users[0])
    client.send_raw(b'{"call":"ListGames","id":9,"pad":[' + b"0," * 200000 + b'0]}\n')
    message = client.expect_refused("a line of 200,001 values")
    check("values" in message, "the wide line's refusal says: %s" % message)
    client.close()
    check(service_alive(pid), "the service died of a wide line")


def attack_long_lines(port, key, users, pid, log):
    client = Client(port)
    client.send_raw(b"x" * (2 * MAX_HELLO_LINE))  # and never a newline
    message = client.expect_refused("an endless line before Hello")
    check("longer than %d bytes" % MAX_HELLO_LINE in message, "the long line's refusal says: %s" % message)
    client.close()
    client = Client(port)
    client.send_raw(('{"call":"Hello","id":1,"key":"%s"}\n' % ("k" * MAX_HELLO_LINE)).encode())
    client.expect_refused("a whole line over the Hello limit")
    client.close()
    check(wait_for_log(log, "a line longer than %d bytes; closing" % MAX_HELLO_LINE), "no WARNING for a long line")
    # After Hello a longer line is a request like any other.
    client = Client(port)
    check(client.call("Hello", key=key)["ok"] == 1, "Hello refused")
    reply = client.call("ListGames", pad="p" * (2 * MAX_HELLO_LINE))
    check(reply["ok"] == 0 and reply["code"] == 2, "a long line after Hello was not served: %s" % reply)
    client.close()


def attack_many_calls(port, key, users, pid, log):
    # Before Hello only a Hello is taken: the first line of junk ends it.
    client = Client(port)
    client.send_raw(b"[1]\n" * 200)
    client.expect_refused("junk before Hello")
    client.close()
    # After Hello, a password guessed 200 times in a row.
    client = Client(port)
    check(client.call("Hello", key=key)["ok"] == 1, "Hello refused")
    user = users[0][0]
    for attempt in range(200):
        client.send("Login", user=user, password="guess-%d" % attempt)
    answered = 0
    refusal = None
    while True:
        line = client.read_line()
        if line is None:
            break
        if line.get("id") == 0:
            refusal = line
        elif line.get("code") == 7:
            answered += 1
    client.close()
    check(refusal is not None and "calls before logging in" in refusal["message"],
          "no refusal after %d guesses" % answered)
    check(answered == MAX_CALLS_BEFORE_LOGIN - 1, "%d guesses answered, not %d" % (answered, MAX_CALLS_BEFORE_LOGIN - 1))
    check(wait_for_log(log, "more than %d calls before logging in; closing" % MAX_CALLS_BEFORE_LOGIN),
          "no WARNING for the guesses")


def attack_silent(port, key, users, pid, log):
    started = time.monotonic()
    silent = Client(port)
    dribbling = Client(port)
    # A Hello one byte at a time that would never end in time.
    line = ('{"call":"Hello","id":1,"key":"%s"}\n' % key).encode()
    for index in range(len(line)):
        if time.monotonic() - started > HELLO_SECONDS + 1:
            break
        try:
            dribbling.send_raw(line[index:index + 1])
        except OSError:
            break
        time.sleep(0.25)
    for client, what in ((silent, "a silent connection"), (dribbling, "a dribbled Hello")):
        message = client.expect_refused(what, timeout=HELLO_SECONDS + ANSWER_SECONDS)
        check("no Hello within %d s" % HELLO_SECONDS in message, "%s refused with: %s" % (what, message))
        client.close()
    elapsed = time.monotonic() - started
    check(elapsed >= HELLO_SECONDS - 0.5, "refused after %.1f s, before the limit" % elapsed)
    check(wait_for_log(log, "no Hello within %d s; closing" % HELLO_SECONDS), "no WARNING for a silent connection")


def try_log_in(port, key, user):
    """(a logged-in client, None), or (None, the refusal's message)."""
    client = Client(port)
    try:
        client.log_in(key, *user)
        return client, None
    except Refused as refusal:
        client.close()
        return None, str(refusal)
    except OSError:
        client.close()
        return None, ""  # reset on the way in: refused too


def wait_until_served(port, key, user):
    deadline = time.monotonic() + ANSWER_SECONDS
    while True:
        client, refusal = try_log_in(port, key, user)
        if client:
            return client
        check(time.monotonic() < deadline, "the service takes no log-in after an attack: %s" % refusal)
        time.sleep(0.1)


def attack_many_connections(port, key, users, pid, log):
    settle()
    served = wait_until_served(port, key, users[1])
    # Connections that say nothing: beyond the bound each newcomer is
    # refused (they lapse by the Hello time limit). Counted before it runs out.
    silent = [Client(port) for _ in range(2 * MAX_UNAUTHENTICATED)]
    time.sleep(0.5)
    refused = sum(1 for client in silent if refused_by_now(client))
    check(refused == MAX_UNAUTHENTICATED,
          "%d of %d silent connections were refused, not %d" % (refused, len(silent), MAX_UNAUTHENTICATED))
    check(wait_for_log(log, "connections have not logged in, the most it holds; refusing a connection"),
          "no WARNING for the refused connections")
    for client in silent:
        client.close()
    settle()
    # Connections that say Hello and sit, never logging in, hold no slot for
    # ever: beyond the bound each newcomer closes the one that said Hello
    # longest ago, with a refusal, and the rest are still served.
    closed_before = log_count(log, "this one said Hello longest ago; closing")
    greeted = []
    for _ in range(3 * MAX_UNAUTHENTICATED):
        client = Client(port)
        try:
            check(client.call("Hello", key=key)["ok"] == 1, "Hello refused")
        except (Refused, OSError) as refusal:
            raise Failure("a connection beyond %d idle ones after Hello was turned away: %s"
                          % (MAX_UNAUTHENTICATED, refusal))
        greeted.append(client)
        if len(greeted) > MAX_UNAUTHENTICATED:
            oldest = greeted.pop(0)
            message = oldest.expect_refused("the connection that said Hello longest ago")
            check("said Hello longest ago" in message, "the oldest idle connection was refused with: %s" % message)
            oldest.close()
    # A user logs in at once, and still only the longest waiting goes.
    client, refusal = try_log_in(port, key, users[0])
    check(client is not None, "a log-in after idle connections was refused: %s" % refusal)
    greeted.pop(0).expect_refused("the connection that said Hello longest ago")
    for index, idle in enumerate(greeted):
        reply = idle.call("ListGames")
        check(reply["ok"] == 0 and reply["code"] == 2, "idle connection %d was not answered: %s" % (index, reply))
        idle.close()
    check(log_count(log, "this one said Hello longest ago; closing") - closed_before == 2 * MAX_UNAUTHENTICATED + 1,
          "not one idle connection closed for each newcomer beyond %d" % MAX_UNAUTHENTICATED)
    check(client.call("ListGames", openOnly=1)["ok"] == 1, "the user who logged in was not served")
    check(served.call("ListGames", openOnly=1)["ok"] == 1, "a logged-in client was not served during the flood")
    client.close()
    settle()
    # Logged-in connections up to the total; a refusal for connections not
    # logged in (the flood still being reaped) or for the total before it
    # is reached waits for the reaping.
    held = [served]
    deadline = time.monotonic() + 3 * ANSWER_SECONDS
    while True:
        client, refusal = try_log_in(port, key, users[len(held) % 2])
        if client:
            held.append(client)
            check(len(held) <= MAX_CONNECTIONS, "more than %d connections held" % MAX_CONNECTIONS)
            continue
        if "its most" in refusal and len(held) == MAX_CONNECTIONS:
            break
        check(time.monotonic() < deadline, "%d connections held, the limit is %d" % (len(held), MAX_CONNECTIONS))
        time.sleep(0.1)
    check(wait_for_log(log, "connections, its most; refusing a connection"), "no WARNING for the total")
    check(served.call("ListGames", openOnly=1)["ok"] == 1, "a held client was not served at the total")
    for client in held:
        client.close()
    settle()


class EventReader(threading.Thread):
    """Reads one member's lines as they come, counting its chat lines."""

    def __init__(self, client):
        super().__init__(daemon=True)
        self.client = client
        self.chat_lines = 0
        self.user_lists = []
        self.problem = None
        self.lock = threading.Lock()

    def run(self):
        try:
            while True:
                line = self.client.read_line(3 * ANSWER_SECONDS)
                if line is None:
                    self.problem = "the service hung up on the listening member"
                    return
                with self.lock:
                    if line.get("event") == "Chat":
                        self.chat_lines += 1
                    elif line.get("event") == "ChatUsers":
                        self.user_lists.append(line["users"])
        except Failure as failure:
            if self.problem is None:
                self.problem = str(failure)
        except OSError:
            pass  # closed at the end


def attack_chat_reader_that_never_reads(port, key, users, pid, log):
    channel = "#hostile_sink"
    sink = Client(port, receive_buffer=4096)
    sink.log_in(key, *users[0])
    check(sink.call("ChatName", name="sink")["ok"] == 1, "ChatName refused")
    check(sink.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
    speaker = Client(port)
    speaker.log_in(key, *users[0])
    speaker.call("ChatName", name="speaker")
    listener = Client(port)
    listener.log_in(key, *users[1])
    listener.call("ChatName", name="listener")
    check(speaker.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
    check(listener.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
    reader = EventReader(listener)
    reader.start()
    drops_before = log_count(log, "does not read")
    text = "c" * 500
    sent = 0
    dropped = False
    # Batches of 50 the speaker waits for: each must be answered in time,
    # whatever the sink's state. A few MB fill the sink's socket and outbox.
    slowest = 0.0
    while sent < 40000 and not dropped:
        last = 0
        started = time.monotonic()
        for _ in range(50):
            last = speaker.send("ChatSend", channel=channel, text=text)
        reply = speaker.wait(last, STALL_SECONDS)
        slowest = max(slowest, time.monotonic() - started)
        check(reply["ok"] == 1, "ChatSend refused: %s" % reply)
        speaker.events.clear()
        sent += 50
        dropped = log_count(log, "does not read") > drops_before
    check(dropped, "the sink was never dropped after %d lines" % sent)
    after = speaker.call("ChatSend", channel=channel, text="after the drop")
    check(after["ok"] == 1, "ChatSend after the drop refused")
    sent += 1
    deadline = time.monotonic() + 3 * ANSWER_SECONDS
    while time.monotonic() < deadline and reader.problem is None:
        with reader.lock:
            if reader.chat_lines >= sent and reader.user_lists and "sink" not in reader.user_lists[-1]:
                break
        time.sleep(0.05)
    check(reader.problem is None, "the listening member: %s" % reader.problem)
    with reader.lock:
        check(reader.chat_lines == sent, "the listening member got %d of %d chat lines" % (reader.chat_lines, sent))
        check(reader.user_lists and "sink" not in reader.user_lists[-1], "the channel still lists the sink")
    check(log_count(log, "does not read") == drops_before + 1, "more than the sink was dropped")
    print("  %d chat lines, the slowest batch of 50 answered in %.2f s" % (sent, slowest))
    listener.sock.shutdown(socket.SHUT_RDWR)  # ends the reader's wait
    reader.join(ANSWER_SECONDS)
    for client in (sink, speaker, listener):
        client.close()
    settle()


def thread_count(pid):
    with open("/proc/%d/status" % pid) as stream:
        for line in stream:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    raise Failure("no thread count for the service")


def attack_slow_reader(port, key, users, pid, log):
    """A reply of some 12 MB (well past what the kernel's socket buffers
    take) to a client that takes a few kB of it each second: the send time
    limit bounds the whole reply, not each trickle, so the service drops
    the client soon, with the reply's bytes and the connection's threads,
    rather than keeping them for as long as the client likes. (What the
    kernel took already still trickles out to it.)"""
    threads_before = thread_count(pid)
    client = Client(port, receive_buffer=4096)
    client.log_in(key, *users[0])
    payload = base64.b64encode(os.urandom(9 << 20)).decode()
    saved = client.call("SaveGame", first="Slow", attachments=[{"kind": 2, "file": "slow.sav", "bytes": payload}])
    check(saved["ok"] == 1, "SaveGame refused: %s" % saved)
    warning = "did not take its lines within %d s; dropping it" % SLOW_SEND_SECONDS
    check(log_count(log, warning) == 0, "the slow client was dropped before it asked")
    client.send("Download", source="%d/slow.sav" % saved["gameId"])
    started = time.monotonic()
    taken = 0
    while log_count(log, warning) == 0 and time.monotonic() - started < 10 * SLOW_SEND_SECONDS:
        time.sleep(SLOW_SEND_SECONDS / 4)
        try:
            data = client.sock.recv(1 << 16)
        except socket.timeout:
            continue
        except OSError:
            break
        if not data:
            break
        taken += len(data)
    elapsed = time.monotonic() - started
    check(log_count(log, warning) == 1,
          "a client taking %d bytes in %.0f s was not dropped" % (taken, elapsed))
    client.close()
    deadline = time.monotonic() + ANSWER_SECONDS
    while thread_count(pid) > threads_before:
        check(time.monotonic() < deadline, "the slow client's threads stay: %d, %d before it"
              % (thread_count(pid), threads_before))
        time.sleep(0.1)
    check(service_alive(pid), "the service died of a slow client")
    print("  the slow client took %d bytes, dropped after %.1f s" % (taken, elapsed))


def warm_up(port, key, users):
    """The legitimate round, many logged-in connections at once and a chat
    burst between members that read: the memory a service under legitimate
    load keeps (the allocator's caches), before the attacks are measured."""
    legit(port, key, users, "warmup")
    held = [wait_until_served(port, key, users[index % 2]) for index in range(MAX_CONNECTIONS - 4)]
    for client in held:
        client.close()
    settle()
    channel = "#hostile_warmup"
    speaker = Client(port)
    speaker.log_in(key, *users[0])
    listener = Client(port)
    listener.log_in(key, *users[1])
    check(speaker.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
    check(listener.call("ChatJoin", channel=channel)["ok"] == 1, "ChatJoin refused")
    reader = EventReader(listener)
    reader.start()
    for _ in range(200):
        last = 0
        for _ in range(50):
            last = speaker.send("ChatSend", channel=channel, text="w" * 500)
        check(speaker.wait(last)["ok"] == 1, "ChatSend refused")
        speaker.events.clear()
    deadline = time.monotonic() + 3 * ANSWER_SECONDS
    while reader.chat_lines < 200 * 50 and reader.problem is None and time.monotonic() < deadline:
        time.sleep(0.05)
    check(reader.chat_lines == 200 * 50, "the listening member got %d of 10000 chat lines" % reader.chat_lines)
    listener.sock.shutdown(socket.SHUT_RDWR)
    reader.join(ANSWER_SECONDS)
    speaker.close()
    listener.close()
    settle()


ATTACKS = [
    ("a 1,001-deep JSON line before Hello", attack_deep_json),
    ("a line of 200,001 values", attack_wide_json),
    ("over-long lines before Hello", attack_long_lines),
    ("many calls before Hello and before a log-in", attack_many_calls),
    ("a silent connection and a dribbled Hello", attack_silent),
    ("many simultaneous connections", attack_many_connections),
    ("a chat member that never reads", attack_chat_reader_that_never_reads),
]


def main():
    mode, port, key, accounts = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    users = read_users(accounts)
    try:
        if mode == "legit":
            legit(port, key, users, "legit")
        elif mode == "warmup":
            warm_up(port, key, users)
        elif mode == "slowreader":
            attack_slow_reader(port, key, users, int(sys.argv[5]), sys.argv[6])
            legit(port, key, users, "slowreader")
        elif mode == "attacks":
            pid, log = int(sys.argv[5]), sys.argv[6]
            for name, attack in ATTACKS:
                started = time.monotonic()
                attack(port, key, users, pid, log)
                check(service_alive(pid), "the service died after: %s" % name)
                print("attack held: %s (%.1f s)" % (name, time.monotonic() - started))
                sys.stdout.flush()
        else:
            raise Failure("unknown mode %s" % mode)
    except (Failure, OSError, KeyError, ValueError) as failure:
        print("FAIL: %s: %s" % (mode, failure))
        return 1
    print("PASS %s" % mode)
    return 0


if __name__ == "__main__":
    sys.exit(main())
