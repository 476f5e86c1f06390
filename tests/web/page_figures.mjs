// The page's figures, printed by make test-web: the gzip size of
// build-web/, load to first frame, key to pixel (keydown to the animation
// frame that shows the new picture, median of 20), and the main thread's
// busy share at a prompt with the cursor blinking. Measured, never asserted.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, open, pageFolder, serve } from "./page_harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let gzipBytes = 0;
for (const file of readdirSync(pageFolder)) {
  gzipBytes += gzipSync(readFileSync(join(pageFolder, file)), { level: 9 }).length;
}

const server = await serve();
const browser = await launch();
try {
  // The first load warms the browser up and is not counted.
  const loads = [];
  for (let i = 0; i < 10; ++i) {
    const { page, close } = await open(browser, server.url);
    if (i > 0) loads.push(await page.evaluate(() => window.quadrellPage.firstFrameAt));
    await close();
  }

  const { page, close } = await open(browser, server.url);
  await page.keyboard.press("Enter");
  await page.waitForTimeout(300);
  // Digits into the selection field and out again: each key changes it.
  const keyToPixel = [];
  const keyToCanvas = [];
  for (let i = 0; i < 20; ++i) {
    const before = await page.evaluate(() => window.quadrellPage.framesPresented);
    await page.keyboard.press(i % 2 === 0 ? "1" : "Backspace");
    await page.waitForFunction((n) => window.quadrellPage.framesPresented > n &&
                                      window.quadrellPage.lastShownAt >= window.quadrellPage.lastPresentAt,
                               before);
    const { shown, painted } = await page.evaluate(() => {
      const p = window.quadrellPage;
      return { shown: p.lastShownAt - p.lastEventAt, painted: p.lastPresentAt - p.lastEventAt };
    });
    keyToPixel.push(shown);
    keyToCanvas.push(painted);
  }

  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const busy = async () => Object.fromEntries((await session.send("Performance.getMetrics")).metrics
      .map((m) => [m.name, m.value]));
  const start = await busy();
  await page.waitForTimeout(5000);
  const end = await busy();
  const idleShare = (end.TaskDuration - start.TaskDuration) / (end.Timestamp - start.Timestamp);
  await close();

  console.log("The page's figures:");
  console.log(`  build-web/ gzip size        ${(gzipBytes / 1024).toFixed(1)} kB (goal <= 150 kB)`);
  console.log(`  load to first frame         ${median(loads).toFixed(1)} ms, median of 9 (goal <= 100 ms)`);
  console.log(`  key to pixel                ${median(keyToPixel).toFixed(1)} ms, median of 20 (goal <= 16.7 ms);` +
              ` the canvas painted after ${median(keyToCanvas).toFixed(1)} ms`);
  console.log(`  idle main thread, blinking  ${(idleShare * 100).toFixed(2)} % of one core over 5 s`);
} finally {
  await browser.close();
  server.close();
}
