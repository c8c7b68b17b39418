#!/bin/sh
# Velumar.exe is one file: it imports only DLLs that every Windows has, and it carries its icon
# and a manifest asking for common controls 6 and per-monitor DPI awareness.
#
#   check_executable.sh EXE OBJDUMP WINDRES
set -u
[ "$#" -eq 3 ] || { echo "usage: $0 EXE OBJDUMP WINDRES" >&2; exit 2; }
exe=$1 objdump=$2 windres=$3
failures=0
pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

[ -f "$exe" ] || { echo "FAIL - no executable at $exe"; exit 1; }

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no import table read from $exe"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | ole32.dll | shell32.dll | comctl32.dll | msvcrt.dll | \
      advapi32.dll | comdlg32.dll | ws2_32.dll | mswsock.dll)
      pass "imports $dll" ;;
    *) fail "imports $dll, which is no system DLL" ;;
  esac
done

resources=$("$windres" -i "$exe" -O rc 2>&1)
echo "$resources" | grep -q 'RT_GROUP_ICON' && pass "embeds the icon" || fail "no icon resource"
echo "$resources" | grep -q '^1 24 ' && pass "embeds the manifest" || fail "no manifest resource (type 24, id 1)"
for want in 'Microsoft.Windows.Common-Controls' '6.0.0.0' 'true/pm' 'PerMonitorV2'; do
  echo "$resources" | grep -q -- "$want" && pass "manifest names $want" || fail "manifest lacks $want"
done

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
