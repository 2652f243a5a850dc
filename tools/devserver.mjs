#!/usr/bin/env node
// Small static server for the page during development and tests.
// Serves WebUI/ at /, the framework's JavaScript library (from the JUCE tree fetched by
// scripts/fetch-juce.sh) under /juce/ and the browser preview's engine (the worklet script and the
// .wasm file that `make web` writes to build/web/preview/) under /preview/.
// With --root DIR (or startServer({ root })) it serves that one folder instead, e.g. build/web as published.
// Usage: node tools/devserver.mjs [port] [--root DIR]
// Importable too: startServer({ port, host, root }) resolves with { server, port, url }.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "..");
export const webRoot = path.join(repoRoot, "WebUI");
export const webBuildRoot = path.join(repoRoot, "build", "web");

const MIME = {
  html: "text/html",
  htm: "text/html",
  css: "text/css",
  js: "text/javascript",
  mjs: "text/javascript",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  svg: "image/svg+xml",
  ttf: "font/ttf",
  woff: "font/woff",
  woff2: "font/woff2",
  mp4: "video/mp4",
  json: "application/json",
  txt: "text/plain",
  wasm: "application/wasm",
};

let jucePath = null;
export function juceJsRoot() {
  if (jucePath) return jucePath;
  if (process.env.MYRTONE_JUCE_JS) return (jucePath = process.env.MYRTONE_JUCE_JS);
  const tree = execFileSync("bash", [path.join(repoRoot, "scripts", "fetch-juce.sh")], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "inherit"],
  })
    .trim()
    .split("\n")
    .pop();
  jucePath = path.join(tree, "modules", "juce_gui_extra", "native", "javascript");
  return jucePath;
}

function resolveRequest(urlPath, servedRoot) {
  let p;
  try {
    p = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
  } catch {
    return null;
  }
  if (p === "/" || p === "") p = "/index.html";
  let root = servedRoot || webRoot;
  if (!servedRoot && p.startsWith("/juce/")) {
    root = juceJsRoot();
    p = p.slice("/juce".length);
  }
  if (!servedRoot && p.startsWith("/preview/")) root = webBuildRoot;
  const full = path.normalize(path.join(root, p));
  if (!full.startsWith(root + path.sep)) return null; // stay inside the served folder
  return full;
}

export function startServer({ port = 8080, host = "127.0.0.1", root = null } = {}) {
  const servedRoot = root ? path.resolve(root) : null;
  if (!servedRoot) juceJsRoot(); // fetch (or find) the tree before the first request
  const server = http.createServer((req, res) => {
    const file = resolveRequest(req.url || "/", servedRoot);
    if (!file) {
      res.writeHead(400);
      res.end("bad path");
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" });
        res.end("not found");
        return;
      }
      const ext = path.extname(file).slice(1).toLowerCase();
      const type = MIME[ext] || "application/octet-stream";
      const range = req.headers.range; // video elements ask for byte ranges
      if (range && /^bytes=\d*-\d*$/.test(range)) {
        let [a, b] = range.slice(6).split("-");
        let start = a === "" ? Math.max(0, st.size - Number(b)) : Number(a);
        let end = a !== "" && b !== "" ? Math.min(Number(b), st.size - 1) : st.size - 1;
        if (start > end || start >= st.size) {
          res.writeHead(416, { "Content-Range": `bytes */${st.size}` });
          res.end();
          return;
        }
        res.writeHead(206, {
          "Content-Type": type,
          "Content-Length": end - start + 1,
          "Content-Range": `bytes ${start}-${end}/${st.size}`,
          "Accept-Ranges": "bytes",
          "Cache-Control": "no-store",
        });
        fs.createReadStream(file, { start, end }).pipe(res);
        return;
      }
      res.writeHead(200, { "Content-Type": type, "Content-Length": st.size, "Accept-Ranges": "bytes", "Cache-Control": "no-store" });
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      resolve({ server, port: actual, url: `http://${host}:${actual}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf("--root");
  const root = at >= 0 ? args.splice(at, 2)[1] : null;
  const port = Number(args[0] || 8080);
  startServer({ port, root })
    .then(({ url }) => {
      const from = root ? path.resolve(root) : `page from ${webRoot}, /juce/ from ${juceJsRoot()}, /preview/ from ${webBuildRoot}/preview`;
      console.log(`Myrtone dev server: ${url} (${from})`);
    })
    .catch((e) => {
      console.error(e.message);
      process.exit(1);
    });
}
