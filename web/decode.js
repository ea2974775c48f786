// Decodes the game's art sheets off the page's thread, with the browser's own PNG decoder,
// premultiplied as the renderer blends them. The page (page.js) sends {path, bytes}; the
// picture goes back at once ({path, bitmap}, or {path, failed}), then the map of which 8 x 8
// blocks are wholly opaque, read from the decoded alpha ({path, solid}): the frame plan's
// hiding, which can come a moment later.
'use strict';
const BLOCK = 8;
let reading = Promise.resolve(); // one sheet's pixels read back at a time: each is 16 MB

onmessage = async (e) => {
  const {path, bytes} = e.data;
  let bitmap, copy;
  try {
    bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                     {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none'});
    copy = await createImageBitmap(bitmap); // the same pixels, to read once the picture is sent
  } catch (err) {
    postMessage({path, failed: String(err)});
    return;
  }
  postMessage({path, bitmap}, [bitmap]);
  reading = reading.then(() => {
    const w = copy.width, h = copy.height;
    const g = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    g.drawImage(copy, 0, 0);
    copy.close();
    const px = g.getImageData(0, 0, w, h).data;
    const across = Math.ceil(w / BLOCK), down = Math.ceil(h / BLOCK);
    const solid = new Uint8Array(across * down).fill(1);
    for (let y = 0; y < h; ++y) {
      const row = (y / BLOCK | 0) * across;
      for (let x = 0, i = y * w * 4 + 3; x < w; ++x, i += 4)
        if (px[i] !== 255) solid[row + (x / BLOCK | 0)] = 0;
    }
    postMessage({path, solid}, [solid.buffer]);
  }).catch(() => {}); // without the map the sheet hides nothing: the same picture
};
