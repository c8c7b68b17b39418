#!/usr/bin/env bash
# `velumar-cli ports` under wine against serial ports written into the registry as Windows
# keeps them: the ports in HARDWARE\DEVICEMAP\SERIALCOMM, and the devices under
# SYSTEM\CurrentControlSet\Enum that claim them (a running one and an unplugged one for the
# same port, a USB device with a serial number and one without, a board's UART, a port no
# device claims). With --probe, one port is a pseudo-terminal, mapped to its COM name in the
# prefix's dosdevices, where socat runs a stand-in that answers *IDN?.
#
#   ports.sh VELUMAR_CLI_EXE WORK_DIR
#
# The wine prefix is a fresh temporary folder of its own, so the listing holds only these
# ports; it is deleted at the end with its wineserver. socat is ended by its process id.
set -uo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 VELUMAR_CLI_EXE WORK_DIR" >&2
  exit 2
fi
program="$(realpath "$1")"
work="$2"

failures=0
fail() { printf 'FAIL - %s\n' "$1"; failures=$((failures + 1)); }
die() { printf 'FAIL - %s\n' "$1"; exit 1; }
check() {  # check NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then printf 'ok   - %s\n' "$1"; else fail "$1: got
$2
want
$3"; fi
}

for tool in wine wineboot wineserver socat realpath timeout; do
  command -v "$tool" >/dev/null 2>&1 || die "the tool '$tool' is missing"
done
rm -rf "$work" && mkdir -p "$work" || die "cannot make $work"
work="$(realpath "$work")"

prefix=""
fake_pid=""
cleanup() {
  if [ -n "$fake_pid" ]; then kill "$fake_pid" 2>/dev/null; fi
  if [ -n "$prefix" ]; then
    # The server writes the registry back as it ends; remove the prefix only after that.
    WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1
    WINEPREFIX="$prefix" timeout 30 wineserver -w >/dev/null 2>&1
    rm -rf "$prefix"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

prefix="$(mktemp -d)"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY
timeout 180 wineboot -i >"$work/wineboot.log" 2>&1
[ -d "$prefix/drive_c/windows/system32" ] || die "wine could not create a prefix (see $work/wineboot.log)"

serialcomm='HKLM\HARDWARE\DEVICEMAP\SERIALCOMM'
devices='HKLM\SYSTEM\CurrentControlSet\Enum'
reg() { timeout 60 wine reg "$@" >>"$work/reg.log" 2>&1 || die "wine reg $* failed (see $work/reg.log)"; }
# Wine's own port for the machine's first UART goes: the listing is only the ports below.
reg delete "$serialcomm" /va /f
port() {  # port DEVICE_OBJECT COM
  reg add "$serialcomm" /v "$1" /t REG_SZ /d "$2" /f
}
device() {  # device INSTANCE_PATH COM FRIENDLY_NAME RUNNING
  reg add "$devices\\$1\\Device Parameters" /v PortName /t REG_SZ /d "$2" /f
  if [ -n "$3" ]; then reg add "$devices\\$1" /v FriendlyName /t REG_SZ /d "$3" /f; fi
  if [ "$4" = running ]; then reg add "$devices\\$1\\Control" /f; fi
}
port '\Device\VCP0' COM23
port '\Device\Serial1' COM10
port '\Device\USBSER000' COM5
port '\Device\Serial2' COM4
# The unplugged adapter that had COM23 before comes first in the registry.
device 'FTDIBUS\VID_0403+PID_6001+OLD123A\0000' COM23 'Old USB Serial Port (COM23)' unplugged
device 'USB\VID_0403&PID_6001\A50285BI' COM23 'USB Serial Port (COM23)' running
device 'USB\VID_1A86&PID_7523\5&2F1B0C3&0&2' COM5 'USB-SERIAL CH340 (COM5)' running
device 'ACPI\PNP0501\1' COM10 'Communications Port (COM10)' running
# A parallel port names its port in the same way; it is no serial port.
device 'ACPI\PNP0400\1' LPT1 'Printer Port (LPT1)' running

run() { timeout 60 wine "$program" "$@" 2>"$work/errors" | tr -d '\r'; }

listed="$(run ports)"
check "ports lists the registry's ports with their devices, in number order" "$listed" \
"COM4
COM5  USB-SERIAL CH340 (1a86:7523)
COM10  Communications Port
COM23  USB Serial Port (0403:6001, serial A50285BI)"
check "ports writes nothing on standard error" "$(tr -d '\r' <"$work/errors")" ""

# COM23 is a pseudo-terminal with a stand-in instrument on the other end. It stays on the
# line after answering, as an instrument does.
cat >"$work/instrument.sh" <<'INSTRUMENT'
IFS= read -r -t 10 line
printf '%s\n' "$line" >"$1"
[ "$line" = '*IDN?' ] && printf 'HAMEG,HMO1024,012345678,04.530\n'
sleep 3
INSTRUMENT
socat "PTY,link=$work/ttyFake,raw,echo=0,wait-slave" \
  SYSTEM:"bash '$work/instrument.sh' '$work/received'" 2>"$work/socat.log" &
fake_pid=$!
for _ in $(seq 1 50); do [ -e "$work/ttyFake" ] && break; sleep 0.1; done
[ -e "$work/ttyFake" ] || die "socat made no pseudo-terminal (see $work/socat.log)"
ln -sfn "$(readlink -f "$work/ttyFake")" "$prefix/dosdevices/com23"

probed="$(run ports --probe --timeout 5s)"
check "ports --probe marks the instrument and tells why the other ports are none" "$probed" \
"COM4  no instrument: cannot open the port: there is no COM4 (is the instrument connected by USB and switched on? Device Manager lists its port under Ports)
COM5  USB-SERIAL CH340 (1a86:7523)  no instrument: cannot open the port: there is no COM5 (is the instrument connected by USB and switched on? Device Manager lists its port under Ports)
COM10  Communications Port  no instrument: cannot open the port: there is no COM10 (is the instrument connected by USB and switched on? Device Manager lists its port under Ports)
COM23  USB Serial Port (0403:6001, serial A50285BI)  instrument: HAMEG HMO1024, serial number 012345678, firmware 04.530"
check "the instrument was asked *IDN?" "$(tr -d '\r' <"$work/received" 2>/dev/null)" "*IDN?"

# No port at all is a plain line and success.
reg delete "$serialcomm" /va /f
empty="$(run ports)"
status=$?
check "ports without ports says so" "$empty" \
  "no serial ports found; is the instrument connected by USB and switched on?"
check "ports without ports exits 0" "$status" 0

[ "$failures" -eq 0 ] || exit 1
