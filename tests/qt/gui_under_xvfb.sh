#!/usr/bin/env bash
# velumar-gui as a user meets it, on a private X server without a window manager: the window's
# place and size, the command text on the X clipboard read by another program, a real drag and
# drop of an answer file (and a refused drag of text), the context menu picking a size, the save
# dialog taking a typed name, and the close request ending the process with exit code 0; what
# the title says after a drop, a failed drop and Ctrl+C; a right double click; a file named on
# the command line; no display. Beside the image, the clipboard's SVG document after a drop and
# after Ctrl+C, rasterised by rsvg-convert, shows the same picture.
#   gui_under_xvfb.sh VELUMAR-GUI DRAG-SOURCE WM-CLOSE WRITE-ANSWER RASTER-MATCH SAMPLES-DIR
set -euo pipefail

gui="$1" drag_source="$2" wm_close="$3" write_answer="$4" raster_match="$5" samples="$6"
here="$(cd "$(dirname "$0")" && pwd)"
# Only read by a sanitizer build.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
command_text=':SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?'

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"
  exit 77
fi
for tool in xdotool xwininfo xclip import convert compare identify rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$work/gui.log" ] && sed 's/^/  gui: /' "$work/gui.log"; exit 1; }
pass() { echo "ok: $*"; }

# poll TRIES COMMAND...: runs COMMAND every tenth of a second until it succeeds, TRIES times at most.
poll() {
  local tries="$1"; shift
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# --- a private X server; -displayfd hands back the number of a free display. -noreset: by
# default the server resets when its last client leaves, and a program that connects during the
# reset (after the short-lived --help and xdotool clients) is refused.
Xvfb -displayfd 5 -screen 0 1280x1100x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
poll 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# Qt's file dialog keeps its history in the user's configuration: this run keeps its own.
export XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# --- without a display, or with one that cannot be reached, the program says so and exits 1
rc=0
env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY timeout 20 "$gui" >"$work/nodisplay.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "without a display the exit code is $rc"
grep -q '^velumar-gui: no display could be reached' "$work/nodisplay.log" ||
  fail "without a display it printed: $(cat "$work/nodisplay.log")"
pass "no display: exit code 1 and why"
rc=0
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9999 timeout 20 "$gui" >"$work/baddisplay.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "with a display that cannot be reached the exit code is $rc"
grep -q '^velumar-gui: no display could be reached at DISPLAY=:9999$' "$work/baddisplay.log" ||
  fail "with a display that cannot be reached it printed: $(cat "$work/baddisplay.log")"
pass "display that cannot be reached: exit code 1 and why"

# --- --help and --version print and open no window
for option in --help --version; do
  rc=0
  timeout 20 "$gui" "$option" >"$work/option.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$option: exit code $rc"
  [ -s "$work/option.log" ] || fail "$option printed nothing"
  ! xdotool search --name '^Velumar' >/dev/null 2>&1 || fail "$option opened a window"
done
grep -q '^velumar-gui 0\.' "$work/option.log" || fail "--version printed: $(cat "$work/option.log")"
pass "--help and --version print and open no window"

# --- start
"$gui" >"$work/gui.log" 2>&1 &
gui_pid=$!
pids+=("$gui_pid")
find_window() { window="$(xdotool search --name '^Velumar( –|$)' 2>/dev/null | head -n1)"; [ -n "$window" ]; }
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
poll 100 find_window || fail "no window named Velumar"

geometry_is() {  # X Y WIDTH HEIGHT
  local info; info="$(xwininfo -id "$window" 2>/dev/null)" || return 1
  grep -q "Absolute upper-left X: *$1\$" <<<"$info" && grep -q "Absolute upper-left Y: *$2\$" <<<"$info" &&
    grep -q "Width: *$3\$" <<<"$info" && grep -q "Height: *$4\$" <<<"$info"
}
poll 50 geometry_is 5 5 1024 1024 || fail "window geometry: $(xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | tr -s ' ' | tr '\n' ' ')"
pass "window at 5,5 with an inner area of 1024 x 1024"

clipboard_holds_command() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$command_text" ]; }
poll 50 clipboard_holds_command || fail "clipboard holds '$(xclip -selection clipboard -o 2>&1)'"
pass "the X clipboard holds exactly the command text"

# pixel IMAGE X Y: the pixel as #RRGGBB
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1; }
shoot() { import -window root -crop "$2x$2+5+5" +repage "$1" 2>/dev/null; }
start_screen_drawn() { shoot "$work/start.png" 1024 && [ "$(pixel "$work/start.png" 11 11)" = "#808080" ]; }
poll 50 start_screen_drawn || fail "no grey graticule on the start screen"
pass "start screen: grey graticule"

