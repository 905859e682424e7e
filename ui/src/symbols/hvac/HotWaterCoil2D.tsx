import type { HtmlSymbolProps } from '../../canvas/symbol';
import { Coil2D } from './Coil2D';

export function HotWaterCoil2D(props: HtmlSymbolProps) {
  return <Coil2D {...props} kind="hot" />;
}
