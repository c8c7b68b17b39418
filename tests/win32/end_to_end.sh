#!/usr/bin/env bash
# End-to-end run of Velumar.exe under wine on a private Xvfb display, driven from outside by
# wintest.exe (a second Win32 process in the same prefix) and xdotool:
#   window, inner area, image area and DPI; the command text on the clipboard; the start screen;
#   a real OLE drop of an answer file (copy effect, picture shown, CF_DIB equal to the core's
#   packed DIB); a drop with Shift held laid over the picture; a text drag refused; a right click and a menu pick; the close request with exit
#   code 0; the inner area again at 120, 144 and 192 logical DPI; the title after drops,
#   Ctrl+C, Ctrl+S and a right double click; a file argument; F5 and F6 against a stand-in
#   instrument on loopback; --version.
#
#   end_to_end.sh VELUMAR_EXE WINTEST_EXE WORK_DIR
#
# WORK_DIR is emptied first and keeps the screenshots afterwards. The wine prefix is a fresh
# temporary folder, deleted at the end with its wineserver; Xvfb is ended by its process id.
# Missing tools, or a wine or Xvfb that does not start, fail the run.
set -uo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: $0 VELUMAR_EXE WINTEST_EXE WORK_DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
velumar="$(realpath "$1")"
wintest="$(realpath "$2")"
work="$3"

source "$here/wine_display.sh"

check() {  # check NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1 ($2)"; else fail "$1: got '$2', want '$3'"; fi
}

for tool in wine wineboot wineserver Xvfb xdotool xclip import convert compare identify cmp realpath timeout socat; do
  command -v "$tool" >/dev/null 2>&1 || die "the tool '$tool' is missing"
done
[ -f "$velumar" ] || die "no program at $1"
[ -f "$wintest" ] || die "no test helper at $2"

rm -rf "$work" && mkdir -p "$work" || die "cannot make $work"
work="$(realpath "$work")"

started=$(date +%s.%N)

# --- X display and wine prefix --------------------------------------------------------------

start_display
make_prefix

# Waits up to 20 s for the program to end and checks its exit code.
stop_velumar() {
  local name="$1" reply code
  reply=$(helper close)
  check "$name: close request posted" "$(value posted "$reply")" 1
  if ended_in_time "$name"; then
    wait "$app_pid"
    code=$?
    check "$name: exit code" "$code" 0
  else
    wait "$app_pid" 2>/dev/null
  fi
  app_pid=""
}

screenshot() {  # screenshot FILE X Y W H
  import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"
}

# The window's title once the picture is drawn: a drop is drawn on a worker, which says so in the
# title meanwhile. Gives up after 5 s with the title as it is.
title_after_drawing() {
  local title
  for _ in $(seq 10); do
    title="$(value title "$(helper find)")"
    [[ "$title" == *zeichne* ]] || break
    sleep 0.5
  done
  printf '%s' "$title"
}

# The number of pixels of one colour (RRGGBB) in an image.
colour_count() {
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}

checked_items() {  # checked_items MENU_PNG: the menu rows whose check column is marked
  local h
  h=$(identify -format '%h' "$1")
  convert "$1" -crop "20x${h}+0+0" +repage -colorspace gray -threshold 50% -negate txt:- |
    awk -F'[,: ]+' -v h="$h" '
      NR > 1 && /#FFFFFF/ { dark[$2] = 1 }
      END {
        # Thirteen items of equal height (the six options and the seven actions), a separator
        # of 9 rows after the third and the sixth, a 3-row border.
        pitch = (h - 6 - 2 * 9) / 13
        out = ""
        for (y = 0; y < h; y++) {
          if (!(y in dark) || (y - 1) in dark) continue
          end = y; while ((end + 1) in dark) end++
          centre = (y + end) / 2 - 3
          if (centre > 3 * pitch) centre -= 9
          if (centre > 6 * pitch) centre -= 9
          item = int(centre / pitch)
          out = out (out == "" ? "" : ",") item
        }
        print out
      }'
}

# --- fixture and the expected picture -------------------------------------------------------