# --- a real drag and drop from another program
"$write_answer" "$work/scope.dump"

# drag MODE VALUE: drags from the helper's window onto the picture; leaves its output in drag.out
drag() {
  : >"$work/drag.out"
  "$drag_source" 1100 100 "$1" "$2" >"$work/drag.out" 2>"$work/drag.log" &
  drag_pid=$!
  pids+=("$drag_pid")
  find_source() { xdotool search --name '^velumar-drag-source$' >/dev/null 2>&1; }
  poll 100 find_source || fail "the drag source did not appear"
  xdotool mousemove --sync 1175 175 mousedown 1
  # Several motions over the target: XDND settles on a drop target only after a few.
  for x in 1100 1000 800 600 400 300 302 300 302 300; do xdotool mousemove --sync "$x" 300; done
  # A file is let go only once the window has said it takes it: released before its answer
  # came, the drop would be refused whatever the window does (seen on a loaded machine).
  offered_copy() { grep -q '^offered 1$' "$work/drag.log" || { xdotool mousemove --sync 302 300 mousemove --sync 300 300; false; }; }
  if [ "$1" = --file ]; then poll 100 offered_copy || fail "the window never offered to take the file"; fi
  xdotool mouseup 1
  drag_done() { grep -q '^action ' "$work/drag.out"; }
  poll 100 drag_done || fail "the drag did not end: $(cat "$work/drag.log")"
}

drag --file "$work/scope.dump"
[ "$(cat "$work/drag.out")" = "action 1" ] || fail "the drop gave '$(cat "$work/drag.out")', not the copy action"
clipboard_has_image() { xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q '^image/png$'; }
poll 100 clipboard_has_image || fail "no picture on the clipboard after the drop"
kill "$drag_pid" 2>/dev/null || true
pass "file drop accepted with the copy action"

xclip -selection clipboard -o -t image/png >"$work/clip.png"
[ "$(identify -format '%wx%h' "$work/clip.png")" = "1024x1024" ] || fail "clipboard picture is $(identify -format '%wx%h' "$work/clip.png")"
picture_shown() {
  shoot "$work/picture.png" 1024 &&
    [ "$(compare -metric AE "$work/clip.png" "$work/picture.png" null: 2>&1 || true)" = "0" ]
}
poll 50 picture_shown || fail "window and clipboard differ in $(compare -metric AE "$work/clip.png" "$work/picture.png" null: 2>&1) pixels"
changed="$(compare -metric AE "$work/start.png" "$work/picture.png" null: 2>&1 || true)"
[ "$changed" != "0" ] || fail "the picture shown is still the start screen"
pass "the window shows the picture the clipboard holds, 1024 x 1024"

# svg_matches NAME PICTURE.png: the clipboard's image/svg+xml, rasterised at the native size,
# shows the picture, as the SVG file's test judges it.
svg_matches() {
  xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q '^image/svg+xml$' ||
    fail "$1: no image/svg+xml on the clipboard beside the image"
  xclip -selection clipboard -o -t image/svg+xml >"$work/$1.svg"
  grep -q '</svg>' "$work/$1.svg" ||
    fail "$1: the clipboard's image/svg+xml is no SVG document: $(head -c 16 "$work/$1.svg" | od -c | head -n 1)"
  rsvg-convert -f png -o "$work/$1-svg.png" "$work/$1.svg" || fail "$1: rsvg-convert could not draw it"
  local match rc=0
  match="$("$raster_match" "$2" "$work/$1-svg.png" black)" || rc=$?
  [ "$rc" -eq 0 ] || fail "$1: the clipboard's SVG does not show the picture: $match"
  pass "$1: the clipboard's SVG shows the picture ($match)"
}
svg_matches "after the drop" "$work/clip.png"

