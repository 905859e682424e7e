// The desktop shell's own windows of the energy dashboard and the 3-D twin (one each; a second
// call brings the open one to the front).
import { invoke } from '../platform/invoke';

export const openBemsWindow = () => invoke('open-bems-window');
export const open3dWindow = () => invoke('open-3d-window');
