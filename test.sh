#!/usr/bin/env bash
# Builds Pomvilla in the dev preset (debug, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --workflow --preset "${1:-dev}"
