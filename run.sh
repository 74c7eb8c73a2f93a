#!/usr/bin/env bash
# Builds the desktop client and the test game hall, starts the hall on 127.0.0.1 with this
# user's signing key, then the client against it; the hall stops when the client exits.
# Arguments go to the client. With no display and no arguments the client runs the demo: the
# splash, the demo account's sign-in, the main screen's tree printed and a snapshot of it.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${TABLORA_JOBS:-$(nproc)}" --target tablora tablora-testserver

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
# The demo account's password: the hall makes this file (readable by this user alone) when it is
# not there and gives the account that password when it makes the account; the demo script
# types it from the file, so it is never shown.
password_file="$data/demo.password"
if { [ -e "$data/testserver/hall.db" ] || [ -e "$data/testserver/accounts.txt" ] ||
  [ -e "$data/testserver/accounts.txt.imported" ]; } && [ ! -e "$password_file" ]; then
  echo "run.sh: the demo account was made before its password was kept in $password_file;" \
    "remove $data/testserver to make the test hall's accounts afresh" >&2
fi

# The hall takes a free port and names it on its first line; its log goes to a file.
# TABLORA_HALL_ARGS adds options of the hall's own (words split at blanks), such as its short
# tournament times.
read -r -a hall_args <<<"${TABLORA_HALL_ARGS:-}"
coproc HALL { exec build/release/tools/testserver/tablora-testserver --port 0 --statement-port 0 --signing-key-file "$key" \
  --demo-password-file "$password_file" --log "$data/testserver.log" "${hall_args[@]}"; }
hall_pid=$HALL_PID
demo_home=""
trap 'kill "$hall_pid" 2>/dev/null || true; wait "$hall_pid" 2>/dev/null || true; [ -z "$demo_home" ] || rm -rf "$demo_home"' EXIT
if ! read -r -t 30 line <&"${HALL[0]}"; then
  echo "run.sh: the test game hall did not start" >&2
  exit 1
fi
ports='^tablora-testserver listening on 127\.0\.0\.1 lobby port ([0-9]+) game port [0-9]+ page port ([0-9]+) statement port ([0-9]+)$'
port=$(sed -nE "s/$ports/\\1/p" <<<"$line")
page_port=$(sed -nE "s/$ports/\\2/p" <<<"$line")
statement_port=$(sed -nE "s/$ports/\\3/p" <<<"$line")
# The ports must be numbers from 1 to 65535 before they go to the client.
for p in "$port" "$page_port" "$statement_port"; do
  if [[ ! "$p" =~ ^[0-9]{1,5}$ ]] || ((10#$p < 1 || 10#$p > 65535)); then
    echo "run.sh: the test game hall did not name its ports; its first line was: $line" >&2
    exit 1
  fi
done
echo "run.sh: the test game hall listens on 127.0.0.1 port $port, its pages on port $page_port" \
  "(log: $data/testserver.log)"

# The hall's own pages: each game's rules, the lottery's, the tournament rules and the notice.
pages="http://127.0.0.1:$page_port"
export TABLORA_HOST=127.0.0.1 TABLORA_PORT="$port" TABLORA_SIGNING_KEY_FILE="$key" \
  TABLORA_GAME_RULES_PAGE="$pages/rules/" TABLORA_LOTTERY_RULES_PAGE="$pages/rules/lottery" \
  TABLORA_TOURNAMENT_RULES_SITE="$pages/tournament" TABLORA_NOTIFICATION_PAGE="$pages/notice" \
  TABLORA_STATEMENT_PORT="$statement_port"
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  build/release/app/tablora "$@"
  exit
fi

# The demo. Its script names the password's file, never the password; the paths' backslashes
# and double quotes are escaped for the script's quotes.
quote() {
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}
snapshot="$data/demo-main-screen.png"
# The demo's client keeps its settings in a folder of its own, made afresh each time, so that it
# starts as on a first start (no remembered account) and leaves the player's own settings alone.
demo_home=$(mktemp -d)
script="$demo_home/demo.script"
cat >"$script" <<STEPS
# The start: the splash, the login screen, the demo account's sign-in and the main screen.
expect screen -1
wait until screen kSceneLogin 10
type text "User name" "demo_player"
type text "Password" file $(quote "$password_file")
tap key txt_login_login
wait until screen kSceneMain 20
STEPS
cat app/demo.script >>"$script"
cat >>"$script" <<STEPS
dump
snapshot $(quote "$snapshot")
STEPS
echo "run.sh: no display: the demo signs in as demo_player and prints the main screen's tree"
XDG_DATA_HOME="$demo_home" build/release/app/tablora --headless --script "$script"
echo "run.sh: the main screen's snapshot: $snapshot (open it with any picture viewer; run ./run.sh with a display to play in the window)"
