// The README's picture of the page: chromium's own screenshot of the page
// showing the result for 120 V RMS.
//   node tests/web/page_screenshot.mjs doc/page.png
import { launch, open, serve, waitForPicture } from "./page_harness.mjs";

const server = await serve();
const browser = await launch();
try {
  const { page, close } = await open(browser, server.url, { viewport: { width: 800, height: 440 } });
  await page.keyboard.press("Enter");
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await page.keyboard.type("120");
  await page.keyboard.press("Enter");
  await waitForPicture(page, "option-1-120");
  await page.screenshot({ path: process.argv[2] });
  await close();
} finally {
  await browser.close();
  server.close();
}
