// The page in Debian's chromium: its screens pixel for pixel against the
// test painter's pictures of the same cells, keys, paste, focus, the
// endings with Start again, the scaling, and nothing fetched from elsewhere.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launch, open, serve, waitForPicture } from "./page_harness.mjs";

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function expectPicture(page, name) {
  const result = await waitForPicture(page, name);
  assert.equal(result.differing, 0,
               `${name}: ${result.differing} pixels differ, the first at (${result.first % 720}, ${Math.floor(result.first / 720)})`);
}

async function ended(page) {
  await page.waitForFunction(() => document.body.classList.contains("ended"));
  return page.evaluate(() => ({
    lines: document.getElementById("ending-lines").textContent,
    button: getComputedStyle(document.getElementById("start-again")).display !== "none",
    status: window.quadrellPage.status,
  }));
}

describe("the page", () => {
  test("shows the title, the menu and a result as the window's painter draws them, offline", async () => {
    const { page, foreign, close } = await open(browser, server.url);
    assert.equal(await page.title(), "QUADRELL");
    await expectPicture(page, "title");
    await page.keyboard.press("Enter");
    await expectPicture(page, "menu");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await page.keyboard.type("120");
    await page.keyboard.press("Enter");
    await expectPicture(page, "option-1-120");
    assert.deepEqual(foreign, []);
    assert.deepEqual(server.requests.filter((r) => !["/", "/page.js", "/quadrell.js", "/quadrell.wasm"].includes(r)), []);
    await close();
  });

  test("takes pasted text and a touch keyboard's through the key path", async () => {
    const { page, close } = await open(browser, server.url);
    await page.keyboard.press("Enter");
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "1\r\n");
      document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true }));
      // A phone's keyboard types into the hidden input, without keydowns.
      const keyboard = document.getElementById("keyboard");
      keyboard.value = "120";
      keyboard.dispatchEvent(new InputEvent("input", { data: "120", inputType: "insertText" }));
    });
    await page.keyboard.press("Enter");
    await expectPicture(page, "option-1-120");
    assert.equal(await page.evaluate(() => document.getElementById("keyboard").value), "");
    await close();
  });

  test("rings the bell for a key the field refuses, as a tone or a flash", async () => {
    const { page, close } = await open(browser, server.url);
    await page.keyboard.press("Enter");
    await expectPicture(page, "menu");
    const before = await page.evaluate(() => window.quadrellPage.bells);
    await page.keyboard.type("\u20AC");  // not in code page 437
    await page.waitForFunction((n) => window.quadrellPage.bells > n, before);
    assert.match(await page.evaluate(() => window.quadrellPage.lastBell), /^(tone|flash)$/);
    await close();
  });

  test("has the keyboard's focus on load and again on a click", async () => {
    const { page, close } = await open(browser, server.url);
    assert.equal(await page.evaluate(() => document.activeElement.id), "keyboard");
    await page.evaluate(() => document.activeElement.blur());
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "keyboard");
    await page.click("#screen");
    assert.equal(await page.evaluate(() => document.activeElement.id), "keyboard");
    await page.keyboard.press("Enter");
    await expectPicture(page, "menu");
    await close();
  });

  // A break and the fatal stop wait for a key ("Hit any key to return to
  // system"), which they take only after a pause.
  const endings = [
    ["option 8", ["Enter", "8", "Enter"], false, 0],
    ["a break", ["Enter", "Control+KeyC"], true, 130],
    ["the fatal stop", ["Enter", "1", "Enter", ..."1e999", "Enter"], true, 255],
  ];
  for (const [how, keys, waitsForKey, status] of endings) {
    test(`ends on the page after ${how}, and starts again offline`, async () => {
      const { page, close } = await open(browser, server.url);
      await page.context().setOffline(true);
      for (const key of keys) await page.keyboard.press(key);
      if (waitsForKey) {
        await page.waitForTimeout(600);
        await page.keyboard.press("x");
      }
      const ending = await ended(page);
      assert.ok(ending.button);
      assert.notEqual(ending.lines, "");
      assert.equal(ending.status, status);
      await page.click("#start-again");
      await page.waitForFunction(() => !document.body.classList.contains("ended"));
      await expectPicture(page, "title");
      await page.keyboard.press("Enter");
      await expectPicture(page, "menu");
      await close();
    });
  }

  test("scales by whole numbers, centred", async () => {
    for (const [viewport, scale, expected] of [
      [{ width: 1280, height: 800 }, 1, 1], [{ width: 1600, height: 900 }, 1, 2],
      [{ width: 700, height: 380 }, 1, 1], [{ width: 1600, height: 900 }, 2, 4]]) {
      const { page, close } = await open(browser, server.url, { viewport, scale });
      const box = await page.locator("#screen").boundingBox();
      assert.equal(box.width * scale, 720 * expected, `${viewport.width}x${viewport.height}@${scale}`);
      assert.equal(box.height * scale, 400 * expected);
      if (box.width <= viewport.width) {
        assert.ok(Math.abs(box.x - (viewport.width - box.width) / 2) <= 1);
      }
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).imageRendering), "pixelated");
      await close();
    }
  });
});
