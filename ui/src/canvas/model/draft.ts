// Page lists are changed through immer so untouched records stay shared with the undo entries.
// Results are not frozen: other parts of the window still hand records around as plain objects.
import { Immer } from 'immer';

const immer = new Immer({ autoFreeze: false });

export const produce = immer.produce;
