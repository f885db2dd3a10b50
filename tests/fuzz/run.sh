#!/bin/bash
# Runs the fuzz targets one after another, SECONDS each (default 60):
#   tests/fuzz/run.sh [SECONDS] [TARGET...]      targets: directory unzip inflate unshrink
#                                                unreduce explode bunzip2 unlzma (default: all)
# Builds build/fuzz with clang (-DRIROVERO_FUZZ=ON), writes seed corpora from
# tests/fixtures into build/fuzz/seeds (never into the repository), keeps what each target
# finds in build/fuzz/corpus/TARGET between runs and its crashes in build/fuzz/artifacts/TARGET.
# Prints the executions and libFuzzer's coverage (cov: edges, ft: features) per target; exits
# non-zero when a target crashed, hung, leaked or ran out of memory.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
shift || true
all=(directory unzip inflate unshrink unreduce explode bunzip2 unlzma)
targets=("${@:-${all[@]}}")
build=$root/build/fuzz
fixtures=$root/tests/fixtures

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi

if [[ ! -f $fixtures/MANIFEST.tsv ]]; then
  echo "fuzz: the seeds' fixtures are missing ($fixtures/MANIFEST.tsv)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DRIROVERO_FUZZ=ON -DRIROVERO_TESTS=OFF \
  -DRIROVERO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$build" -j 2 --target make_seeds "${targets[@]/#/fuzz_}" >/dev/null

mkdir -p "$build/seeds" "$build/logs"
"$build/make_seeds" "$fixtures" "$build/seeds"

failed=0
summary=()
for t in "${targets[@]}"; do
  case $t in
    directory | unzip) max_len=100000 ;;
    *) max_len=16384 ;;
  esac
  mkdir -p "$build/corpus/$t" "$build/seeds/$t" "$build/artifacts/$t"
  log=$build/logs/$t.log
  echo "=== fuzz_$t for ${seconds}s"
  status=ok
  if ! "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" "$build/seeds/$t" >"$log" 2>&1; then
    status=FAILED
    failed=1
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 || true
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  summary+=("$(printf '%-7s %-10s %10s execs %6s/s  %s' "$status" "$t" "${execs:-?}" "${rate:-?}" "${cov:-}")")
done

echo
echo "=== Fuzzing summary (${seconds}s per target, logs in $build/logs)"
printf '  %s\n' "${summary[@]}"
exit $failed
