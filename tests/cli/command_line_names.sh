#!/usr/bin/env bash
# The command line as its users type it on either system: the program names itself as it was
# called in usage errors, hints, --help and --version; patterns of file names are expanded
# (by the shell on Linux, by the program itself on Windows, where the shells leave them), and
# one that matches nothing is named; a folder given as -o is a usage error; names the system
# refuses are told in the same words on both.
#
#   command_line_names.sh SAMPLE WORK_DIR NAME PROGRAM [RUNNER...]
#
# NAME is what the program calls itself (velumar, velumar-cli); RUNNER (wine) goes before it.
set -euo pipefail
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
sample="$(absolute "$1")" work="$(absolute "$2")" name="$3" program="$(absolute "$4")"
shift 4
runner=("$@")

fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }

rm -rf "$work"
mkdir -p "$work/in/sub" "$work/dd"
cd "$work"
cp "$sample" in/a.dump
cp "$sample" in/b.dump
cp "$sample" in/sub/c.dump
printf 'no answer\n' >in/notes.txt

# run ARGS...: the program's status in $status, its standard error in $err; the arguments
# reach it as they are, since the shell here expands nothing of them.
run() {
  status=0
  "${runner[@]}" "$program" "$@" >out.log 2>err.log || status=$?
  err="$(tr -d '\r' <err.log)"
}

# --- the program's own name in what it says about itself
run --version
[ "$status" -eq 0 ] && [[ "$(tr -d '\r' <out.log)" == "$name "[0-9]* ]] ||
  fail "--version printed: $(cat out.log)"
run render --help
[ "$status" -eq 0 ] && grep -q "^Usage: $name render \[OPTIONS\] INPUT\.\.\." out.log ||
  fail "render --help printed: $(head -n 2 out.log)"
run rendr in/a.dump
[ "$status" -eq 2 ] || fail "a typo of a command: status $status"
[ "$err" = "$name: 'rendr' is not a command; did you mean '$name render in/a.dump'?
Run '$name --help' for the commands." ] || fail "a typo of a command said: $err"
run render --bogus in/a.dump
[ "$status" -eq 2 ] && [ "$err" = "$name render: there is no option --bogus
Run '$name render --help' for the options." ] || fail "an unknown option: status $status, $err"
pass "names itself $name"

# --- patterns: each file the last component matches, nothing else; with and without a folder
expanded() {
  if [ "$name" = velumar ]; then
    # On Linux the shell expands them, as a user's shell does.
    status=0
    (shopt -s nullglob; "${runner[@]}" "$program" render --out-dir pictures $1) >out.log 2>err.log || status=$?
  else
    run render --out-dir pictures "$1"
  fi
}
for pattern in 'in/*.dump' 'in/?.dump' 'in/sub/*'; do
  rm -rf pictures && mkdir pictures
  expanded "$pattern"
  [ "$status" -eq 0 ] || fail "render $pattern: status $status, $(cat err.log)"
  case "$pattern" in
    in/sub/*) want="c.png" ;;
    *) want="a.png b.png" ;;
  esac
  [ "$(cd pictures && echo *)" = "$want" ] || fail "render $pattern wrote: $(cd pictures && echo *)"
done
pass "patterns of names expanded"

run render 'in/none*.dump'
[ "$status" -eq 1 ] || fail "a pattern that matches nothing: status $status"
[[ "$err" == "in/none*.dump: "* ]] || fail "a pattern that matches nothing said: $err"
pass "a pattern that matches nothing is named"

# --- a folder where the picture's file belongs
for output in dd dd/; do
  run render in/a.dump -o "$output"
  [ "$status" -eq 2 ] || fail "-o $output: status $status"
  [[ "$err" == "$name render: $output is a folder; give a file name or use --out-dir"* ]] ||
    fail "-o $output said: $err"
done
[ -z "$(ls dd)" ] || fail "-o dd wrote into the folder: $(ls dd)"
pass "a folder as -o is a usage error"

# --- names the system refuses, in the words Linux gives on both systems: a name of 256
# characters (Windows would say "File not found"), a folder in the way of the file ("Access
# denied"), and on Windows the names it keeps for devices ("Bad device type", or a serial port
# opened); each line is STATUS|A LINE IT PRINTS|ARGUMENTS..., the arguments split at spaces.
long="$(printf 'n%.0s' {1..256})"
LC_ALL=C sed 's/\xff/&&/g' "$sample" >doubled.dump  # restorable, for repair
refusals=(
  "1|$long.dump: cannot open it: File name too long|render $long.dump"
  "1|$long.dump: cannot open it: File name too long|check $long.dump"
  "1|$long.dump: cannot open it: File name too long|repair $long.dump -o r.dump"
  "1|$long.dump: cannot open it: File name too long|sheet $long.dump -o s.html"
  "1|in/a.dump: cannot write $long.png: File name too long|render in/a.dump -o $long.png"
  "1|in/a.dump: cannot write $long/a.png: File name too long|render in/a.dump -o $long/a.png"
  "1|doubled.dump: cannot write $long: File name too long|repair doubled.dump -o $long"
  "1|$name sheet: cannot write $long.html: File name too long|sheet in/a.dump -o $long.html"
  "1|$name render: cannot put the pictures into $long: File name too long|render in/a.dump --out-dir $long"
  "1|doubled.dump: cannot write dd: Is a directory|repair doubled.dump -o dd"
  "1|$name sheet: cannot write dd: Is a directory|sheet in/a.dump -o dd"
)
if [ "$name" = velumar-cli ]; then
  refusals+=(
    "1|CON: cannot open it: Is a reserved device name|render CON"
    "1|nul: cannot open it: Is a reserved device name|check nul"
    "1|COM1.dump: cannot open it: Is a reserved device name|repair COM1.dump -o r.dump"
    "1|LPT1.dump: cannot open it: Is a reserved device name|sheet LPT1.dump -o s.html"
    "1|in/a.dump: cannot write COM1.png: Is a reserved device name|render in/a.dump -o COM1.png"
    "1|in/a.dump: cannot write NUL: Is a reserved device name|render in/a.dump -o NUL"
    "1|doubled.dump: cannot write aux.dump: Is a reserved device name|repair doubled.dump -o aux.dump"
    "1|$name sheet: cannot write con.html: Is a reserved device name|sheet in/a.dump -o con.html"
    "1|$name render: cannot put the pictures into NUL: Is a reserved device name|render in/a.dump --out-dir NUL"
    "1|in/none*.dump: no file matches this pattern|check in/none*.dump"
  )
else
  # Ordinary names here.
  refusals+=("1|CON: cannot open it: No such file or directory|render CON")
fi
for refusal in "${refusals[@]}"; do
  IFS='|' read -r want_status want arguments <<<"$refusal"
  read -ra arguments <<<"$arguments"
  run "${arguments[@]}"
  shown="${arguments[*]//$long/<256 letters>}"
  [ "$status" -eq "$want_status" ] || fail "$shown: status $status, $err"
  # check reports on standard output, as it reports every file.
  said="$(tr -d '\r' <out.log)
$err"
  grep -qxF -- "$want" <<<"$said" || fail "$shown said: ${said//$long/<256 letters>}"
done
[ -z "$(ls dd)" ] || fail "a refused name wrote into the folder dd: $(ls dd)"
pass "names the system refuses are told in Linux's words"
