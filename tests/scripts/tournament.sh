#!/usr/bin/env bash
# Plays a tournament in the client, headless, against a test hall of its own with short times:
# the demo account is registered at the hall's start, gets the invitation on the home screen,
# plays its first-round table, is taken to the tournament screen, looks at the grid, plays its
# quarter-final and looks at the bracket. The snapshots go to the folder named first (default
# build/release/snapshots/tournament); the status is the script driver's. With DISPLAY set it plays
# in the client's window there instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${TABLORA_BUILD:-build/release}
out=$(realpath -m "${1:-$build/snapshots/tournament}")
mkdir -p "$out"
work=$(mktemp -d)
hall_pid=""
trap '[ -z "$hall_pid" ] || kill "$hall_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
key="$work/signing.key"
(umask 077 && od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$key")
coproc HALL { exec "$build/tools/testserver/tablora-testserver" --port 0 --data "$work/hall" \
  --signing-key-file "$key" --demo-password-file "$work/demo.password" --log "$work/hall.log" \
  --tournament-player demo_player --tournament-start-seconds 20 --tournament-accept-seconds 30 \
  --tournament-pause-seconds 20 --bot-think-ms 250 --turn-seconds 4 --seed 7; }
hall_pid=$HALL_PID
read -r -t 30 line <&"${HALL[0]}"
port=$(sed -nE 's/^tablora-testserver listening on 127\.0\.0\.1 lobby port ([0-9]+) .*/\1/p' <<<"$line")
[ -n "$port" ] || { echo "tournament.sh: the hall did not start: $line" >&2; exit 1; }
sed -e "s|@PASSWORD_FILE@|$work/demo.password|g" -e "s|@OUT@|$out|g" tests/scripts/tournament.script \
  >"$work/tournament.script"
status=0
window=--headless
[ -z "${DISPLAY:-}" ] || window=""
XDG_DATA_HOME="$work/client" XDG_CONFIG_HOME="$work/client" "$build/app/tablora" $window \
  --host 127.0.0.1 --port "$port" --signing-key-file "$key" --script "$work/tournament.script" || status=$?
[ "$status" -eq 0 ] || tail -n 40 "$work/hall.log" >&2
exit "$status"
