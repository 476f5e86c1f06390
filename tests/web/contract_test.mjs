// The device contract's table (exported from the C++ table by
// page_contract_table as JSON) played on the page in chromium: keys as
// keydowns, a paste of text through the paste event and a paste of keys as
// keydowns dispatched in one task, the screen read from the glyphs of the
// frame the canvas shows, and the status, standard error and bells from
// the page once the run has ended. The page's screen is always 80x25 cells
// (the canvas is scaled, never re-cut), so a row that needs another size
// is skipped, as are those that need what a page has not.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, open, serve } from "./page_harness.mjs";

const tablePath = process.env.QUADRELL_PAGE_CONTRACT ??
    join(new URL("../..", import.meta.url).pathname, process.env.BUILD ?? "build", "tests/page_contract.json");
const table = JSON.parse(readFileSync(tablePath, "utf8"));
const program = "quadrell";

// Why the page cannot play `row`; "" when it can.
function cannotPlay(row) {
  if (row.start.pipedKeys !== "") return "the page has no keyboard that is a pipe";
  if (row.start.outputToFile) return "the page has no standard output to send to a file";
  if (row.needsSignals) return "the page takes no signals";
  if (row.start.columns !== 80 || row.start.rows !== 25 || row.steps.some((s) => s.kind === "resize")) {
    return "the page's screen is always 80x25 cells";
  }
  if (row.steps.some((s) => s.kind === "close")) {
    return "a closed tab leaves no status to read";
  }
  return "";
}

// A key script's keys as the keydowns playwright presses.
const named = { Enter: "Enter", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
                Esc: "Escape", Tab: "Tab", Backspace: "Backspace" };
function keysOf(script) {
  const keys = [];
  for (let at = 0; at < script.length;) {
    if (script[at] !== "{") {
      keys.push(script[at++]);
      continue;
    }
    const end = script.indexOf("}", at);
    const name = script.slice(at + 1, end);
    at = end + 1;
    if (/^\^[A-Z]$/.test(name)) keys.push(`Control+Key${name[1]}`);
    else if (named[name]) keys.push(named[name]);
    else throw new Error(`the page's contract test does not know the key {${name}}`);
  }
  return keys;
}

// Until the queued keys are taken and the glyphs stand still for a while
// longer than the ending's pause before it takes a key.
async function settle(page) {
  let last;
  let still = 0;
  for (let tries = 0; tries < 100 && still < 8; ++tries) {
    const now = await page.evaluate(() => [window.quadrellPage.glyphs, document.body.classList.contains("ended")].join());
    still = now === last ? still + 1 : 0;
    last = now;
    await page.waitForTimeout(60);
  }
}

function glyphRows(page) {
  return page.evaluate(() => (window.quadrellPage.glyphs ?? "").split("\n").slice(0, 25));
}

async function paste(page, script) {
  if (!script.includes("{")) {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData("text/plain", text);
      document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true }));
    }, script);
    return;
  }
  // Keys a clipboard cannot hold: keydowns in one task, so the program
  // takes them in one wait.
  await page.evaluate((keys) => {
    for (const key of keys) document.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
  }, keysOf(script));
}

async function play(page, row) {
  const size = await page.evaluate(() => [document.getElementById("screen").width, document.getElementById("screen").height].join("x"));
  let number = 0;
  for (const step of row.steps) {
    const where = `step ${++number}: `;
    switch (step.kind) {
      case "type":
        for (const key of keysOf(step.text)) await page.keyboard.press(key);
        break;
      case "paste":
        await paste(page, step.text);
        break;
      case "settle":
        await settle(page);
        break;
      case "expectRunning":
        assert.ok(!(await page.evaluate(() => document.body.classList.contains("ended"))), `${where}the program has ended`);
        break;
      case "expectScreen": {
        const rows = await glyphRows(page);
        assert.ok(rows.some((line) => line.includes(step.text)), `${where}"${step.text}" is not on the screen:\n${rows.join("\n")}`);
        break;
      }
      case "expectMap":
        assert.deepEqual(await glyphRows(page), step.glyphs, `${where}the screen is not ${step.text}`);
        break;
      default:
        throw new Error(`${where}the page cannot play a ${step.kind} step`);
    }
  }
  // As a driver gives up on a program that does not end.
  await page.waitForFunction(() => document.body.classList.contains("ended"), null, { timeout: 5000 })
      .catch(() => assert.fail("the program has not ended"));
  const outcome = await page.evaluate(() => ({
    status: window.quadrellPage.status,
    errors: window.quadrellPage.errors.map((line) => line + "\n").join(""),
    bells: window.quadrellPage.bells,
    size: [document.getElementById("screen").width, document.getElementById("screen").height].join("x"),
  }));
  assert.equal(outcome.status, row.status, `status ${outcome.status}; standard error: ${outcome.errors}`);
  if (row.errorLine !== null) {
    const line = row.errorLine.replace("{program}", program);
    if (line === "") assert.equal(outcome.errors, "", "standard error holds something");
    else assert.ok(outcome.errors.split("\n").some((l) => l.startsWith(line)), `standard error holds "${outcome.errors}", expected "${line}"`);
  }
  if (row.bells !== null) assert.equal(outcome.bells, row.bells, "bells rang");
  if (row.sizeKept) assert.equal(outcome.size, size, "the canvas did not end with the size it had");
}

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

describe("the device contract on the page", () => {
  for (const row of table) {
    const reason = cannotPlay(row);
    test(row.name, reason ? { skip: reason } : {}, async () => {
      const { page, close } = await open(browser, server.url);
      try {
        await play(page, row);
      } finally {
        await close();
      }
    });
  }
});
