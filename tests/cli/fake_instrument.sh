#!/usr/bin/env bash
# The instrument's side of one exchange, run by socat on each connection: takes the command
# line (after *IDN?, when that comes first), notes it in RECEIVED, and answers with the bytes
# of WIRE when the command is exact.
#
#   fake_instrument.sh WIRE RECEIVED
set -u
IFS= read -r -t 10 line || exit 1
# Asked what it is first, it says so, as the instrument does.
if [ "$line" = "*IDN?" ]; then
  printf 'HAMEG,HMO1024,012345678,04.530\n'
  IFS= read -r -t 10 line || exit 1
fi
printf '%s\n' "$line" >"$2"
[ "$line" = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?" ] || exit 1
cat "$1"
# An instrument stays on the line after answering; the client hangs up first.
sleep 3
