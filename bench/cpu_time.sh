# Shared by the benchmark scripts (sourced): processor time of commands and ratios.
# Needs $work (a scratch folder) and $runs.

# Best processor seconds of $runs runs of the command, each run repeating it $reps times,
# divided by $reps; "-" when it fails (the tool does not decode the method or rejects an
# entry).
cpu_seconds() {
  local reps=$1 best="" t
  shift
  for ((r = 0; r < runs; r++)); do
    if ! /usr/bin/time -f "%U %S" -o "$work/time" \
        bash -c 'for ((i = 0; i < $0; i++)); do "$@" >/dev/null 2>&1 || exit 1; done' "$reps" "$@"; then
      echo "-"
      return
    fi
    t=$(awk -v n="$reps" '{ printf "%.4f", ($1 + $2) / n }' "$work/time")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

ratio() {  # ours / theirs, "-" when either is missing
  if [ "$1" = "-" ] || [ "$2" = "-" ]; then echo "-"; return; fi
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}
