// The page around the program: the canvas it paints, the keys it waits
// for, the bell, the scaling, and Start again once a run has ended. The
// program (quadrell.js, quadrell.wasm) reaches it as Module.page.
"use strict";

// The program, compiled once while the rest of the page loads, and
// instantiated for every run.
const compiled = WebAssembly.compileStreaming(fetch("quadrell.wasm")).catch(
    () => fetch("quadrell.wasm").then((response) => response.arrayBuffer()).then(WebAssembly.compile));

function makePage(canvas, keyboard) {
  const context = canvas.getContext("2d", { alpha: false });
  const events = [];
  let wake = null;
  let timer = null;
  let audio = null;

  const page = {
    framesPresented: 0,
    // When the last event was queued, for the key-to-pixel figure.
    lastEventAt: 0,
    lastPresentAt: 0,
    present(rgba, width, height) {
      // A view of the program's memory: putImageData copies it.
      context.putImageData(new ImageData(rgba, width, height), 0, 0);
      page.framesPresented += 1;
      page.lastPresentAt = performance.now();
      if (page.firstFrameAt === undefined) page.firstFrameAt = page.lastPresentAt;
      requestAnimationFrame(() => { page.lastShownAt = performance.now(); });
    },
    wait(milliseconds) {
      if (events.length > 0) return Promise.resolve();
      return new Promise((resolve) => {
        wake = resolve;
        if (milliseconds >= 0) timer = setTimeout(page.wakeUp, milliseconds);
      });
    },
    wakeUp() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
      const resolve = wake;
      wake = null;
      if (resolve) resolve();
    },
    nextEvent() { return events.shift(); },
    discard() { events.length = 0; },
    push(event) {
      events.push(event);
      page.lastEventAt = performance.now();
      page.wakeUp();
    },
    // Each character of `text` goes the way of a typed key.
    type(text) {
      for (const character of text.replace(/\r\n/g, "\r")) {
        const key = character === "\r" || character === "\n" ? "Enter" : character;
        page.push({ key, code: "", ctrl: false, alt: false, shift: false });
      }
    },
    bells: 0,
    // "tone" or "flash": how the last bell was given.
    lastBell: "",
    ring() {
      page.bells += 1;
      page.lastBell = "flash";
      try {
        if (!audio) audio = new AudioContext();
        if (audio.state === "running") {
          const tone = audio.createOscillator();
          const volume = audio.createGain();
          tone.type = "square";
          tone.frequency.value = 800;
          volume.gain.value = 0.1;
          tone.connect(volume).connect(audio.destination);
          tone.start();
          tone.stop(audio.currentTime + 0.1);
          page.lastBell = "tone";
          return;
        }
        audio.resume();
      } catch (error) {
        // No sound here: the visual bell alone.
      }
      canvas.classList.add("bell");
      setTimeout(() => canvas.classList.remove("bell"), 100);
    },
  };

  // Ctrl-V, Ctrl-Shift-V and Shift-Insert stay the browser's, so that the
  // paste event brings the clipboard's text.
  function isPaste(event) {
    return ((event.ctrlKey || event.metaKey) && event.code === "KeyV") ||
        (event.shiftKey && event.key === "Insert");
  }
  document.addEventListener("keydown", (event) => {
    // Once a run has ended the keys are the Start again button's.
    if (document.body.classList.contains("ended")) return;
    if (event.isComposing || event.key === "Unidentified" || event.key === "Process") return;
    if (isPaste(event)) return;
    if (["Control", "Alt", "Shift", "Meta", "AltGraph", "CapsLock", "NumLock"].includes(event.key)) {
      return;
    }
    event.preventDefault();
    page.push({ key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey,
                shift: event.shiftKey });
  });
  document.addEventListener("paste", (event) => {
    event.preventDefault();
    page.type(event.clipboardData ? event.clipboardData.getData("text") : "");
  });
  // A touch keyboard types into the hidden input without keydowns of use;
  // a composition (an input method) counts once it is complete.
  keyboard.addEventListener("input", (event) => {
    if (event.isComposing) return;
    page.type(keyboard.value);
    keyboard.value = "";
  });
  keyboard.addEventListener("compositionend", () => {
    page.type(keyboard.value);
    keyboard.value = "";
  });
  function focus() {
    keyboard.focus({ preventScroll: true });
    if (audio && audio.state !== "running") audio.resume();
  }
  canvas.addEventListener("click", focus);
  canvas.addEventListener("touchend", focus);

  // The largest whole scale of device pixels that fits, centred by the
  // page; once the run has ended, the lines below it and the button fit too.
  const endingHeight = 120;
  function scale() {
    const ratio = window.devicePixelRatio || 1;
    const height = window.innerHeight - (document.body.classList.contains("ended") ? endingHeight : 0);
    const fit = Math.floor(Math.min(window.innerWidth * ratio / canvas.width,
                                    height * ratio / canvas.height));
    const factor = Math.max(1, fit);
    canvas.style.width = canvas.width * factor / ratio + "px";
    canvas.style.height = canvas.height * factor / ratio + "px";
  }
  window.addEventListener("resize", scale);
  scale();
  page.focus = focus;
  page.scale = scale;
  return page;
}

function startPage() {
  const canvas = document.getElementById("screen");
  const keyboard = document.getElementById("keyboard");
  const endingLines = document.getElementById("ending-lines");
  const page = makePage(canvas, keyboard);
  window.quadrellPage = page;

  async function run() {
    document.body.classList.remove("ended");
    page.scale();
    page.discard();
    const lines = [];
    // Standard error's lines of this run alone, for the page's tests.
    page.errors = [];
    const module = await createQuadrell({
      page,
      instantiateWasm(imports, receive) {
        compiled.then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)));
        return {};
      },
      print: (line) => lines.push(line),
      printErr: (line) => {
        lines.push(line);
        page.errors.push(line);
      },
    });
    page.focus();
    const status = await module.ccall("quadrell_run", "number", [], [], { async: true });
    page.status = status;
    endingLines.textContent = [...lines, "The program has ended."].join("\n");
    document.body.classList.add("ended");
    page.scale();
    document.getElementById("start-again").focus();
  }
  document.getElementById("start-again").addEventListener("click", run);
  page.running = run().catch((error) => {
    // Opened from a file, say, where the program cannot be fetched.
    endingLines.textContent = `The program could not start: ${error}`;
    document.body.classList.add("ended");
  });
}