drag --text "$work/scope.dump"
[ "$(cat "$work/drag.out")" = "action 0" ] || fail "a text drag gave '$(cat "$work/drag.out")', not a refusal"
kill "$drag_pid" 2>/dev/null || true
shoot "$work/after-text.png" 1024
[ "$(compare -metric AE "$work/picture.png" "$work/after-text.png" null: 2>&1 || true)" = "0" ] ||
  fail "a refused text drag changed the picture"
pass "text drag refused; picture unchanged"

poll 50 title_is "Velumar – scope.dump" || fail "title after the drop: '$(xdotool getwindowname "$window")'"
pass "the title names the file shown"

# --- a drop that gives no picture says why in the title and keeps the picture
: >"$work/leer.dump"
drag --file "$work/leer.dump"
[ "$(cat "$work/drag.out")" = "action 1" ] || fail "the empty file's drop gave '$(cat "$work/drag.out")'"
poll 50 title_is "Velumar – scope.dump – leer.dump: leere Datei" ||
  fail "title after an empty file's drop: '$(xdotool getwindowname "$window")'"
kill "$drag_pid" 2>/dev/null || true
shoot "$work/after-empty.png" 1024
[ "$(compare -metric AE "$work/picture.png" "$work/after-empty.png" null: 2>&1 || true)" = "0" ] ||
  fail "an empty file's drop changed the picture"
pass "empty file dropped: the title says why, the picture stays"

# --- Ctrl+C copies the picture shown, whatever the clipboard holds meanwhile
printf 'another program' | xclip -selection clipboard -i
clipboard_is_other() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "another program" ]; }
poll 50 clipboard_is_other || fail "xclip did not take the clipboard"
xdotool windowfocus --sync "$window" key --window "$window" ctrl+c
poll 100 clipboard_has_image || fail "Ctrl+C put no picture on the clipboard"
xclip -selection clipboard -o -t image/png >"$work/copied.png"
[ "$(compare -metric AE "$work/clip.png" "$work/copied.png" null: 2>&1 || true)" = "0" ] ||
  fail "Ctrl+C copied another picture"
poll 50 title_is "Velumar – scope.dump – Bild kopiert" || fail "title after Ctrl+C: '$(xdotool getwindowname "$window")'"
pass "Ctrl+C copies the picture shown"
svg_matches "after Ctrl+C" "$work/copied.png"

# --- a right double click leaves the menu open and picks no item
xdotool mousemove --sync 205 205 click --repeat 2 --delay 80 3
menu_open_at() { xwininfo -root -children 2>/dev/null | grep -q "+$1+$1 *\$"; }
poll 50 menu_open_at 204 || fail "no menu after a right double click"
xdotool key Escape
menu_closed() { ! menu_open_at 204; }
poll 50 menu_closed || fail "the menu stayed open after Escape"
shoot "$work/after-double.png" 1024
[ "$(compare -metric AE "$work/picture.png" "$work/after-double.png" null: 2>&1 || true)" = "0" ] ||
  fail "a right double click changed the picture"
geometry_is 5 5 1024 1024 || fail "a right double click changed the window"
pass "right double click: no item picked"

# --- the context menu: it opens one pixel up and left of the pointer; three steps down is 512
xdotool mousemove --sync 105 105 click 3
poll 50 menu_open_at 104 || fail "no menu at 104,104: $(xwininfo -root -children | grep -v 'has no name' | tail -n 5)"
pass "menu opened at the pointer less one pixel"
xdotool key Down Down Down Return
poll 50 geometry_is 5 5 512 512 || fail "window after choosing 512: $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
small_graticule() { shoot "$work/small.png" 512 && [ "$(pixel "$work/small.png" 5 5)" = "#808080" ] &&
  [ "$(pixel "$work/small.png" 6 6)" = "#000000" ]; }
