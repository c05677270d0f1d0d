#!/usr/bin/env bash
# Runs clang-tidy (the repo's .clang-tidy) over our sources, or those matching a path regex, and fails on any warning.
# Usage: tools/tidy.sh [-p build-dir] [-j jobs] [path-regex]
#   build-dir   a CMake build with compile_commands.json (default build/tidy, configured here if missing)
#   path-regex  Python regex searched in each source's absolute path, e.g. 'engine/(?!backends/)|shell/'
#               (default: every source of the repository in the compile database)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/tidy
jobs=$(nproc)
usage() { echo "usage: tools/tidy.sh [-p build-dir] [-j jobs] [path-regex]" >&2; }
while getopts "p:j:h" opt; do
    case $opt in
        p) build=$OPTARG ;;
        j) jobs=$OPTARG ;;
        h) usage; exit 0 ;;
        *) usage; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# > 1)); then
    usage
    exit 2
fi
filter=${1:-^$root/}

if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: configuring $build" >&2
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run-clang-tidy always asks for colour; plain text is easier to read in logs and to search.
# clang-tidy's per-file "N warnings generated" / "Suppressed ..." chatter goes to stderr; drop it.
noise='^([0-9]+ warnings? generated\.|Suppressed [0-9]+ warnings? .*|Use -header-filter=.*|Use -system-headers .*)$'
SECONDS=0
set +e
run-clang-tidy -quiet -p "$build" -j "$jobs" "$filter" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep -Ev "$noise" | tee "$log"
tidy_status=${PIPESTATUS[0]}
set -e

warnings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
count=0
if [[ -n $warnings ]]; then
    count=$(wc -l <<<"$warnings")
fi
echo "tidy: $count distinct warning(s) in ${SECONDS}s (-j $jobs, files matching '$filter')" >&2
if ((count > 0)); then
    exit 1
fi
if ((tidy_status != 0)); then
    echo "tidy: run-clang-tidy failed with status $tidy_status" >&2
    exit "$tidy_status"
fi
