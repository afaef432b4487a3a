// A module made from bytes in an instance of libopenmpt's wasm build (chiptune3's), shared by the worklet and the
// page's silent play: the bytes are copied into that instance's memory for the call. 0 when it is no module.
export default function loadModule(lib, bytes) {
  const copy = lib._malloc(bytes.length);
  if (copy === 0) return 0;
  lib.HEAPU8.set(bytes, copy);
  const module = lib._openmpt_module_create_from_memory2(copy, bytes.length, 0, 0, 0, 0, 0, 0, 0);
  lib._free(copy);
  return module;
}
