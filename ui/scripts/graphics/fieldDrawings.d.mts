// File under graphics/ → SVG text.
export declare const kFieldDrawings: Readonly<Record<string, string>>;
