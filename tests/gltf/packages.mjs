// Loads this folder's npm packages for the scripts beside it. When they are not
// installed (npm ci here), a local run is skipped (exit 77, which ctest reports as
// skipped) and a CI run fails: CI must never pass without running the checks.
export async function load(name) {
  try {
    const module = await import(name);
    return module.default ?? module;
  } catch (e) {
    const hint = `${name} is not installed: run npm ci in tests/gltf (${e.code ?? e.message})`;
    if (process.env.CI) {
      console.error(`FAIL ${hint}`);
      process.exit(1);
    }
    console.error(`SKIP ${hint}`);
    process.exit(77);
  }
}
