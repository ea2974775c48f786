// Decodes the game's art sheets off the page's thread, with the browser's own PNG decoder,
// premultiplied as the renderer blends them. The page (page.js) sends {path, bytes}; the
// picture goes back at once ({path, bitmap}, or {path, failed}). The map of which 8 x 8
// blocks are wholly opaque (the frame plan's hiding), read from the decoded alpha, is made
// only when the page asks ({path, read: true}, answered {path, solid}): reading 16 MB of
// pixels back would otherwise compete with the first frame. {forget: true} drops what is kept.
'use strict';
const BLOCK = 8;
const kept = new Map(); // path -> the decoded picture, until its opaque blocks are read
postMessage({up: true}); // a worker's start needs the page's thread: the page waits for this

onmessage = async (e) => {
  const {path, bytes, read, forget} = e.data;
  if (forget) {
    for (const copy of kept.values()) copy.close();
    kept.clear();
    return;
  }
  if (read) {
    const solid = solidOf(path);
    return postMessage({path, solid}, solid ? [solid.buffer] : []);
  }
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                     {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none'});
    kept.set(path, await createImageBitmap(bitmap)); // the same pixels, to read once the picture is sent
  } catch (err) {
    postMessage({path, failed: String(err)});
    return;
  }
  postMessage({path, bitmap}, [bitmap]);
};

// Null where it cannot be read (no OffscreenCanvas): the sheet then hides nothing, the same picture.
function solidOf(path) {
  const copy = kept.get(path);
  kept.delete(path);
  if (!copy) return null;
  try {
    const w = copy.width, h = copy.height;
    const g = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    g.drawImage(copy, 0, 0);
    const px = g.getImageData(0, 0, w, h).data;
    const across = Math.ceil(w / BLOCK), down = Math.ceil(h / BLOCK);
    const solid = new Uint8Array(across * down).fill(1);
    for (let y = 0; y < h; ++y) {
      const row = (y / BLOCK | 0) * across;
      for (let x = 0, i = y * w * 4 + 3; x < w; ++x, i += 4)
        if (px[i] !== 255) solid[row + (x / BLOCK | 0)] = 0;
    }
    return solid;
  } catch (err) {
    return null;
  } finally {
    copy.close();
  }
}
