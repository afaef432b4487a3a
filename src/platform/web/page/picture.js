// The demo's picture as the program presents it: 640 x 480, RGBA. The screen worker is handed the size when it
// opens, so that this is the one place it is written.
export const WIDTH = 640;
export const HEIGHT = 480;
export const FRAME_BYTES = WIDTH * HEIGHT * 4;
