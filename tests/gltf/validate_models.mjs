// Runs the official glTF validator over every .glb and .gltf under the folders given
// and fails when any file has an error or a warning. Prints one line per file and a
// closing "N passed, N failed" line.
//   node validate_models.mjs DIR...
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { load } from './packages.mjs';

const validator = await load('gltf-validator');

async function modelsUnder(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await modelsUnder(full)));
    else if (/\.(glb|gltf)$/i.test(entry.name)) found.push(full);
  }
  return found.sort();
}

async function validate(file) {
  const bytes = new Uint8Array(await readFile(file));
  // Shipped models are self-contained: any outside reference is itself a fault.
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    externalResourceFunction: (uri) => Promise.reject(new Error(`outside file ${uri}`)),
  });
  const { numErrors, numWarnings } = report.issues;
  const faults = report.issues.messages
    .filter((m) => m.severity <= 1)
    .map((m) => `  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} at ${m.pointer ?? '?'}: ${m.message}`);
  return { ok: numErrors === 0 && numWarnings === 0, numErrors, numWarnings, faults };
}

const dirs = process.argv.slice(2);
if (dirs.length === 0) {
  console.error('usage: node validate_models.mjs DIR...');
  process.exit(2);
}
let passed = 0;
let failed = 0;
for (const dir of dirs) {
  const files = await modelsUnder(dir);
  if (files.length === 0) {
    console.error(`${dir}: no glTF models found`);
    failed++;
  }
  for (const file of files) {
    const r = await validate(file);
    if (r.ok) {
      passed++;
      console.log(`ok ${file}`);
    } else {
      failed++;
      console.log(`FAIL ${file}: ${r.numErrors} errors, ${r.numWarnings} warnings`);
      for (const line of r.faults) console.log(line);
    }
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
