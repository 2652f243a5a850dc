#!/usr/bin/env bash
# Runs the web page tests (tests/web/, with the node unit tests in tests/web/unit/) with node's test runner,
# playwright-core and Debian's chromium, after checking the JavaScript's layout (Prettier) and that
# WebUI/synth.js is the bundle of WebUI/src/. The browser preview's tests need build/web (make web).
# Installs what is missing first: the Debian packages (scripts/install-deps.sh test), the JUCE tree
# that holds the framework's JavaScript library (scripts/fetch-juce.sh), and node_modules (npm ci).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
bash scripts/fetch-juce.sh >/dev/null

bash scripts/node-deps.sh

# the page's JavaScript in its one layout (.prettierrc.json; `npm run format` applies it)
npm run --silent format:check
# the committed page script must be the bundle of WebUI/src/ (the plug-in's build takes it as it is)
node tools/build-page.mjs --check

mkdir -p build/screenshots
node --test --test-concurrency=1 tests/web/
