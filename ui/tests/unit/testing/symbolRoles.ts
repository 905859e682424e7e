// Every unit test sees the roles the application installs at start.
import { installSymbolRoles } from '../../../src/canvas/symbol';
import { symbolRegistry } from '../../../src/symbols/registry';

installSymbolRoles(symbolRegistry);
