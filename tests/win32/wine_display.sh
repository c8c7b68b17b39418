# Sourced by the tests that drive Velumar.exe's window under wine: the pass and fail lines, a
# private Xvfb display, a fresh wine prefix, and starting and closing the program. The caller
# sets velumar and wintest (the programs' paths) and work (an emptied folder, by its real path)
# before it starts the display. At the end the prefix is deleted with its wineserver and Xvfb is
# ended by its process id.

failures=0
pass() { printf 'ok   - %s\n' "$1"; }
fail() { printf 'FAIL - %s\n' "$1"; failures=$((failures + 1)); }
die() { printf 'FAIL - %s\n' "$1"; exit 1; }

xvfb_pid=""
app_pid=""
prefix=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null; fi
  if [ -n "$prefix" ]; then
    # The server writes the registry back as it ends; remove the prefix only after that.
    WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1
    WINEPREFIX="$prefix" timeout 30 wineserver -w >/dev/null 2>&1
    rm -rf "$prefix"
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_display() {
  # Xvfb writes the number of the display it chose to the pipe once it accepts connections.
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1100x24 -nolisten tcp 2>"$work/xvfb.log" & echo "pid $!"; wait)
  read -r -t 10 _ xvfb_pid <&3 || die "Xvfb did not start"
  read -r -t 20 display_number <&3 || die "Xvfb gave no display (see $work/xvfb.log)"
  export DISPLAY=":$display_number"
}

make_prefix() {
  prefix="$(mktemp -d)"
  # Wine links the prefix's Documents to the home folder: a home of its own keeps the captures
  # in the work folder.
  mkdir -p "$work/home"
  export HOME="$work/home"
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" LC_ALL=C.UTF-8
  timeout 180 wineboot -i >"$work/wineboot.log" 2>&1
  [ -d "$prefix/drive_c/windows/system32" ] || die "wine could not create its prefix (see $work/wineboot.log)"
  # Without a window manager, an unmanaged window closes at once instead of waiting 2 s for X.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
    die "wine reg did not run"
}

winpath() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }
# in_wine PROGRAM [ARGUMENT...]: what it prints, without carriage returns; its errors go to a log.
in_wine() { timeout 60 wine "$@" 2>>"$work/helpers.log" | tr -d '\r'; }
helper() { in_wine "$wintest" "$@"; }
value() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }

start_velumar() {  # start_velumar [ARGUMENT...]
  wine "$velumar" "$@" >>"$work/velumar.log" 2>&1 &
  app_pid=$!
  [ "$(value found "$(helper wait-window 60)")" = 1 ] || die "the window \"Velumar\" did not appear"
}

# ended_in_time NAME: waits up to 20 s for Velumar.exe to end after the close request; one still
# running then fails NAME, is killed, and makes it false.
ended_in_time() {
  for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null || return 0
  fail "$1: still running 20 s after the close request"
  kill "$app_pid" 2>/dev/null
  return 1
}
