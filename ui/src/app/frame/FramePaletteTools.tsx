// The frame's palette window (edit mode) and the insert dialogs of the tools menu, whose result
// becomes an image component of the active page.
import { useLayoutEffect, useState } from 'react';

import { PaletteWindow } from '../../canvas/tools/palette/PaletteWindow';
import { InsertAnimationDialog } from '../../screens/insertImage/InsertAnimationDialog';
import { InsertImageDialog } from '../../screens/insertImage/InsertImageDialog';
import { insertIntoActivePage } from '../../screens/insertImage/insertIntoPage';
import { PaletteIconsProvider } from './PaletteIconsProvider';

export type InsertDialog = 'image' | 'animation' | null;

export interface FramePaletteToolsProps {
  paletteOpen: boolean;
  onPaletteClose: () => void;
  insert: InsertDialog;
  onInsertClose: () => void;
  markUnsaved: () => void;
}

// The palette docks below the frame's bars.
function useTopOffset(active: boolean): number {
  const [top, setTop] = useState(0);
  useLayoutEffect(() => {
    if (!active) return;
    const measure = () => setTop(document.querySelector('.tv-frame-body')?.getBoundingClientRect().top ?? 0);
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [active]);
  return top;
}

export function FramePaletteTools(p: FramePaletteToolsProps) {
  const top = useTopOffset(p.paletteOpen);
  return (
    <>
      <PaletteIconsProvider>
        <PaletteWindow open={p.paletteOpen} onClose={p.onPaletteClose} topOffset={top} />
      </PaletteIconsProvider>
      <InsertImageDialog open={p.insert === 'image'} onClose={p.onInsertClose} onInsert={(picture) => insertIntoActivePage({ kind: 'picture', ...picture }, p.markUnsaved)} />
      <InsertAnimationDialog open={p.insert === 'animation'} onClose={p.onInsertClose} onInsert={(animation) => insertIntoActivePage(animation, p.markUnsaved)} />
    </>
  );
}
