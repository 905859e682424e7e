// The renderers of the 13 fittings, by the names the symbol table knows them by.
import type { ReactNode } from 'react';

import type { PathFittingType } from '../../canvas/model/pipeGeometry';
import { isRunning } from '../../canvas/runtime/componentInputs';
import type { SymbolInputs, SymbolRenderer } from '../../canvas/symbol';
import { PathFitting } from './PathFitting';
import { PipeBridge } from './PipeBridge';
import { PipeReducer } from './PipeReducer';

type Renderer = SymbolRenderer<ReactNode>;

const pathFitting = (type: PathFittingType): Renderer =>
  (i: SymbolInputs) => <PathFitting type={type} w={i.w} h={i.h} comp={i.comp} isOn={isRunning(i.val)} />;

export const SymbolPipeH = pathFitting('PipeH');
export const SymbolPipeV = pathFitting('PipeV');
export const SymbolPipeElbowTR = pathFitting('PipeElbowTR');
export const SymbolPipeElbowTL = pathFitting('PipeElbowTL');
export const SymbolPipeElbowBR = pathFitting('PipeElbowBR');
export const SymbolPipeElbowBL = pathFitting('PipeElbowBL');
export const SymbolPipeTeeDown = pathFitting('PipeTeeDown');
export const SymbolPipeTeeUp = pathFitting('PipeTeeUp');
export const SymbolPipeTeeRight = pathFitting('PipeTeeRight');
export const SymbolPipeTeeLeft = pathFitting('PipeTeeLeft');
export const SymbolPipeCross = pathFitting('PipeCross');
export const SymbolPipeReducer: Renderer = (i) => <PipeReducer w={i.w} h={i.h} comp={i.comp} />;
export const SymbolPipeBridge: Renderer = (i) => <PipeBridge w={i.w} h={i.h} comp={i.comp} />;

export const kFittingRenderers: Record<string, Renderer> = {
  PipeH: SymbolPipeH,
  PipeV: SymbolPipeV,
  PipeElbowTR: SymbolPipeElbowTR,
  PipeElbowTL: SymbolPipeElbowTL,
  PipeElbowBR: SymbolPipeElbowBR,
  PipeElbowBL: SymbolPipeElbowBL,
  PipeTeeDown: SymbolPipeTeeDown,
  PipeTeeUp: SymbolPipeTeeUp,
  PipeTeeRight: SymbolPipeTeeRight,
  PipeTeeLeft: SymbolPipeTeeLeft,
  PipeCross: SymbolPipeCross,
  PipeReducer: SymbolPipeReducer,
  PipeBridge: SymbolPipeBridge,
};
