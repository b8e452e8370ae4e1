# Sourced by the worldcheck test scripts, after program_test_common.sh: runs
# worldcheck three at a time in the background and judges each run, compares
# the pictures with their references (records them with
# SUNDERMOOR_RECORD_PNG=1) and checks that bad input is refused.
#
# The script sets before calling:
#   worldcheck, data, references  the program, the data folder, the references
#   shared_options                an array: the options every run is given
#   picture                       the file name each run saves its picture as
# and may define
#   install_for NAME              the data folder of a run (default $data)
#   allowed_for NAME              a pattern of lines a good run may log among
#                                 its complaints (default none)
#   skip_judging NAME             true for a run the script judges itself

install_for() { echo "$data"; }
allowed_for() { echo "^$"; }
skip_judging() { false; }

# run_worldcheck NAME OPTIONS...: in the background, its output in $work/NAME.txt.
run_worldcheck() {
    local name=$1
    shift
    "$worldcheck" --install "$(install_for "$name")" --user "$work/$name" "${shared_options[@]}" \
        --png "$work/$name/$picture" "$@" >"$work/$name.txt" 2>&1 &
}

# judge_worldcheck NAME PID: the run ended well, logged no ERROR line and
# saved its picture.
judge_worldcheck() {
    local name=$1
    wait "$2"
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: worldcheck exited with $status"
        return 1
    fi
    grep -E "ERROR: |GFX-THREAD WARNING|has leaked" "$work/$name.txt" | grep -v "$(allowed_for "$name")" &&
        fail "$name: a good run complained"
    [ -s "$work/$name/$picture" ] || fail "$name: no picture"
    return 0
}

# wave NAME:OPTIONS...: the runs at once, then each judged. The pids stay in
# pids for the runs the script judges itself.
declare -A pids
wave() {
    for entry in "$@"; do
        local name=${entry%%:*}
        local options=${entry#*:}
        [ "$options" = "$entry" ] && options=""
        # shellcheck disable=SC2086
        run_worldcheck "$name" $options
        pids[$name]=$!
    done
    for entry in "$@"; do
        local name=${entry%%:*}
        skip_judging "$name" || judge_worldcheck "$name" "${pids[$name]}"
    done
}

# compare_pictures PREFIX NAMES... : each run's picture against the reference
# PREFIX + NAME + ".png"; NAME:OTHER compares run NAME with OTHER's reference.
# Recording writes the references of the plain names only.
compare_pictures() {
    local prefix=$1
    shift
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        mkdir -p "$references"
        for name in "$@"; do
            [ "${name%%:*}" = "$name" ] && cp "$work/$name/$picture" "$references/$prefix$name.png"
        done
        echo "recorded the pictures in $references: look at every one before committing"
    fi
    for name in "$@"; do
        local run=${name%%:*}
        local reference=${name#*:}
        [ -f "$work/$run/$picture" ] || continue
        "$compare" "$work/$run/$picture" "$references/$prefix$reference.png" >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "$run: the picture differs from the reference $prefix$reference.png"; }
    done
}

# unit_regions NAME: the --region options of the units' screen rectangles
# that run NAME printed ("unit ... screen X,Y,W,H"), one a shown unit.
unit_regions() {
    sed -n 's/^unit [0-9]* .* screen \(-\{0,1\}[0-9]*,-\{0,1\}[0-9]*,[0-9]*,[0-9]*\)$/--region \1/p' \
        "$work/$1.txt" | tr '\n' ' '
}

# compare_regions RUN REFERENCE REGIONS...: the run's picture matches the
# reference inside the regions (pngcompare --region, its default share of
# the regions' pixels).
compare_regions() {
    local run=$1 reference=$2
    shift 2
    [ -f "$work/$run/$picture" ] || return
    "$compare" "$work/$run/$picture" "$references/$reference" "$@" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "$run: the regions differ from the reference $reference"; }
}

# refuse_picture RUN REFERENCE WHAT [REGIONS...]: the run's picture, drawn
# without something the reference shows, must fail the comparison.
refuse_picture() {
    local run=$1 reference=$2 what=$3
    shift 3
    [ -f "$work/$run/$picture" ] || { fail "$run: no picture"; return; }
    "$compare" "$work/$run/$picture" "$references/$reference" "$@" >"$work/compare.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/compare.txt"; fail "$run: $what passes the reference $reference"; }
}

# refuse WHAT OPTIONS...: refused before or instead of drawing with an
# "ERROR: " line and exit code 2, never a crash.
refuse() {
    local what=$1
    shift
    "$worldcheck" --install "$data" --user "$work/bad" "$@" >"$work/bad.txt" 2>&1
    local status=$?
    [ "$status" -eq 2 ] || { cat "$work/bad.txt"; fail "$what: exit code $status, not 2"; }
    grep -q "ERROR: " "$work/bad.txt" || fail "$what: no ERROR line"
}
