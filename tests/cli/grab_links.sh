#!/usr/bin/env bash
# Grabs over both links from a fake instrument that socat runs outside the program: over TCP
# on loopback, and over a serial port that is a pseudo-terminal (under wine mapped to a COM
# port in the prefix's dosdevices). The saved answer file must be the sample byte for byte and
# its picture the one `render` makes of the sample.
#
#   grab_links.sh SAMPLE WORK_DIR PORT_NAME PROGRAM [RUNNER...]
#
# PORT_NAME is how the program names the serial port: "-" for the pseudo-terminal's own path
# (Linux), or a COM port such as COM7 (Windows, which needs WINEPREFIX).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
sample="$(absolute "$1")" work="$(absolute "$2")" port_name="$3" program="$(absolute "$4")"
shift 4
runner=("$@")

command -v socat >/dev/null || { echo "grab_links: socat is missing (tools/install-deps)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The instrument sends the block, CR LF, the catalog, CR LF: the answer file without its lead.
tail -c +3 "$sample" >wire
"${runner[@]}" "$program" render --no-metadata "$sample" -o expected.png

fakes=()
cleanup() {
  for pid in "${fakes[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${WINEPREFIX:-}" ] && [ "$port_name" != "-" ]; then
    rm -f "$WINEPREFIX/dosdevices/${port_name,,}"
  fi
}
trap cleanup EXIT
status=0

check_grab() {  # LINK NAME ADDRESS
  local link="$1" name="$2" address="$3" out
  if ! out="$("${runner[@]}" "$program" grab "$address" -o "$name.dump" --timeout 10s --no-metadata)"; then
    echo "grab_links: the grab over $link failed" >&2
    status=1
    return
  fi
  [ "$(cat received-$link)" = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?" ] ||
    { echo "grab_links: over $link the instrument got '$(cat received-$link)'" >&2; status=1; }
  cmp -s "$name.dump" "$sample" ||
    { echo "grab_links: over $link the saved answer file differs from the sample" >&2; status=1; }
  cmp -s "$name.png" expected.png ||
    { echo "grab_links: over $link the picture differs from render's" >&2; status=1; }
  [ "$(printf '%s\n' "$out" | tr -d '\r')" = "$(printf '%s\n%s' "$name.dump" "$name.png")" ] ||
    { echo "grab_links: over $link grab printed '$out'" >&2; status=1; }
}

# TCP: a free port is found by trying. socat forks a fake for each connection, so the probe
# that sees it listen (and sends no command) costs nothing.
port=""
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 30000))
  socat "TCP-LISTEN:$candidate,bind=127.0.0.1,reuseaddr,fork" \
    SYSTEM:"bash '$here/fake_instrument.sh' '$work/wire' '$work/received-tcp'" 2>>socat-tcp.log &
  fakes+=($!)
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port="$candidate"; break 2; fi
    kill -0 "${fakes[-1]}" 2>/dev/null || break
    sleep 0.1
  done
done
[ -n "$port" ] || { echo "grab_links: socat could not listen on loopback" >&2; exit 1; }
check_grab tcp over-tcp "127.0.0.1:$port"

# Serial: socat holds the pseudo-terminal's master end and waits for the program to open the
# other end before it starts the fake.
socat "PTY,link=$work/ttyFake,raw,echo=0,wait-slave" \
  SYSTEM:"bash '$here/fake_instrument.sh' '$work/wire' '$work/received-serial'" 2>socat-serial.log &
fakes+=($!)
for _ in $(seq 1 50); do [ -e "$work/ttyFake" ] && break; sleep 0.1; done
address="$work/ttyFake"
if [ "$port_name" != "-" ]; then
  ln -sfn "$(readlink -f "$work/ttyFake")" "$WINEPREFIX/dosdevices/${port_name,,}"
  address="$port_name"
fi
check_grab serial over-serial "$address"
exit "$status"
