// The screen: the canvas, drawn in a worker of its own where the browser allows it (lv-screen.js), else on the
// page's thread at each present.
import { whichScriptFailed } from './download.js';
import { FRAME_BYTES, HEIGHT, WIDTH } from './picture.js';
import { countDrawn } from './status.js';

export const canvas = document.getElementById('screen');

// The picture is scaled as on the desktop: the canvas holds it at the whole factor that reaches the size it is
// shown at in device pixels, each pixel copied; the browser then scales the canvas smoothly to that size (CSS).
// So every picture pixel comes out the same size, and only the screen pixel where two meet is blended.
function canvasFactor() {
  const width = window.visualViewport?.width ?? innerWidth;
  const height = window.visualViewport?.height ?? innerHeight;
  const shown = Math.min(width / WIDTH, height / HEIGHT) * (window.devicePixelRatio || 1);
  return Math.max(1, Math.ceil(shown - 1e-6));
}

// Where the browser has no full screen (iPhone), the picture takes the whole visual viewport instead: the part of
// the page the viewer sees, between the browser's bars, wherever it has been scrolled or zoomed to.
function followVisualViewport() {
  const seen = window.visualViewport;
  if (document.fullscreenEnabled || !seen || !canvas) return;
  const fit = () => Object.assign(canvas.style, {
    left: `${seen.offsetLeft}px`, top: `${seen.offsetTop}px`, width: `${seen.width}px`, height: `${seen.height}px`,
  });
  seen.addEventListener('resize', fit);
  seen.addEventListener('scroll', fit);
  fit();
}
followVisualViewport();

// Where the browser can't hand the canvas to a worker: each present draws the picture on the page's thread.
const pageDrawing = {
  context2d: null,
  picture: null, // the picture at its own size, drawn onto the canvas at the whole factor
  image: null,
  open() {
    this.context2d = canvas.getContext('2d', { alpha: false });
    this.picture = document.createElement('canvas');
    this.picture.width = WIDTH;
    this.picture.height = HEIGHT;
    return this.context2d !== null && this.picture.getContext('2d') !== null;
  },
  // One ImageData over the program's RGBA buffer, made again only if the memory has grown.
  show(heap, pointer, presented) {
    if (this.image === null || this.image.data.buffer !== heap.buffer) {
      this.image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, FRAME_BYTES), WIDTH, HEIGHT);
    }
    this.picture.getContext('2d').putImageData(this.image, 0, 0);
    const factor = canvasFactor();
    if (canvas.width !== WIDTH * factor) {
      canvas.width = WIDTH * factor; // which also resets the context's settings
      canvas.height = HEIGHT * factor;
    }
    this.context2d.imageSmoothingEnabled = false;
    this.context2d.drawImage(this.picture, 0, 0, canvas.width, canvas.height);
    if (presented) countDrawn();
  },
  close() {
    this.context2d.fillStyle = '#000';
    this.context2d.fillRect(0, 0, canvas.width, canvas.height);
  },
};

// At most this many pictures are out with the screen worker: the one it keeps, and those on their way there and
// back. A worker so far behind misses presents until a buffer comes back; the next present sends the newest.
const SCREEN_BUFFERS = 4;

// The canvas in the screen worker, which draws the newest picture on the display's frames: each present only
// copies the picture into a buffer and hands it over.
const workerDrawing = {
  worker: null,
  free: [],
  made: 0,
  open: () => true,
  show(heap, pointer, presented) {
    let buffer = this.free.pop();
    if (buffer === undefined) {
      if (this.made === SCREEN_BUFFERS) return;
      this.made += 1;
      buffer = new ArrayBuffer(FRAME_BYTES);
    }
    new Uint8Array(buffer).set(heap.subarray(pointer, pointer + FRAME_BYTES));
    this.worker.postMessage({ cmd: 'frame', buffer, factor: canvasFactor(), presented }, [buffer]);
  },
  close() {
    this.worker.postMessage({ cmd: 'clear' });
  },
};

// What the program's display calls: open, show each present, close.
export let screen = pageDrawing;

// The canvas goes to the screen worker once, for every run, if the browser can draw there.
export async function prepareScreen() {
  if (!canvas?.transferControlToOffscreen) return;
  const worker = new Worker('lv-screen.js');
  let drawable = false;
  try {
    drawable = await new Promise((resolve, reject) => {
      worker.onmessage = (event) => resolve(event.data.drawable);
      worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message || 'the worker would not start'));
      };
    });
  } catch (error) {
    worker.terminate();
    throw await whichScriptFailed(['lv-screen.js'], error);
  }
  if (!drawable) {
    worker.terminate();
    return;
  }
  worker.onerror = null; // from here on, what goes wrong in it is reported as the page's own errors are
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({ cmd: 'open', canvas: offscreen, width: WIDTH, height: HEIGHT }, [offscreen]);
  worker.onmessage = (event) => {
    workerDrawing.free.push(event.data.buffer);
    if (event.data.cmd === 'drawn' && event.data.presented) countDrawn();
  };
  workerDrawing.worker = worker;
  screen = workerDrawing;
}
