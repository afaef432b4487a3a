// What the page tells tests and other pages of how far it is, as window.lumenVessel: this module alone writes it.
const status = { state: 'loading', order: 0, row: 0, frames: 0, drawn: 0, paused: false };
window.lumenVessel = status;

export const reportState = (state) => {
  status.state = state;
};

export const reportError = (text) => {
  status.error = text;
};

export const reportPosition = (order, row) => {
  status.order = order;
  status.row = row;
};

export const reportPaused = (paused) => {
  status.paused = paused;
};

export const reportVolume = ({ level, muted }) => {
  status.volume = level;
  status.muted = muted;
};

export const reportGentle = (gentle) => {
  status.gentle = gentle;
};

export const reportSilent = () => {
  status.silent = true;
};

// A present of the program, and a picture that reached the canvas.
export const countFrame = () => {
  status.frames += 1;
};

export const countDrawn = () => {
  status.drawn += 1;
};

export function reportRunStart() {
  Object.assign(status, { frames: 0, drawn: 0, order: 0, row: 0 });
}

export const currentState = () => status.state;
export const isPaused = () => status.paused;
