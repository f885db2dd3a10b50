#!/bin/bash
# Runs every test: installs what is missing, checks the formatting, then the native build
# (warnings are errors in every build here), clang-tidy over the product's sources and the
# native tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the tests
# of the zip reader's threads under ThreadSanitizer, the Windows build and its tests under Wine,
# and the end-to-end scripts of tests/e2e. Prints a summary with the time of each step; exits
# non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
exec </dev/null  # nothing may wait for an answer

jobs=2
results=()
failed=0
start_all=$SECONDS

# step NAME COMMAND...: runs a step, records its outcome and time.
step() {
  local name=$1
  shift
  local start=$SECONDS
  echo "=== $name"
  if "$@"; then
    results+=("ok      $(printf '%4ds' $((SECONDS - start)))  $name")
    return 0
  fi
  results+=("FAILED  $(printf '%4ds' $((SECONDS - start)))  $name")
  failed=1
  return 1
}

skip() {
  results+=("skipped        $1 ($2)")
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DRIROVERO_WERROR=ON "$@" && cmake --build "$dir" -j "$jobs"
}

check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# clang-tidy over the sources of the native build that are the product's (not the tests, not
# generated files), as that build compiles them.
tidy() {
  local db=build/native/compile_commands.json
  local -a files
  mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" |
    grep -F "$PWD/" | grep -v -F -e "$PWD/tests/" -e "$PWD/build/" | sort)
  if ((${#files[@]} == 0)); then
    echo "tidy: no sources in $db" >&2
    return 1
  fi
  echo "tidy: ${#files[@]} files"
  # Every file prints how many warnings it met, shown or not: only the findings count.
  printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" clang-tidy -p build/native --quiet 2>&1 |
    { grep -v '^[0-9]* warnings\{0,1\} generated\.$' || true; }
}

run_e2e() {
  local script
  # One pristine Wine prefix of each kind per run, made by the first script that needs it.
  rm -rf build/win32/e2e-prefix*
  for script in tests/e2e/*.sh; do
    # lib.sh holds what the scripts share; each script is a step whatever the others did.
    [[ -e $script && $script != */lib.sh ]] || continue
    step "end-to-end $(basename "$script")" bash "$script"
  done
}

summary() {
  echo
  echo "=== Summary"
  printf '  %s\n' "${results[@]}"
  echo "  total $((SECONDS - start_all))s"
  if ((failed)); then
    echo "FAILED"
  else
    echo "ALL PASSED"
  fi
}

if ! step "setup" scripts/setup.sh; then
  summary
  exit 1
fi

step "format check" check_format

builds_ok=1
if step "native build" build build/native -DCMAKE_BUILD_TYPE=Release; then
  step "clang-tidy" tidy
  step "native tests" ctest --test-dir build/native --output-on-failure -j "$jobs"
else
  builds_ok=0
  skip "clang-tidy" "no build"
  skip "native tests" "no build"
fi

if step "sanitizer build" build build/asan -DCMAKE_BUILD_TYPE=Debug -DRIROVERO_SANITIZE=ON; then
  step "sanitizer tests" ctest --test-dir build/asan --output-on-failure -j "$jobs"
else
  builds_ok=0
  skip "sanitizer tests" "no build"
fi

# The reader's threads under ThreadSanitizer: only their tests are built.
tsan_build() {
  cmake -S . -B build/tsan -DRIROVERO_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DRIROVERO_TSAN=ON &&
    cmake --build build/tsan -j "$jobs" --target threading_tests
}
if step "thread sanitizer build" tsan_build; then
  step "thread sanitizer tests" ctest --test-dir build/tsan --output-on-failure -j "$jobs" \
    -R '^DecodingAhead\.'
else
  skip "thread sanitizer tests" "no build"
fi

if step "win32 build" build build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release; then
  step "win32 tests under Wine" ctest --test-dir build/win32 --output-on-failure -j "$jobs"
  # Let the prefix's Wine server end before we do, so nothing of ours outlives the run.
  WINEPREFIX="$PWD/build/win32/wine" wineserver -w 2>/dev/null
else
  builds_ok=0
  skip "win32 tests under Wine" "no build"
fi

if ((builds_ok)); then
  run_e2e
else
  skip "end-to-end" "a build failed"
fi

summary
exit "$failed"
