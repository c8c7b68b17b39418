#!/usr/bin/env bash
# The files Velumar installs and the packages it makes, checked one subject at a time:
#   packaging_test.sh man_pages SOURCE BUILD VERSION
#   packaging_test.sh desktop_entry SOURCE
#   packaging_test.sh mime_type SOURCE
#   packaging_test.sh completion SOURCE VELUMAR
#   packaging_test.sh install_layout SOURCE BUILD WITH_GUI(0|1)
#   packaging_test.sh debian_package SOURCE BUILD WITH_GUI(0|1) VERSION HARDENED(0|1)
#   packaging_test.sh windows_zip SOURCE BUILD WITH_CLI(0|1) VERSION
# Prints what is wrong and exits 1 on the first fault.
set -euo pipefail
check="$1"
source_dir="$2"
shift 2
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files below the prefix, as cmake --install lays them out on Linux.
expected_paths() {
    local with_gui="$1"
    printf '%s\n' bin/velumar share/man/man1/velumar.1.gz \
        share/bash-completion/completions/velumar share/zsh/vendor-completions/_velumar \
        share/doc/velumar/README.md share/doc/velumar/copyright share/doc/velumar/changelog.gz
    if [[ "$with_gui" == 1 ]]; then
        printf '%s\n' bin/velumar-gui share/man/man1/velumar-gui.1.gz \
            share/applications/velumar.desktop share/mime/packages/velumar.xml \
            share/icons/hicolor/scalable/apps/velumar.svg
        for size in 16 24 32 48 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/velumar.png"
        done
    fi
}

# same_lists WHAT EXPECTED ACTUAL: both sorted lists must be equal.
same_lists() {
    if ! diff -u <(sort <<<"$2") <(sort <<<"$3") >"$scratch/diff"; then
        cat "$scratch/diff" >&2
        fail "$1 differs from what is expected (- expected, + found)"
    fi
}