# A folder name with umlauts: the path must travel as UTF-16 from the drop to the file open.
mkdir -p "$work/Messung Ölstand"
fixture="$work/Messung Ölstand/Oszi-Bild.txt"
out=$(helper fixture "$(winpath "$fixture")")
[ "$(value written "$out")" = 1 ] || die "wintest could not write the answer file"
out=$(helper render "$(winpath "$fixture")" "$(winpath "$work/expected.dib")" "$(winpath "$work/expected.bmp")")
[ "$(value rendered "$out")" = 1 ] || die "the core gave no picture of the answer file"
dib_size=$(stat -c %s "$work/expected.dib")

# --- start-up at 96 DPI ---------------------------------------------------------------------

start_velumar
info=$(helper find)
printf '%s\n' "$info" >"$work/find-start.txt"
check "window position x" "$(value window_x "$info")" 5
check "window position y" "$(value window_y "$info")" 5
check "inner width" "$(value client_w "$info")" 1024
check "inner height" "$(value client_h "$info")" 1024
check "title bar" "$(value style_caption "$info")" 1
check "system menu" "$(value style_sysmenu "$info")" 1
check "no sizing border" "$(value style_sizing "$info")" 0
check "no minimize box" "$(value style_minimize "$info")" 0
check "no maximize box" "$(value style_maximize "$info")" 0
check "image area is a static control" "$(value child_class "$info")" Static
check "image area at the inner corner" "$(value child_x "$info"),$(value child_y "$info")" 0,0
check "image area size" "$(value child_w "$info")x$(value child_h "$info")" 1024x1024
check "logical DPI" "$(value dpi_x "$info"),$(value dpi_y "$info")" 96,96
check "title at start" "$(value title "$info")" "Velumar"
cx=$(value client_x "$info")
cy=$(value client_y "$info")

clip=$(helper clip)
check "clipboard text length" "$(value text_chars "$clip")" 46
check "clipboard text" "$(value text "$clip")" ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?"
check "clipboard text terminated" "$(value text_terminated "$clip")" 1
check "clipboard text as X sees it" "$(timeout 10 xclip -selection clipboard -o 2>/dev/null)" \
  ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?"

screenshot "$work/start-screen.png" "$cx" "$cy" 1024 1024
import -window root "$work/start-window.png"
grey=$(colour_count "$work/start-screen.png" 808080)
white=$(colour_count "$work/start-screen.png" FFFFFF)
[ "$grey" -gt 5000 ] && pass "start screen: grey graticule ($grey pixels)" ||
  fail "start screen: grey graticule: only $grey pixels of 808080"
[ "$white" -gt 1000 ] && pass "start screen: white text ($white pixels)" ||
  fail "start screen: white text: only $white pixels of FFFFFF"
