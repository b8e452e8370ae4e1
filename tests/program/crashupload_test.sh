#!/bin/bash
# CrashUpload: a run dies of SIGSEGV at address 0; the next start uploads its
# archive to the local online service once, with an empty location text (the
# address lies in no module) and the log's secrets masked; a third start
# uploads nothing.
#   crashupload_test.sh <onlineservice> <crashupload_check> <tests>
set -u
service="$1"
check="$2"
tests="$3"
source "$tests/tools/tool_test_common.sh"
source "$tests/tools/proc_common.sh"
export XDG_CACHE_HOME="$work/cache"
export SUNDERMOOR_USER_DIR="$work/user"
mkdir -p "$work/reports" "$work/uploads"

# A key of this run only: the repository holds none.
key="key-$RANDOM$RANDOM$RANDOM"
printf '[Online]\nServiceKey=%s\n' "$key" >"$work/key.ini"
start_proc service "$service" --port 0 --port-file "$work/service.port" \
    --accounts "$tests/tools/onlineservice_accounts.json" --key-file "$work/key.ini" --uploads "$work/uploads"
wait_port service
printf '[Online]\nServiceAddress=127.0.0.1:%s\nServiceKey=%s\n' "$port" "$key" >"$work/Prefs.ini"

"$check" crash "$work/reports" "$work/debug.err" >"$work/crash.txt" 2>&1
status=$?
[ $status -eq 139 ] || fail "the crashing run ended with status $status, not by SIGSEGV"
ls "$work/reports"/*.dmp >/dev/null 2>&1 || fail "the crash left no dump"

"$check" start "$work/reports" "$work/debug.err" "$work/Prefs.ini" >"$work/start.txt" 2>&1 ||
    fail "the next start failed"
cp "$work/debug.err" "$work/start-log.txt"
grep -q "crash report .* uploaded" "$work/debug.err" || fail "the start logged no upload"
[ -f "$work/uploads/crash-1.json" ] || fail "the service holds no crash report"
[ -f "$work/uploads/crash-2.json" ] && fail "the archive was uploaded twice"
python3 - "$work/uploads/crash-1.json" <<'PY' || fail "the uploaded record is not the crash's"
import json, sys
report = json.load(open(sys.argv[1]))
assert report["location"] == "", report
assert report["exception"] == "EXCEPTION_ACCESS_VIOLATION", report
assert report["clientVersion"] == 54, report
assert report["dumpLength"] > 0, report
PY
unzip -p "$work/uploads/crash-1.dmp" debug.err >"$work/uploaded-log.txt" 2>/dev/null ||
    fail "the upload is not the archive with the log"
grep -q "Entering WinMain" "$work/uploaded-log.txt" || fail "the uploaded log is not the crashed run's"
grep -q "hunter2" "$work/uploaded-log.txt" && fail "the uploaded log holds the password"

# Nothing new to report: the third start uploads nothing.
"$check" start "$work/reports" "$work/debug.err" "$work/Prefs.ini" >"$work/again.txt" 2>&1 ||
    fail "the third start failed"
[ -f "$work/uploads/crash-2.json" ] && fail "a start without a new crash uploaded again"
echo "CrashUpload: one upload with an empty location and a masked log"
