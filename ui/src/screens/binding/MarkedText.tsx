import { Fragment, type ReactNode } from 'react';

// A dictionary sentence with one place ("{code}", "{next}") shown as an element of its own.
export function MarkedText({ text, place, children }: { text: string; place: string; children: ReactNode }) {
  const parts = text.split(`{${place}}`);
  return (
    <>
      {parts.map((part, index) => (
        <Fragment key={index}>
          {index > 0 && children}
          {part}
        </Fragment>
      ))}
    </>
  );
}
