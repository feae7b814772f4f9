#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS
# Targets: ContentLoaderFuzz ScenarioReaderFuzz TypedValueFuzz RichTextFuzz. The seed corpus
# in fuzz/corpus/<kind> is read, never written: what a run finds goes to build-fuzz/corpus/.
# A crash leaves its input in build-fuzz/ (crash-*); add it as a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET SECONDS}"
seconds="${2:-60}"
case "$target" in
  ContentLoaderFuzz) seeds=content ;;
  ScenarioReaderFuzz) seeds=scenario ;;
  TypedValueFuzz) seeds=typed_value ;;
  RichTextFuzz) seeds=rich_text ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
bash scripts/setup-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CHITIN_JOBS:-$(nproc)}" --target "$target"
work="build-fuzz/corpus/$target"
mkdir -p "$work"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=0
cd build-fuzz
# CHITIN_FUZZ_SEED fixes the inputs tried (CI sets one); unset: a random seed.
"./bin/$target" -max_total_time="$seconds" -seed="${CHITIN_FUZZ_SEED:-0}" -max_len=65536 \
  -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "../$work" "../fuzz/corpus/$seeds"
