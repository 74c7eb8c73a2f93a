#!/usr/bin/env bash
# Builds the desktop client and the test game hall, starts the hall on 127.0.0.1 with this
# user's signing key, then the client against it; the hall stops when the client exits.
# Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target tablora tablora-testserver

# The user's data folder, as both programs find it (XDG_DATA_HOME counts only when absolute).
case "${XDG_DATA_HOME:-}" in
  /*) data="$XDG_DATA_HOME/tablora" ;;
  *) data="$HOME/.local/share/tablora" ;;
esac
mkdir -p -m 0700 "$data"
# The signing key that the client and the hall share (32 lower-case hex digits): made once,
# readable by this user alone.
key="$data/signing.key"
if [ ! -s "$key" ]; then
  (umask 077 && od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$key.new" && echo >>"$key.new" && mv "$key.new" "$key")
fi
chmod 600 "$key"

# The hall takes a free port and names it on its first line; its log goes to a file, and the
# demo account's password, shown on the first start only, to this terminal.
coproc HALL { exec build/release/tools/testserver/tablora-testserver --port 0 --signing-key-file "$key" \
  --log "$data/testserver.log"; }
hall_pid=$HALL_PID
trap 'kill "$hall_pid" 2>/dev/null || true; wait "$hall_pid" 2>/dev/null || true' EXIT
if ! read -r -t 30 line <&"${HALL[0]}"; then
  echo "run.sh: the test game hall did not start" >&2
  exit 1
fi
port=$(sed -nE 's/^tablora-testserver listening on 127\.0\.0\.1 lobby port ([0-9]+) game port [0-9]+$/\1/p' <<<"$line")
# The port must be a number from 1 to 65535 before it goes to the client.
if [[ ! "$port" =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "run.sh: the test game hall did not name a port; its first line was: $line" >&2
  exit 1
fi
echo "run.sh: the test game hall listens on 127.0.0.1 port $port (log: $data/testserver.log)"

TABLORA_HOST=127.0.0.1 TABLORA_PORT="$port" TABLORA_SIGNING_KEY_FILE="$key" build/release/app/tablora "$@"
