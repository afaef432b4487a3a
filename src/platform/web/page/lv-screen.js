// The screen, in a worker of its own: the page hands it the canvas and the picture's size once, and then every
// picture the demo presents, RGBA in a buffer of its own. Only the newest is kept, and it is drawn when the display asks
// for its next frame: at most one draw a display frame, and none of the canvas's work on the page's thread.
// Every buffer goes back to the page, drawn or passed over, to carry a later picture.
let canvas = null;
let context2d = null;
let picture = null; // the picture at its own size, drawn onto the canvas at the whole factor the page gives
let pending = null;
let asked = false;

// A worker without display frames of its own draws at once.
const nextDisplayFrame = self.requestAnimationFrame ? (draw) => self.requestAnimationFrame(draw)
  : (draw) => setTimeout(draw, 0);

function giveBack(frame, cmd) {
  self.postMessage({ cmd, buffer: frame.buffer, presented: frame.presented }, [frame.buffer]);
}

function draw() {
  asked = false;
  const frame = pending;
  pending = null;
  if (frame === null) return;
  const width = picture.width * frame.factor;
  if (canvas.width !== width) {
    canvas.width = width; // which also resets the context's settings
    canvas.height = picture.height * frame.factor;
  }
  picture.getContext('2d').putImageData(
    new ImageData(new Uint8ClampedArray(frame.buffer), picture.width, picture.height), 0, 0);
  context2d.imageSmoothingEnabled = false;
  context2d.drawImage(picture, 0, 0, canvas.width, canvas.height);
  giveBack(frame, 'drawn');
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.cmd === 'open') {
    canvas = message.canvas;
    context2d = canvas.getContext('2d', { alpha: false });
    picture = new OffscreenCanvas(message.width, message.height);
  } else if (message.cmd === 'frame') {
    if (pending !== null) giveBack(pending, 'passed');
    pending = message;
    if (!asked) {
      asked = true;
      nextDisplayFrame(draw);
    }
  } else if (message.cmd === 'clear') {
    // The window's end takes the picture away, as on the desktop.
    if (pending !== null) giveBack(pending, 'passed');
    pending = null;
    context2d.fillStyle = '#000';
    context2d.fillRect(0, 0, canvas.width, canvas.height);
  }
};

// Whether this browser can draw here at all; if not, the page draws on its own thread.
let drawable = false;
try {
  drawable = typeof OffscreenCanvas === 'function' && new OffscreenCanvas(1, 1).getContext('2d') !== null;
} catch {
  drawable = false;
}
self.postMessage({ cmd: 'ready', drawable });
