// Writes the importer's test models with glTF-Transform, a writer independent of our
// baker, into the folder given. The files are committed under tests/data/io/gltf so
// the C++ tests need no Node; a ctest test runs this again and compares the bytes.
//   node make_fixtures.mjs OUT_DIR          writes the files
//   node make_fixtures.mjs --check DIR      fails unless DIR holds exactly these bytes
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { load } from './packages.mjs';

const { Document, Format, NodeIO, VertexLayout } = await load('@gltf-transform/core');
const jpeg = await load('jpeg-js');
const { PNG } = await load('pngjs');

// An 8 x 8 picture, its top half (the first rows in the file) red, its bottom half blue.
function topHalfRedPixels() {
  const size = 8;
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const i = (y * size + x) * 4;
      const isTop = y < size / 2;
      rgba.set(isTop ? [255, 0, 0, 255] : [0, 0, 255, 255], i);
    }
  return { width: size, height: size, data: rgba };
}

function encodePng(image) {
  const png = new PNG({ width: image.width, height: image.height });
  image.data.copy(png.data);
  return new Uint8Array(PNG.sync.write(png, { colorType: 6 }));
}

function encodeJpeg(image) {
  return new Uint8Array(jpeg.encode(image, 95).data);
}

function accessor(doc, buffer, type, array) {
  return doc.createAccessor().setType(type).setArray(array).setBuffer(buffer);
}

// A 2 x 2 square in the xy plane facing +z, glTF's texture coordinates with v = 0 at
// the picture's top.
function quad(doc, buffer, material) {
  return doc
    .createPrimitive()
    .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array([-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0])))
    .setAttribute('NORMAL', accessor(doc, buffer, 'VEC3', new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1])))
    .setAttribute('TEXCOORD_0', accessor(doc, buffer, 'VEC2', new Float32Array([0, 1, 1, 1, 1, 0, 0, 0])))
    .setIndices(accessor(doc, buffer, 'SCALAR', new Uint16Array([0, 1, 2, 0, 2, 3])))
    .setMaterial(material);
}

function texturedQuad(mimeType, bytes, factor) {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const texture = doc.createTexture('TopHalfRed').setImage(bytes).setMimeType(mimeType);
  const material = doc.createMaterial('Picture').setBaseColorTexture(texture).setBaseColorFactor(factor);
  const mesh = doc.createMesh('quad').addPrimitive(quad(doc, buffer, material));
  doc.createScene('Scene').addChild(doc.createNode('Quad').setMesh(mesh));
  return doc;
}

// One mesh, four primitives, three materials: 8-bit, 16-bit and 32-bit indices, one
// without indices, one with vertex colours and no normals.
function pieces() {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const red = doc.createMaterial('Red').setBaseColorFactor([1, 0, 0, 1]);
  const green = doc.createMaterial('Green').setBaseColorFactor([0, 1, 0, 1]);
  const painted = doc.createMaterial('Painted').setBaseColorFactor([1, 1, 1, 1]);
  const triangle = (x, indices, material) => {
    const p = doc
      .createPrimitive()
      .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array([x, 0, 0, x + 1, 0, 0, x, 1, 0])))
      .setAttribute('NORMAL', accessor(doc, buffer, 'VEC3', new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1])))
      .setMaterial(material);
    if (indices) p.setIndices(accessor(doc, buffer, 'SCALAR', indices));
    return p;
  };
  const coloured = doc
    .createPrimitive()
    .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array([6, 0, 0, 7, 0, 0, 6, 1, 0])))
    .setAttribute('COLOR_0', accessor(doc, buffer, 'VEC4', new Float32Array([1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1])))
    .setMaterial(painted);
  const mesh = doc
    .createMesh('pieces')
    .addPrimitive(triangle(0, new Uint8Array([0, 1, 2]), red))
    .addPrimitive(triangle(2, new Uint16Array([0, 1, 2]), green))
    .addPrimitive(triangle(4, new Uint32Array([0, 1, 2]), red))
    .addPrimitive(coloured);
  doc.createScene('Scene').addChild(doc.createNode('Pieces').setMesh(mesh));
  return doc;
}

