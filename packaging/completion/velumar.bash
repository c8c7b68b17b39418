# bash completion for velumar.
# A new command: add its name to commands and a line with its options to _velumar_options.

_velumar_options() {
    local picture="-s --size --no-title --bw --no-metadata -f --format --note --stamp --label --overlay"
    case $1 in
        render) echo "-o --output --out-dir -j --jobs --no-repair --partial --page $picture -h --help" ;;
        grab) echo "-o --output --name --count --interval --no-render --identify --no-identify --baud --timeout $picture -h --help" ;;
        identify) echo "--baud --timeout -h --help" ;;
        ports) echo "--probe --baud --timeout -h --help" ;;
        check) echo "-v --verbose -h --help" ;;
        repair) echo "-o --output --out-dir -h --help" ;;
        sheet) echo "-o --output --sort --per-page -j --jobs --no-repair -s --size --no-title --bw -h --help" ;;
    esac
}

_velumar() {
    local cur prev words cword
    _init_completion || return

    local commands="render grab identify ports check repair sheet"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ " $commands " == *" ${words[i]} "* ]]; then
            command=${words[i]}
            break
        fi
    done

    case $prev in
        -s | --size)
            COMPREPLY=($(compgen -W "1024 768 512" -- "$cur"))
            return
            ;;
        -f | --format)
            COMPREPLY=($(compgen -W "png bmp svg pdf" -- "$cur"))
            return
            ;;
        --page)
            COMPREPLY=($(compgen -W "a4 letter" -- "$cur"))
            return
            ;;
        --overlay)
            _filedir dump
            return
            ;;
        --note | --label)
            return
            ;;
        --baud)
            COMPREPLY=($(compgen -W "9600 19200 38400 57600 115200" -- "$cur"))
            return
            ;;
        --timeout | --interval)
            COMPREPLY=($(compgen -W "500ms 15s 1m" -- "$cur"))
            return
            ;;
        --out-dir)
            _filedir -d
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W "time name" -- "$cur"))
            return
            ;;
        -o | --output)
            _filedir
            return
            ;;
        -j | --jobs | --count | --name | --per-page)
            return
            ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_velumar_options "$command")" -- "$cur"))
        return
    fi
    case $command in
        render | repair) _filedir dump ;;
        sheet) _filedir dump ;;
        check) _filedir ;;
        grab | identify)
            # A serial device, or the instrument's host name or address.
            if [[ $cur == /* ]]; then
                _filedir
            else
                _known_hosts_real -- "$cur"
            fi
            ;;
    esac
} && complete -F _velumar velumar
