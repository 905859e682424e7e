// File under graphics/ → SVG text.
export declare const kPlantDrawings: Readonly<Record<string, string>>;
export declare function louvre(opening: number, blades?: number): string[];
