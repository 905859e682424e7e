// A part one screen shows and another screen owns. The showing screen declares the part with the
// props it hands over; the app fills it with the owner's component, so screens never import
// each other.
import type { ComponentType, ReactElement } from 'react';

export interface Part<P extends object> {
  (props: P): ReactElement;
  fill: (component: ComponentType<P>) => void;
}

export function part<P extends object>(name: string): Part<P> {
  let Filled: ComponentType<P> | null = null;
  const shown = (props: P): ReactElement => {
    if (!Filled) throw new Error(`The part ${name} was not filled by the app`);
    return <Filled {...props} />;
  };
  shown.displayName = name;
  shown.fill = (component: ComponentType<P>) => {
    Filled = component;
  };
  return shown;
}
