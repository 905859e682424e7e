// User graphics loaded into the palette: the entry a loaded picture becomes.
import { randomBase36, type Random } from '../../model/ids';
import { kUserGraphicCategory, type UserGraphic } from './paletteItems';
import type { LoadedPicture } from './pictureLoader';

export const userGraphicEntryId = (now: number, name: string, random?: Random) => `user_${now}_${randomBase36(7, random)}_${name}`;

export function userGraphicOf(picture: LoadedPicture, now: number, random?: Random): UserGraphic {
  const g: UserGraphic = { id: userGraphicEntryId(now, picture.name, random), name: picture.name, type: picture.type, isCustom: true, category: kUserGraphicCategory };
  if (picture.type === 'svg') g.content = picture.content ?? '';
  else g.src = picture.src ?? '';
  return g;
}

export const kImageAccept = '.svg,.png,.jpg,.jpeg,.gif,.webp';
export const kAnimationAccept = '.gif,.webp';
