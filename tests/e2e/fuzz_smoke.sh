#!/bin/bash
# A short run of every fuzz target (5 seconds each) over its seeds and the corpus of earlier
# runs: a regression found before fails here. Longer runs: tests/fuzz/run.sh SECONDS.
set -euo pipefail
exec "$(dirname "$0")/../fuzz/run.sh" "${FUZZ_SECONDS:-5}"
