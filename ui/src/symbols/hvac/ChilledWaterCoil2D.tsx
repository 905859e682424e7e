import type { HtmlSymbolProps } from '../../canvas/symbol';
import { Coil2D } from './Coil2D';

export function ChilledWaterCoil2D(props: HtmlSymbolProps) {
  return <Coil2D {...props} kind="chilled" />;
}