// Colours as glTF keeps them, in linear light: a material factor, and vertex colours as
// floats and as normalised 16-bit integers, all made from the display shades 0.25, 0.5
// and 0.75 (0.5 is 0.2176 linear).
function linearColours() {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const linear = (display) => Math.pow(display, 2.2);
  const shades = [0.25, 0.5, 0.75];
  const material = doc.createMaterial('Shaded').setBaseColorFactor([...shades.map(linear), 0.6]);
  const triangle = (name, colours) => {
    const prim = doc
      .createPrimitive()
      .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0])))
      .setAttribute('COLOR_0', colours)
      .setMaterial(material);
    return doc.createNode(name).setMesh(doc.createMesh(name).addPrimitive(prim));
  };
  const floats = new Float32Array(shades.flatMap((d) => [linear(d), linear(d), linear(d)]));
  const short = (v) => Math.round(v * 65535);
  const shorts = new Uint16Array(shades.flatMap((d) => [short(linear(d)), short(linear(d)), short(linear(d)), short(0.5)]));
  doc
    .createScene('Scene')
    .addChild(triangle('Floats', accessor(doc, buffer, 'VEC3', floats)))
    .addChild(triangle('Shorts', accessor(doc, buffer, 'VEC4', shorts).setNormalized(true)));
  return doc;
}

// A lip whose two morph targets are named in extras.targetNames; the targets move one
// vertex each, which the writer stores as sparse accessors.
function morph() {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const target = (name, deltas) =>
    doc
      .createPrimitiveTarget(name)
      .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array(deltas)).setSparse(true));
  const prim = doc
    .createPrimitive()
    .setAttribute('POSITION', accessor(doc, buffer, 'VEC3', new Float32Array([0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0])))
    .setIndices(accessor(doc, buffer, 'SCALAR', new Uint8Array([0, 1, 2, 0, 2, 3])))
    .addTarget(target('Smile', [0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0]))
    .addTarget(target('Close', [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0]));
  const mesh = doc
    .createMesh('lip')
    .addPrimitive(prim)
    .setWeights([0.25, 0])
    .setExtras({ targetNames: ['Smile', 'Close'] });
  doc.createScene('Scene').addChild(doc.createNode('Lip').setMesh(mesh));
  return doc;
}

// The same placement twice: once as translation, rotation and scale, once as a matrix
// (written over the first by `toMatrix` below), each with a child.
function transforms() {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const material = doc.createMaterial('Plain');
  const mesh = doc.createMesh('quad').addPrimitive(quad(doc, buffer, material));
  const half = Math.SQRT1_2;
  const place = (name) =>
    doc
      .createNode(name)
      .setTranslation([1, 2, 3])
      .setRotation([0, half, 0, half])
      .setScale([2, 2, 2])
      .setMesh(mesh)
      .addChild(doc.createNode(`${name}Child`).setTranslation([0, 0, 1]));
  doc.createScene('Scene').addChild(place('ByTRS')).addChild(place('ByMatrix'));
  return doc;
}

// Column-major matrix of translation t, unit quaternion q and scale s.
function composeMatrix(t, q, s) {
  const [x, y, z, w] = q;
  const r = [
    1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y),
  ];
  return [
    r[0] * s[0], r[1] * s[0], r[2] * s[0], 0,
    r[3] * s[1], r[4] * s[1], r[5] * s[1], 0,
    r[6] * s[2], r[7] * s[2], r[8] * s[2], 0,
    t[0], t[1], t[2], 1,
  ];
}

function toMatrix(json) {
  const node = json.nodes.find((n) => n.name === 'ByMatrix');
  node.matrix = composeMatrix(node.translation, node.rotation, node.scale);
  delete node.translation;
  delete node.rotation;
  delete node.scale;
}

// What the game does not use: a skin, an animation, a camera, a light and an unknown
// extension, around a mesh it does use.
function extras() {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const prim = quad(doc, buffer, doc.createMaterial('Plain'))
    .setAttribute('JOINTS_0', accessor(doc, buffer, 'VEC4', new Uint8Array(16)))
    .setAttribute('WEIGHTS_0', accessor(doc, buffer, 'VEC4', new Float32Array([1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0])));
  const bone = doc.createNode('Bone');
  const skin = doc
    .createSkin('Rig')
    .addJoint(bone)
    .setInverseBindMatrices(accessor(doc, buffer, 'MAT4', new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])));
  const body = doc.createNode('Body').setMesh(doc.createMesh('body').addPrimitive(prim)).setSkin(skin);
  const sampler = doc
    .createAnimationSampler()
    .setInput(accessor(doc, buffer, 'SCALAR', new Float32Array([0, 1])))
    .setOutput(accessor(doc, buffer, 'VEC3', new Float32Array([0, 0, 0, 0, 1, 0])));
  doc
    .createAnimation('Bounce')
    .addSampler(sampler)
    .addChannel(doc.createAnimationChannel().setTargetNode(bone).setTargetPath('translation').setSampler(sampler));
  const eye = doc.createNode('Eye').setCamera(doc.createCamera('View').setType('perspective').setYFov(0.8).setZNear(0.1));
  doc.createScene('Scene').addChild(body).addChild(bone).addChild(eye);
  return doc;
}

