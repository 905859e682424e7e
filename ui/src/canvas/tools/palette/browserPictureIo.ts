// The picture loader's reading, decoding and encoding in the page: a file reader, an image
// element and a canvas.
import type { PictureIo } from './pictureLoader';

function read(file: File, as: 'text' | 'dataUrl'): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    if (as === 'text') reader.readAsText(file);
    else reader.readAsDataURL(file);
  });
}

export const readFileDataUrl = (file: File) => read(file, 'dataUrl');

export const browserPictureIo: PictureIo<File, HTMLImageElement> = {
  readText: (file) => read(file, 'text'),
  readDataUrl: readFileDataUrl,
  decode: (dataUrl) =>
    new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve({ picture: img, width: img.naturalWidth, height: img.naturalHeight });
      img.onerror = () => resolve(null);
      img.src = dataUrl;
    }),
  encodeWebp: async (img, width, height, quality) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(img, 0, 0, width, height);
    const url = canvas.toDataURL('image/webp', quality);
    return url.startsWith('data:image/webp') ? url : null;
  },
};