poll 50 small_graticule || fail "no empty Small graticule after the size change"
pass "512 x 512 chosen: window resized, empty graticule shown"

# --- the close request ends the process with 0
"$wm_close" "$window"
gui_ended() { ! kill -0 "$gui_pid" 2>/dev/null; }
poll 100 gui_ended || fail "the program did not end after the close request"
rc=0
wait "$gui_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after the close request"
pass "close request: exit code 0"

# --- a file named on the command line shows at start, as if dropped ("Open with")
"$gui" "$work/scope.dump" >"$work/gui.log" 2>&1 &
gui_pid=$!
pids+=("$gui_pid")
poll 100 find_window || fail "no window with a file argument"
poll 50 title_is "Velumar – scope.dump" || fail "title with a file argument: '$(xdotool getwindowname "$window")'"
poll 50 picture_shown || fail "with a file argument the window differs from the dropped picture"
pass "a file argument shows its picture at start"

# --- Ctrl+S saves the picture shown, as PNG unless another type is chosen
xdotool windowfocus --sync "$window" key --window "$window" ctrl+s
# Only a dialog on screen: a closed one's window may outlive it for a while, unmapped, and keys
# typed into it go nowhere.
find_dialog() {
  dialog="$(xdotool search --onlyvisible --name '^Bild speichern unter$' 2>/dev/null | head -n1)"
  [ -n "$dialog" ]
}
poll 100 find_dialog || fail "Ctrl+S opened no save dialog"
# Return closes the dialog at its press, so a release sent to it may meet a window already gone
# (BadWindow), and the server would hold the key down into the next dialog: the release goes to
# the server alone. The file written is what tells.
press_return() { xdotool keydown --window "$1" Return 2>/dev/null || true; xdotool keyup Return; }
# save_as NAME WRITTEN: types NAME into the dialog on screen and presses Return. On a loaded
# machine a dialog may be on screen before its name field takes the keys; then the dialog is
# still there, nothing is written, and the name is typed again.
save_as() {
  local attempt
  for attempt in 1 2 3; do
    find_dialog || return 1
    # Through the server (XTEST) to the focused field, slowly, and without the folder (the
    # dialog opens in the shown file's folder): on a loaded machine the dialog lost keys typed
    # fast, "messung" came out "mesung". The name typed with another type's extension is
    # tested offscreen, where no key is lost (tests/qt/qt_platform_test.cpp).
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --clearmodifiers --delay 120 "$1"
    press_return "$dialog"
    poll 50 test -s "$2" && return 0
    # The dialog gone: it took the name, and the file is still on its way.
    find_dialog || { poll 100 test -s "$2"; return; }
  done
  return 1
}
save_as gespeichert "$work/gespeichert.png" || fail "no PNG file after the save dialog"
[ "$(compare -metric AE "$work/clip.png" "$work/gespeichert.png" null: 2>&1 || true)" = "0" ] ||
  fail "the saved PNG differs from the picture shown"
poll 50 title_is "Velumar – scope.dump – gespeichert als gespeichert.png" ||
  fail "title after saving: '$(xdotool getwindowname "$window")'"
pass "Ctrl+S saves the picture shown as PNG"


# --- the busiest sample dropped: its SVG on the clipboard shows its picture
drag --file "$samples/busy_screen.dump"
[ "$(cat "$work/drag.out")" = "action 1" ] || fail "the busiest sample's drop gave '$(cat "$work/drag.out")'"
kill "$drag_pid" 2>/dev/null || true
busy_copied() {
  xclip -selection clipboard -o -t image/png >"$work/busy.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/busy.png" 2>/dev/null)" = "1024x1024" ] &&
    [ "$(compare -metric AE "$work/clip.png" "$work/busy.png" null: 2>&1 || true)" != "0" ]
}
poll 100 busy_copied || fail "the busiest sample's picture did not reach the clipboard"
svg_matches "the busiest sample" "$work/busy.png"

