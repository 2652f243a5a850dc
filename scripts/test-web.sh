#!/usr/bin/env bash
# Runs the web page tests (tests/web/, with the node unit tests in tests/web/unit/) with node's test runner,
# playwright-core and Debian's chromium, after checking the JavaScript's layout (Prettier) and that
# WebUI/synth.js is the bundle of WebUI/src/.
# Installs what is missing first: the Debian packages (scripts/install-deps.sh test), the JUCE tree
# that holds the framework's JavaScript library (scripts/fetch-juce.sh), and node_modules (npm ci).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
bash scripts/fetch-juce.sh >/dev/null

# never let playwright fetch a browser of its own: the tests use /usr/bin/chromium
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
stamp=node_modules/.package-lock.json
if [ ! -d node_modules/playwright-core ] || [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ] || [ package.json -nt "$stamp" ]; then
    npm ci --no-audit --no-fund
fi

# the page's JavaScript in its one layout (.prettierrc.json; `npm run format` applies it)
npm run --silent format:check
# the committed page script must be the bundle of WebUI/src/ (the plug-in's build takes it as it is)
node tools/build-page.mjs --check

mkdir -p build/screenshots
node --test --test-concurrency=1 tests/web/
