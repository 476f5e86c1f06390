// What the page's tests share: build-web/ served on the loopback address,
// Debian's chromium driven by playwright-core, the canvas read back, and
// the expected pictures (PNG files from page_expected_pictures) decoded.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

const root = new URL("../..", import.meta.url).pathname;
export const pageFolder = join(root, "build-web");
export const pictureFolder = process.env.QUADRELL_PAGE_PICTURES ??
    join(root, process.env.BUILD ?? "build", "tests/page_pictures");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves build-web/ on 127.0.0.1 at a free port; `requests` lists what was
// asked for.
export async function serve() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    try {
      const body = readFileSync(join(pageFolder, path === "/" ? "index.html" : path));
      response.writeHead(200, { "content-type": types[extname(path) || ".html"] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, requests, close: () => server.close() };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--force-color-profile=srgb"],
  });
}

// A new page at `url` with the program's first frame on it. Any request
// away from the server fails the page's offline promise: `foreign` lists them.
export async function open(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: options.viewport ?? { width: 1280, height: 800 },
                                             deviceScaleFactor: options.scale ?? 1 });
  const page = await context.newPage();
  const foreign = [];
  await page.route("**/*", (route) => {
    if (route.request().url().startsWith(url)) return route.continue();
    foreign.push(route.request().url());
    return route.abort();
  });
  await page.goto(url);
  await page.waitForFunction(() => window.quadrellPage && window.quadrellPage.framesPresented > 0);
  return { page, foreign, close: () => context.close() };
}

// The canvas's pixels as 0xRRGGBB numbers.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) {
      text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    }
    return btoa(text);
  });
  const bytes = Buffer.from(base64, "base64");
  const pixels = new Uint32Array(bytes.length / 3);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
  }
  return pixels;
}

// An 8-bit RGB PNG as 0xRRGGBB numbers, with its size.
export function readPng(path) {
  const file = readFileSync(path);
  let width = 0;
  let height = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${path}: not 8-bit RGB`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= 3 ? rows[y * stride + x - 3] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rows[(y - 1) * stride + x - 3] : 0;
      const p = left + up - upLeft;
      const paeth = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - upLeft)
          ? left : Math.abs(p - up) <= Math.abs(p - upLeft) ? up : upLeft;
      const predictor = [0, left, up, (left + up) >> 1, paeth][filter];
      rows[y * stride + x] = (value + predictor) & 0xFF;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = (rows[3 * i] << 16) | (rows[3 * i + 1] << 8) | rows[3 * i + 2];
  }
  return { width, height, pixels };
}

// How many pixels differ, and the first of them.
export function compare(got, expected) {
  let differing = 0;
  let first = -1;
  for (let i = 0; i < expected.length; ++i) {
    if (got[i] !== expected[i]) {
      if (first < 0) first = i;
      ++differing;
    }
  }
  return { differing, first };
}

// Waits until the canvas shows one of the pictures NAME-cursor-on.png and
// NAME-cursor-off.png (the cursor blinks); returns the last comparison.
export async function waitForPicture(page, name, timeout = 3000) {
  const pictures = ["on", "off"].map((shown) => readPng(join(pictureFolder, `${name}-cursor-${shown}.png`)));
  const end = Date.now() + timeout;
  let result;
  for (;;) {
    const pixels = await canvasPixels(page);
    const results = pictures.map((picture) => compare(pixels, picture.pixels));
    result = results.find((r) => r.differing === 0) ?? results[0];
    if (result.differing === 0 || Date.now() > end) return result;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
