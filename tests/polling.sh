# Shell helpers for the tests that wait on X, Wine or a program they started.
# A wait polls until its condition holds; its deadline only fails a check
# whose condition never comes, however slowly the machine runs.

# Polls a command every 0.1 s for up to `seconds`.
eventually() {   # eventually <seconds> <command...>
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Whether the copy `name` of a program, whose process ID is pids[name], runs.
running() { kill -0 "${pids[$1]}" 2> /dev/null; }
ended() { ! running "$1"; }