# The first line's band starts at (50, 200): its left edge is three spaces of black.
band=$(convert "$work/start-screen.png" -crop 8x8+52+202 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
check "start screen: black band under the first line" "$band" 0

# --- drops ----------------------------------------------------------------------------------

out=$(helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")")
check "file drop result" "$(value result "$out")" drop
check "file drop effect is copy" "$(value effect "$out")" 1
check "file drag pointer shows copying" "$(value feedback "$out")" 1
clip=$(helper clip "$(winpath "$work/dropped.dib")")
check "clipboard bitmap" "$(value dib_width "$clip")x$(value dib_height "$clip") $(value dib_bpp "$clip") bpp" \
  "1024x1024 24 bpp"
if cmp -s "$work/dropped.dib" "$work/expected.dib"; then
  pass "clipboard CF_DIB equals the core's packed DIB ($dib_size bytes)"
else
  fail "clipboard CF_DIB differs from the core's packed DIB"
fi
screenshot "$work/dropped.png" "$cx" "$cy" 1024 1024
diff_pixels=$(compare -metric AE "$work/dropped.png" "$work/expected.bmp" "$work/dropped-diff.png" 2>&1)
check "picture shown one to one" "$diff_pixels" 0

out=$(helper droptext $((cx + 200)) $((cy + 200)) "only text")
check "text drag refused" "$(value effect "$out")" 0
check "text drag pointer shows refusal" "$(value feedback "$out")" 0
out=$(helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")" "$(winpath "$fixture")")
check "two files: drop offered copy" "$(value effect "$out")" 1
check "two files: the title says why nothing changed" "$(value title "$(helper find)")" \
  "Velumar – Oszi-Bild.txt – mehrere Dateien – nur eine auf einmal"
helper clip "$(winpath "$work/after.dib")" >/dev/null
if cmp -s "$work/after.dib" "$work/expected.dib"; then
  pass "text drag and two-file drop left the clipboard alone"
else
  fail "text drag or two-file drop changed the clipboard"
fi

: >"$work/leer.dump"
out=$(helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$work/leer.dump")")
check "empty file: drop offered copy" "$(value effect "$out")" 1
check "empty file: the title says why" "$(value title "$(helper find)")" \
  "Velumar – Oszi-Bild.txt – leer.dump: leere Datei"
screenshot "$work/after-empty.png" "$cx" "$cy" 1024 1024
check "empty file: the picture stays" "$(compare -metric AE "$work/after-empty.png" "$work/expected.bmp" null: 2>&1)" 0

# A drop with Shift held lays the file's traces over the picture shown; a plain drop ends that.
cp "$fixture" "$work/vorher.txt"
out=$(helper compared "$(winpath "$fixture")" "$(winpath "$work/vorher.txt")" "$(winpath "$work/compared.bmp")")
[ "$(value rendered "$out")" = 1 ] || die "the core gave no compared picture"
out=$(helper shiftdrop $((cx + 200)) $((cy + 200)) "$(winpath "$work/vorher.txt")")
check "Shift drop offered copy" "$(value effect "$out")" 1
check "Shift drop: the title says the picture is compared" "$(title_after_drawing)" \
  "Velumar – Oszi-Bild.txt – mit Vergleich"
screenshot "$work/compared.png" "$cx" "$cy" 1024 1024
check "Shift drop: the traces laid over as the core draws them" \
  "$(compare -metric AE "$work/compared.png" "$work/compared.bmp" null: 2>&1)" 0
helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")" >/dev/null
check "plain drop: the comparison ends" "$(title_after_drawing)" "Velumar – Oszi-Bild.txt"
screenshot "$work/after-compared.png" "$cx" "$cy" 1024 1024
check "plain drop: the picture alone" "$(compare -metric AE "$work/after-compared.png" "$work/expected.bmp" null: 2>&1)" 0

# Ctrl+C copies the picture shown, whatever the clipboard holds meanwhile.
printf 'another program' | timeout 10 xclip -selection clipboard -i
check "another program took the clipboard" "$(value text "$(helper clip)")" "another program"
xdotool mousemove $((cx + 500)) $((cy + 500)) click 1
xdotool key ctrl+c
helper clip "$(winpath "$work/copied.dib")" >/dev/null
if cmp -s "$work/copied.dib" "$work/expected.dib"; then
  pass "Ctrl+C copied the picture shown"
else
  fail "Ctrl+C did not copy the picture shown"
fi
check "Ctrl+C: the title" "$(value title "$(helper find)")" "Velumar – Oszi-Bild.txt – Bild kopiert"

# Ctrl+S: the save dialog suggests the file's stem as PNG; the file holds the picture shown.
xdotool key ctrl+s
save_dialog() { xdotool search --name '^Bild speichern unter$' >/dev/null 2>&1; }
for _ in $(seq 100); do save_dialog && break; sleep 0.1; done
if save_dialog; then
  pass "Ctrl+S opened the save dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$(winpath "$work/gespeichert")"
  xdotool key Return
  for _ in $(seq 100); do [ -s "$work/gespeichert.png" ] && break; sleep 0.1; done
  check "saved as PNG, the first type" "$(identify -format '%m %wx%h' "$work/gespeichert.png" 2>&1)" "PNG 1024x1024"
  check "saved picture is the picture shown" \
    "$(compare -metric AE "$work/gespeichert.png" "$work/expected.bmp" null: 2>&1)" 0
  want_title="Velumar – Oszi-Bild.txt – gespeichert als gespeichert.png"
  for _ in $(seq 50); do [ "$(value title "$(helper find)")" = "$want_title" ] && break; sleep 0.1; done
  check "saved: the title" "$(value title "$(helper find)")" "$want_title"
else
  fail "Ctrl+S opened no save dialog"
fi

# The menu's last two items by the keys: Up from the top goes round to the last.
menu_item_from_end() {  # menu_item_from_end N: the Nth item from the menu's end
  xdotool mousemove $((cx + 300)) $((cy + 300)) click 3
  helper menu 10 >/dev/null
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
wait_for_dialog() {  # wait_for_dialog TITLE: true once a window of that title shows
  for _ in $(seq 100); do xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# "Notiz…": the note goes on the pictures that follow, and the title says so until it is cleared.
out=$(helper noted "$(winpath "$fixture")" "Platine 3" "$(winpath "$work/noted.bmp")")
[ "$(value rendered "$out")" = 1 ] || die "the core gave no picture with the note"
menu_item_from_end 2
if wait_for_dialog Notiz; then
  pass "Notiz… opened the note dialog"
  xdotool type --delay 20 "Platine 3"
  xdotool key Return
  helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")" >/dev/null
  check "note: the title" "$(title_after_drawing)" "Velumar – Oszi-Bild.txt – mit Notiz"
  screenshot "$work/noted.png" "$cx" "$cy" 1024 1024
  check "note: on the next picture as the core draws it" \
    "$(compare -metric AE "$work/noted.png" "$work/noted.bmp" null: 2>&1)" 0
  menu_item_from_end 2
  wait_for_dialog Notiz || fail "Notiz… did not open again"
  xdotool key End shift+Home BackSpace Return
  helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")" >/dev/null
  check "note cleared: the title" "$(title_after_drawing)" "Velumar – Oszi-Bild.txt"
else
  fail "Notiz… opened no dialog"
fi

# "Vergleichen mit…": the file chosen in the open dialog is laid over the picture shown.
menu_item_from_end 1
if wait_for_dialog "Vergleichen mit"; then
  pass "Vergleichen mit… opened the open dialog"
  xdotool type --delay 20 "$(winpath "$work/vorher.txt")"
  xdotool key Return
  check "compared from the dialog: the title" "$(title_after_drawing)" \
    "Velumar – Oszi-Bild.txt – mit Vergleich"
  screenshot "$work/compared-dialog.png" "$cx" "$cy" 1024 1024
  check "compared from the dialog: as the core draws it" \
    "$(compare -metric AE "$work/compared-dialog.png" "$work/compared.bmp" null: 2>&1)" 0
  helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$fixture")" >/dev/null
  check "plain drop after the dialog: the comparison ends" "$(title_after_drawing)" "Velumar – Oszi-Bild.txt"
else
  fail "Vergleichen mit… opened no dialog"
fi

# A right double click picks no item: the size stays, the menu is dismissed with Escape.
xdotool mousemove $((cx + 400)) $((cy + 400)) click --repeat 2 --delay 80 3
helper menu 5 >/dev/null
xdotool key Escape
helper nomenu 10 >/dev/null
info=$(helper find)
check "right double click: size unchanged" "$(value client_w "$info")x$(value client_h "$info")" 1024x1024
screenshot "$work/after-double.png" "$cx" "$cy" 1024 1024
check "right double click: picture unchanged" "$(compare -metric AE "$work/after-double.png" "$work/expected.bmp" null: 2>&1)" 0

# --- right click and menu -------------------------------------------------------------------

xdotool mousemove $((cx + 300)) $((cy + 300)) click 3
menu=$(helper menu 10)
check "menu opened by the right click" "$(value menu_open "$menu")" 1
check "menu one pixel left of and above the pointer" "$(value menu_x "$menu"),$(value menu_y "$menu")" \
  "$((cx + 299)),$((cy + 299))"
menu_shot() {  # menu_shot FILE MENU_REPLY
  import -window root -crop "$(value menu_w "$2")x$(value menu_h "$2")+$(value menu_x "$2")+$(value menu_y "$2")" \
    +repage "$1"
}
if [ "$(value menu_open "$menu")" = 1 ]; then
  menu_shot "$work/menu.png" "$menu"
  check "check marks right after start" "$(checked_items "$work/menu.png")" 0,3,5
fi
xdotool key Down Down Down Return
check "menu closed after the pick" "$(value menu_open "$(helper nomenu 10)")" 0
info=$(helper find)
check "inner area after picking 512 x 512" "$(value client_w "$info")x$(value client_h "$info")" 512x512
check "image area after picking 512 x 512" "$(value child_w "$info")x$(value child_h "$info")" 512x512
check "window stays in place" "$(value window_x "$info"),$(value window_y "$info")" 5,5
screenshot "$work/small.png" "$cx" "$cy" 512 512

xdotool mousemove $((cx + 100)) $((cy + 100)) click 3
menu=$(helper menu 10)
check "menu opened again" "$(value menu_open "$menu")" 1
if [ "$(value menu_open "$menu")" = 1 ]; then
  menu_shot "$work/menu-small.png" "$menu"
  check "check marks after picking 512 x 512" "$(checked_items "$work/menu-small.png")" 2,3,5
fi
xdotool key Escape
check "menu dismissed" "$(value menu_open "$(helper nomenu 10)")" 0
info=$(helper find)
check "dismissing changed nothing" "$(value client_w "$info")x$(value client_h "$info")" 512x512

stop_velumar "96 DPI"

# --- a file named on the command line, as "Open with" and a drop on the icon hand it over ---

start_velumar "$(winpath "$fixture")"
info=$(helper find)
check "file argument: title" "$(value title "$info")" "Velumar – Oszi-Bild.txt"
screenshot "$work/argument.png" "$(value client_x "$info")" "$(value client_y "$info")" 1024 1024
check "file argument: picture shown" "$(compare -metric AE "$work/argument.png" "$work/expected.bmp" null: 2>&1)" 0
helper clip "$(winpath "$work/argument.dib")" >/dev/null
if cmp -s "$work/argument.dib" "$work/expected.dib"; then
  pass "file argument: picture on the clipboard"
else
  fail "file argument: the clipboard does not hold the picture"
fi
stop_velumar "file argument"

# --- F5: a capture from a stand-in instrument on loopback, named by --instrument ------------

# The instrument sends the answer file without its lead; socat runs the stand-in for each
# connection.
tail -c +3 "$fixture" >"$work/wire"
fake_port=""
fake_pid=""
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 30000))
  socat "TCP-LISTEN:$candidate,bind=127.0.0.1,reuseaddr,fork" \
    SYSTEM:"bash '$here/../cli/fake_instrument.sh' '$work/wire' '$work/received'" 2>>"$work/socat.log" &
  fake_pid=$!
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then fake_port="$candidate"; break 2; fi
    kill -0 "$fake_pid" 2>/dev/null || break
    sleep 0.1
  done
done
if [ -z "$fake_port" ]; then
  fail "socat could not listen on loopback"
else
  start_velumar --instrument "127.0.0.1:$fake_port"
  info=$(helper find)
  cx=$(value client_x "$info")
  cy=$(value client_y "$info")
  xdotool mousemove $((cx + 500)) $((cy + 500)) click 1
  xdotool key F5
  title=""
  for _ in $(seq 200); do
    title=$(value title "$(helper find)")
    case "$title" in "Velumar – velumar-"*) break ;; esac
    sleep 0.1
  done
  case "$title" in
    "Velumar – velumar-"*".dump") pass "F5: the title names the answer file kept ($title)" ;;
    *) fail "F5: the title is '$title'" ;;
  esac
  check "F5: the instrument got the command" "$(cat "$work/received" 2>/dev/null)" \
    ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?"
  kept=$(find -L "$prefix/drive_c/users" -path '*/Documents/Velumar/velumar-*.dump' 2>/dev/null | head -n 1)
  if [ -n "$kept" ] && cmp -s "$kept" "$fixture"; then
    pass "F5: the answer file is kept in Documents\\Velumar, byte for byte"
  else
    fail "F5: no answer file like the instrument's in Documents\\Velumar ('$kept')"
  fi
  screenshot "$work/captured.png" "$cx" "$cy" 1024 1024
  check "F5: picture shown" "$(compare -metric AE "$work/captured.png" "$work/expected.bmp" null: 2>&1)" 0
  helper clip "$(winpath "$work/captured.dib")" >/dev/null
  if cmp -s "$work/captured.dib" "$work/expected.dib"; then
    pass "F5: picture on the clipboard"
  else
    fail "F5: the clipboard does not hold the picture"
  fi
  # F6: Live captures every 2 s until F6 again.
  kept_count() { find -L "$prefix/drive_c/users" -path '*/Documents/Velumar/velumar-*.dump' 2>/dev/null | wc -l; }
  before=$(kept_count)
  xdotool key F6
  title=""
  for _ in $(seq 150); do
    title=$(value title "$(helper find)")
    [ "$title" = "Velumar – Aufnahme" ] && break
    sleep 0.1
  done
  check "F6: a Live frame shown" "$title" "Velumar – Aufnahme"
  check "F6: no file kept per frame" "$(kept_count)" "$before"
  xdotool key F6
  title=""
  for _ in $(seq 100); do
    title=$(value title "$(helper find)")
    case "$title" in *" – Live aus") break ;; esac
    sleep 0.1
  done
  case "$title" in
    *" – Live aus") pass "F6 again: Live is off ($title)" ;;
    *) fail "F6 again: the title is '$title'" ;;
  esac
  after=$(kept_count)
  check "F6 again: the frame shown is kept" "$after" $((before + 1))
  sleep 3
  check "F6 again: no more captures" "$(kept_count)" "$after"
  stop_velumar "F5"
  kill "$fake_pid" 2>/dev/null
