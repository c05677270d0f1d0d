#!/usr/bin/env bash
# Runs the page tests in Debian's Chromium (the page must be built: tools/web.sh build, or tools/web.sh test).
# Installs the npm packages from the lock file when they are missing; the tests skip with one line when
# Chromium cannot start here.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
reason=$(node --input-type=module -e '
  import {probeBrowser} from "./harness.mjs";
  process.stdout.write((await probeBrowser()) || "");
')
if [ -n "$reason" ]; then
  echo "page tests skipped: $reason"
  exit 0
fi
exec node --test --test-concurrency=1 ./*.test.mjs