"$wm_close" "$window"
poll 100 gui_ended || fail "the second program did not end after the close request"
rc=0
wait "$gui_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after the close request"
pass "close request: exit code 0"

# --- F5: a capture from a stand-in instrument on loopback, named by --instrument
if command -v socat >/dev/null; then
  tail -c +3 "$work/scope.dump" >"$work/wire"
  fake_port=""
  for _ in $(seq 1 20); do
    candidate=$((20000 + RANDOM % 30000))
    socat "TCP-LISTEN:$candidate,bind=127.0.0.1,reuseaddr,fork" \
      SYSTEM:"bash '$here/../cli/fake_instrument.sh' '$work/wire' '$work/received'" 2>>"$work/socat.log" &
    pids+=($!)
    for _ in $(seq 1 50); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then fake_port="$candidate"; break 2; fi
      kill -0 "${pids[-1]}" 2>/dev/null || break
      sleep 0.1
    done
  done
  [ -n "$fake_port" ] || fail "socat could not listen on loopback"
  mkdir -p "$work/home"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$gui" --instrument "127.0.0.1:$fake_port" >"$work/gui.log" 2>&1 &
  gui_pid=$!
  pids+=("$gui_pid")
  poll 100 find_window || fail "no window with --instrument"
  xdotool windowfocus --sync "$window" key --window "$window" F5
  captured() { case "$(xdotool getwindowname "$window" 2>/dev/null)" in "Velumar – velumar-"*.dump) return 0 ;; esac; return 1; }
  poll 200 captured || fail "title after F5: '$(xdotool getwindowname "$window")'"
  [ "$(cat "$work/received")" = "$command_text" ] || fail "the instrument got '$(cat "$work/received")'"
  kept=$(ls "$work/home/Documents/Velumar/"velumar-*.dump 2>/dev/null | head -n 1)
  [ -n "$kept" ] && cmp -s "$kept" "$work/scope.dump" || fail "no answer file like the instrument's kept: '$kept'"
  poll 50 picture_shown || fail "after F5 the window differs from the picture of the same answer"
  poll 100 clipboard_has_image || fail "no picture on the clipboard after F5"
  xclip -selection clipboard -o -t image/png >"$work/captured.png"
  [ "$(compare -metric AE "$work/clip.png" "$work/captured.png" null: 2>&1 || true)" = "0" ] ||
    fail "F5 put another picture on the clipboard"
  pass "F5 shows the capture, copies it and keeps the answer file in Documents/Velumar"

  # F6: Live captures every 2 s until F6 again.
  kept_count() { ls "$work/home/Documents/Velumar/"velumar-*.dump 2>/dev/null | wc -l; }
  before=$(kept_count)
  xdotool key --window "$window" F6
  live_frame() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Velumar – Aufnahme" ]; }
  poll 150 live_frame || fail "no Live frame shown: '$(xdotool getwindowname "$window")'"
  [ "$(kept_count)" = "$before" ] || fail "Live kept a file for a frame"
  xdotool key --window "$window" F6
  live_off() { case "$(xdotool getwindowname "$window" 2>/dev/null)" in *" – Live aus") return 0 ;; esac; return 1; }
  poll 100 live_off || fail "title after F6 again: '$(xdotool getwindowname "$window")'"
  after=$(kept_count)
  [ "$after" = $((before + 1)) ] || fail "Live stopped kept $((after - before)) answer files, not the frame shown"
  sleep 3
  [ "$(kept_count)" = "$after" ] || fail "Live went on after F6 again"
  pass "F6 captures until F6 again and keeps the frame shown"
  "$wm_close" "$window"
  poll 100 gui_ended || fail "the third program did not end after the close request"
  rc=0
  wait "$gui_pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after the close request"
fi
