#!/usr/bin/env bash
# Installs the page's node packages (package-lock.json) into node_modules when they are missing or stale.
set -euo pipefail
cd "$(dirname "$0")/.."
# never let playwright fetch a browser of its own: the tests use /usr/bin/chromium
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
stamp=node_modules/.package-lock.json
if [ ! -d node_modules/playwright-core ] || [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ] || [ package.json -nt "$stamp" ]; then
    npm ci --no-audit --no-fund
fi