fi

version=$(timeout 60 wine "$velumar" --version 2>&1 | tr -d '\r')
case "$version" in
  "Velumar.exe 0."*) pass "--version prints the version ($version)" ;;
  *) fail "--version printed '$version'" ;;
esac


# --- 125, 150 and 200 % ---------------------------------------------------------------------

# The inner area and the image area are exactly the picture's side at every scale.
for dpi in 120 144 192; do
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    die "wine reg did not run"
  start_velumar
  info=$(helper find)
  printf '%s\n' "$info" >"$work/find-$dpi.txt"
  check "$dpi DPI: logical DPI" "$(value dpi_x "$info"),$(value dpi_y "$info")" "$dpi,$dpi"
  check "$dpi DPI: inner area" "$(value client_w "$info")x$(value client_h "$info")" 1024x1024
  check "$dpi DPI: image area size" "$(value child_w "$info")x$(value child_h "$info")" 1024x1024
  if [ "$dpi" = 144 ]; then
    import -window root "$work/start-window-144.png"
    cx=$(value client_x "$info")
    cy=$(value client_y "$info")
    xdotool mousemove $((cx + 300)) $((cy + 300)) click 3
    check "144 DPI: menu opened" "$(value menu_open "$(helper menu 10)")" 1
    xdotool key Down Down Return
    helper nomenu 10 >/dev/null
    info=$(helper find)
    check "144 DPI: inner area after picking 768 x 768" "$(value client_w "$info")x$(value client_h "$info")" 768x768
    check "144 DPI: image area after picking 768 x 768" "$(value child_w "$info")x$(value child_h "$info")" 768x768
  fi
  stop_velumar "$dpi DPI"
done

elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
if [ "$failures" -eq 0 ]; then
  echo "all checks passed in $elapsed s; screenshots in $work"
  exit 0
fi
echo "$failures checks failed in $elapsed s; screenshots and logs in $work"
exit 1