check_man_pages() {
    local build="$1" version="$2" page warnings footer
    for page in "$build"/packaging/man/*.1; do
        warnings="$(groff -man -ww -z "$page" 2>&1)"
        [[ -z "$warnings" ]] || fail "groff warns about $(basename "$page"): $warnings"
        MANWIDTH=80 man -l "$page" 2>/dev/null >"$scratch/page" || fail "man cannot show $page"
        grep -q '^NAME' "$scratch/page" || fail "man cannot show $page"
        footer="$(grep -v '^ *$' "$scratch/page" | tail -n 1)"
        [[ "$footer" =~ ^Velumar\ ${version//./\\.}\ +[0-9]{4}-[0-9]{2}-[0-9]{2}\ + ]] ||
            fail "the footer of $(basename "$page") does not say Velumar $version and a date: '$footer'"
    done
    grep -q 'velumar render' <(MANWIDTH=80 man -l "$build/packaging/man/velumar.1" 2>/dev/null) ||
        fail "velumar.1 does not show velumar render"
}

check_desktop_entry() {
    local entry="$source_dir/packaging/linux/velumar.desktop" type
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    # "Open with" of two files starts the program once for each, with that file alone, as a
    # window shows one file; a stand-in program on PATH writes down what it was given.
    mkdir -p "$scratch/bin" "$scratch/files" "$scratch/calls"
    cat >"$scratch/bin/velumar-gui" <<'EOF'
#!/bin/sh
printf '%s\n' "$# argument(s): $*" >"$CALLS/$$.part" && mv "$CALLS/$$.part" "$CALLS/$$"
EOF
    chmod +x "$scratch/bin/velumar-gui"
    touch "$scratch/files/a.dump" "$scratch/files/b c.dump"
    CALLS="$scratch/calls" PATH="$scratch/bin:$PATH" GIO_USE_VFS=local gio launch "$entry" \
        "$scratch/files/a.dump" "$scratch/files/b c.dump" || fail "gio cannot launch $entry"
    local tries=0
    while (( $(find "$scratch/calls" -type f ! -name '*.part' | wc -l) < 2 && tries++ < 100 )); do
        sleep 0.1
    done
    same_lists "the programs the desktop entry started" \
        "$(printf '1 argument(s): %s\n' "$scratch/files/a.dump" "$scratch/files/b c.dump")" \
        "$(find "$scratch/calls" -type f ! -name '*.part' -exec cat {} +)"
    type="$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$entry")"
    grep -q "<mime-type type=\"$type\">" "$source_dir/packaging/linux/velumar.xml" ||
        fail "the desktop entry's MIME type $type is not the one velumar.xml defines"
}

# The type gio gives a file with the database made from velumar.xml alone.
type_of() {
    XDG_DATA_DIRS="$scratch/data" XDG_DATA_HOME="$scratch/none" GIO_USE_VFS=local \
        gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

check_mime_type() {
    local type=application/x-hameg-display-dump sample named
    mkdir -p "$scratch/data/mime/packages" "$scratch/files"
    cp "$source_dir/packaging/linux/velumar.xml" "$scratch/data/mime/packages/"
    update-mime-database "$scratch/data/mime" || fail "update-mime-database rejects velumar.xml"
    # By content: every sample under a name that says nothing.
    for sample in "$source_dir"/samples/*.dump; do
        named="$scratch/files/$(basename "$sample" .dump).bin"
        cp "$sample" "$named"
        [[ "$(type_of "$named")" == "$type" ]] || fail "$(basename "$sample") is not seen as $type by its content"
    done
    # A block header whose list does not open with the instrument's commands, and plain text,
    # are something else.
    printf '\r\n#41000\x02\x00\x04\x00' >"$scratch/files/other-list.bin"
    printf 'just some text\n' >"$scratch/files/text.bin"
    for named in "$scratch/files/other-list.bin" "$scratch/files/text.bin"; do
        [[ "$(type_of "$named")" != "$type" ]] || fail "$(basename "$named") is taken for $type"
    done
    # By name: any *.dump.
    printf 'just some text\n' >"$scratch/files/notes.dump"
    [[ "$(type_of "$scratch/files/notes.dump")" == "$type" ]] || fail "*.dump is not $type"
}

# bash_completes "WORDS" EXPECTED...: completing the last word of WORDS offers EXPECTED.
bash_completes() {
    local line="$1"
    shift
    local got
    got="$(
        cd "$scratch/files"
        # shellcheck disable=SC1091
        source /usr/share/bash-completion/bash_completion
        # shellcheck disable=SC1090
        source "$source_dir/packaging/completion/velumar.bash"
        read -r -a COMP_WORDS <<<"$line"
        [[ "$line" == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$line"
        COMP_POINT=${#line}
        _velumar velumar "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )"
    local want
    want="$(printf '%s\n' "$@" | sort)"
    [[ "$got" == "$want" ]] || fail "bash completes '$line' as [$(echo $got)], not [$(echo $want)]"
}

check_completion() {
    local velumar="$1" command option
    local bash_file="$source_dir/packaging/completion/velumar.bash"
    local zsh_file="$source_dir/packaging/completion/_velumar"
    local man_page="$source_dir/packaging/man/velumar.1"
    mkdir -p "$scratch/files/pictures"
    touch "$scratch/files/a.dump" "$scratch/files/b.dump" "$scratch/files/a.png"

    bash_completes "velumar " render grab identify ports check repair sheet --help --version
    bash_completes "velumar re" render repair
    bash_completes "velumar rep" repair
    bash_completes "velumar check --v" --verbose
    bash_completes "velumar render --s" --size --stamp
    bash_completes "velumar render --size " 1024 768 512
    bash_completes "velumar render -f " png bmp svg pdf
    bash_completes "velumar render " a.dump b.dump pictures
    bash_completes "velumar render --out-dir " pictures
    bash_completes "velumar grab --no" --no-identify --no-metadata --no-render --no-title --note
    bash_completes "velumar grab --baud 1" 19200 115200
    bash_completes "velumar sheet --n" --no-repair --no-title
    zsh -n "$zsh_file" || fail "zsh cannot read $zsh_file"

    # Every command the program lists, and every long option of each, is completed by both
    # shells and named in the man page.
    local commands
    commands="$("$velumar" --help | sed -n '/^Subcommands:/,$p' | sed -n 's/^  \([a-z]\+\) .*/\1/p')"
    [[ -n "$commands" ]] || fail "velumar --help lists no commands"
    for command in $commands; do
        grep -q "\b$command\b" "$bash_file" || fail "bash does not complete the command $command: add it to packaging/completion/velumar.bash"
        grep -q "^ *[\"']$command:" "$zsh_file" || fail "zsh does not complete the command $command: add it to packaging/completion/_velumar"
        grep -q "^\.SS \"velumar $command" "$man_page" || fail "velumar.1 has no section for $command: add one to packaging/man/velumar.1"
        for option in $("$velumar" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
            [[ "$option" == --help ]] && continue
            grep -q -- "$command) .*$option\b\|picture=.*$option\b" "$bash_file" ||
                fail "bash does not complete $command $option: add it to packaging/completion/velumar.bash"
            grep -qE -- "$option(\[|\})" "$zsh_file" || fail "zsh does not complete $command $option: add it to packaging/completion/_velumar"
            grep -q -- "${option//-/\\\\-}" "$man_page" || fail "velumar.1 does not name $option: add it to packaging/man/velumar.1"
        done
    done
}

check_install_layout() {
    local build="$1" with_gui="$2"
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"
    same_lists "the installed tree" "$(expected_paths "$with_gui")" \
        "$(cd "$scratch/prefix" && find . -type f -printf '%P\n')"
    "$scratch/prefix/bin/velumar" --version | grep -q '^velumar ' ||
        fail "the installed velumar does not give its version"
}

check_debian_package() {
    local build="$1" with_gui="$2" version="$3" hardened="$4" deb depends program
    (cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") ||
        { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
    deb="$scratch/out/velumar_${version}_amd64.deb"
    [[ -f "$deb" ]] || fail "no $(basename "$deb")"
    same_lists "the package's files" "$(expected_paths "$with_gui" | sed 's|^|usr/|')" \
        "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')"
    depends="$(dpkg-deb -f "$deb" Depends)"
    for library in libc6 libstdc++6 zlib1g; do
        [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
    done
    if [[ "$with_gui" == 1 ]]; then
        [[ "$depends" == *"libqt6widgets6 "* ]] || fail "Depends lacks libqt6widgets6: $depends"
        [[ "$(dpkg-deb -f "$deb" Recommends)" == qt6-translations-l10n ]] ||
            fail "Recommends lacks Qt's translations: $(dpkg-deb -f "$deb" Recommends)"
    fi
    [[ "$(dpkg-deb -f "$deb" Package)" == velumar && "$(dpkg-deb -f "$deb" Version)" == "$version" ]] ||
        fail "the package is not velumar $version"
    # What it holds works from where it lands.
    dpkg-deb -x "$deb" "$scratch/root"
    "$scratch/root/usr/bin/velumar" --version | grep -q "^velumar $version" ||
        fail "the packaged velumar does not say its version"
    MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/velumar.1.gz" 2>/dev/null | grep -q 'velumar grab' ||
        fail "the packaged man page does not show"
    zcat "$scratch/root/usr/share/doc/velumar/changelog.gz" >"$scratch/changelog"
    [[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" == "$version" ]] ||
        fail "the newest entry of packaging/debian/changelog is not for $version"
    # What Debian's own checker finds (lintian warns on stderr when run as root: not a finding).
    lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>"$scratch/lintian.err" &&
        [[ ! -s "$scratch/lintian.log" ]] ||
        { cat "$scratch/lintian.log" "$scratch/lintian.err" >&2; fail "lintian finds fault with the package"; }
    # Debian 12's C start files carry no control-flow marks, so no program linked there has them.
    if [[ "$hardened" == 1 ]]; then
        for program in "$scratch"/root/usr/bin/*; do
            hardening-check --nocfprotection "$program" >"$scratch/hardening.log" ||
                { cat "$scratch/hardening.log" >&2; fail "$(basename "$program") lacks Debian's hardening"; }
        done
    fi
    # Its Depends can be met on this system.
    apt-get install -s "$deb" >"$scratch/apt.log" 2>&1 && grep -q '^Inst velumar' "$scratch/apt.log" ||
        { cat "$scratch/apt.log" >&2; fail "apt cannot install the package"; }
}

check_windows_zip() {
    local build="$1" with_cli="$2" version="$3" zip top expected
    (cd "$build" && cpack -G ZIP -B "$scratch/out" >"$scratch/cpack.log") ||
        { cat "$scratch/cpack.log" >&2; fail "cpack -G ZIP failed"; }
    top="velumar-${version}-windows-x86_64"
    zip="$scratch/out/$top.zip"
    [[ -f "$zip" ]] || fail "no $(basename "$zip")"
    expected="$(printf "$top/%s\n" Velumar.exe README.md LICENSE.txt)"
    [[ "$with_cli" == 1 ]] && expected+=$'\n'"$top/velumar-cli.exe"
    same_lists "the zip's files" "$expected" \
        "$(unzip -Z1 "$zip" | grep -v '/$')"
    unzip -q "$zip" -d "$scratch/unpacked"
    cmp -s "$scratch/unpacked/$top/LICENSE.txt" "$source_dir/LICENSE" || fail "the zip's licence is not LICENSE"
    # The programs run from where they were unpacked.
    local program programs=(Velumar.exe)
    [[ "$with_cli" == 1 ]] && programs+=(velumar-cli.exe)
    for program in "${programs[@]}"; do
        timeout 60 wine "$scratch/unpacked/$top/$program" --version 2>/dev/null | tr -d '\r' |
            grep -q " $version" || fail "$program from the zip does not say its version"
    done
}

case "$check" in
    man_pages | desktop_entry | mime_type | completion | install_layout | debian_package | windows_zip)
        "check_$check" "$@" ;;
    *) fail "no check named $check" ;;
esac
echo "$check: passed"
