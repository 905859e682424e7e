// Pictures loaded once per address for the whole window: every component showing the same
// library picture shares one element. The oldest entries leave past a bound.
import { useEffect, useState } from 'react';

export type LoadState = { status: 'loading' } | { status: 'loaded'; image: HTMLImageElement } | { status: 'failed' };

const kMaxEntries = 300;
const entries = new Map<string, Promise<HTMLImageElement>>();
const done = new Map<string, LoadState>();

function load(url: string): Promise<HTMLImageElement> {
  const known = entries.get(url);
  if (known) return known;
  const promise = new Promise<HTMLImageElement>((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('image failed'));
    image.src = url;
  });
  entries.set(url, promise);
  promise.then(
    (image) => done.set(url, { status: 'loaded', image }),
    () => done.set(url, { status: 'failed' }),
  );
  if (entries.size > kMaxEntries) {
    const oldest = entries.keys().next().value as string;
    entries.delete(oldest);
    done.delete(oldest);
  }
  return promise;
}

export function useLoadedImage(url: string | undefined): LoadState {
  const [state, setState] = useState<LoadState>(() => (url === undefined ? { status: 'failed' } : done.get(url) ?? { status: 'loading' }));
  useEffect(() => {
    if (url === undefined) {
      setState({ status: 'failed' });
      return;
    }
    let live = true;
    setState(done.get(url) ?? { status: 'loading' });
    load(url).then(
      (image) => live && setState({ status: 'loaded', image }),
      () => live && setState({ status: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [url]);
  return state;
}

// Several pictures at once (the frames of a frame animation): undefined until all settled.
export function useLoadedImages(urls: readonly string[]): Array<HTMLImageElement | undefined> | undefined {
  const key = urls.join('\n');
  const [images, setImages] = useState<Array<HTMLImageElement | undefined> | undefined>(undefined);
  useEffect(() => {
    let live = true;
    setImages(undefined);
    void Promise.all(urls.map((u) => load(u).then((i) => i as HTMLImageElement | undefined, () => undefined))).then((list) => {
      if (live) setImages(list);
    });
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  return images;
}