function addUnused(json) {
  json.extensionsUsed = [...(json.extensionsUsed ?? []), 'KHR_lights_punctual', 'EXT_facesling_sparkle'];
  json.extensions = { KHR_lights_punctual: { lights: [{ type: 'point', color: [1, 1, 1], intensity: 2 }] } };
  const lamp = json.nodes.length;
  json.nodes.push({ name: 'Lamp', extensions: { KHR_lights_punctual: { light: 0 } } });
  json.scenes[0].nodes.push(lamp);
}

// The one extension the game reads: an unlit material.
function makeUnlit(json) {
  json.extensionsUsed = ['KHR_materials_unlit'];
  json.materials[0].extensions = { KHR_materials_unlit: {} };
}

function requireCompression(json) {
  json.extensionsUsed = ['KHR_draco_mesh_compression'];
  json.extensionsRequired = ['KHR_draco_mesh_compression'];
}

// A binary glTF from JSON and one buffer, for the files edited after writing.
function packGlb(json, bin) {
  const pad = (bytes, fill) => {
    const out = new Uint8Array(Math.ceil(bytes.length / 4) * 4).fill(fill);
    out.set(bytes);
    return out;
  };
  const jsonChunk = pad(new TextEncoder().encode(JSON.stringify(json)), 0x20);
  const binChunk = pad(bin, 0);
  const total = 12 + 8 + jsonChunk.length + 8 + binChunk.length;
  const out = new Uint8Array(total);
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x46546c67, true); // "glTF"
  view.setUint32(4, 2, true);
  view.setUint32(8, total, true);
  view.setUint32(12, jsonChunk.length, true);
  view.setUint32(16, 0x4e4f534a, true); // "JSON"
  out.set(jsonChunk, 20);
  const binAt = 20 + jsonChunk.length;
  view.setUint32(binAt, binChunk.length, true);
  view.setUint32(binAt + 4, 0x004e4942, true); // "BIN\0"
  out.set(binChunk, binAt + 8);
  return out;
}

async function write(io, doc, edit) {
  if (!edit) return io.writeBinary(doc);
  const { json, resources } = await io.writeJSON(doc, { format: Format.GLB });
  edit(json);
  const buffers = Object.values(resources);
  return packGlb(json, buffers.length ? buffers[0] : new Uint8Array());
}

const isCheck = process.argv[2] === '--check';
const out = process.argv[isCheck ? 3 : 2];
if (!out) {
  console.error('usage: node make_fixtures.mjs [--check] DIR');
  process.exit(2);
}
if (!isCheck) await mkdir(out, { recursive: true });
const image = topHalfRedPixels();
const fixtures = [
  ['textured_quad_png.glb', texturedQuad('image/png', encodePng(image), [1, 1, 1, 1])],
  ['textured_quad_jpeg.glb', texturedQuad('image/jpeg', encodeJpeg(image), [1, 0.5, 0.5, 1])],
  ['pieces.glb', pieces(), null, VertexLayout.SEPARATE],
  ['morph_targets.glb', morph()],
  ['linear_colours.glb', linearColours()],
  ['transforms.glb', transforms(), toMatrix],
  ['unused_features.glb', extras(), addUnused],
  ['unlit_quad.glb', texturedQuad('image/png', encodePng(image), [1, 1, 1, 1]), makeUnlit],
  ['required_extension.glb', texturedQuad('image/png', encodePng(image), [1, 1, 1, 1]), requireCompression],
];
let passed = 0;
let failed = 0;
for (const [name, doc, edit, layout] of fixtures) {
  const io = new NodeIO().setVertexLayout(layout ?? VertexLayout.INTERLEAVED);
  const bytes = Buffer.from(await write(io, doc, edit));
  const file = path.join(out, name);
  if (!isCheck) {
    await writeFile(file, bytes);
    console.log(`wrote ${name}`);
    continue;
  }
  const committed = await readFile(file).catch(() => null);
  if (committed && committed.equals(bytes)) {
    passed++;
    console.log(`ok ${name}`);
  } else {
    failed++;
    console.log(`FAIL ${name}: ${committed ? 'differs from' : 'missing in'} ${out} (node make_fixtures.mjs ${out})`);
  }
}
if (isCheck) {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
