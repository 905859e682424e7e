// The dialog's pages: which ids are pages, the header of each, the name on the enable bar and
// which groups the plug-in catalogue hides.
export const kPageIds = ['tcp', 'rtu', 'bacnet_ip', 'restapi', 'lonworks', 'development', 'plugin_manager'] as const;
export const kSwitchPages = ['tcp', 'rtu', 'bacnet_ip', 'restapi', 'lonworks', 'development'] as const;

export function isPage(id: string): boolean {
  return (kPageIds as readonly string[]).includes(id);
}

export function hasEnableSwitch(page: string): boolean {
  return (kSwitchPages as readonly string[]).includes(page);
}

// A dictionary key.
export function headerKey(page: string): string {
  switch (page) {
    case 'tcp':
      return 'settings.modbusTcpTitle';
    case 'bacnet_ip':
      return 'comm.header.bacnet';
    case 'rtu':
      return 'settings.rtuTitle';
    case 'restapi':
      return 'comm.header.restapi';
    case 'lonworks':
      return 'comm.header.lonworks';
    case 'development':
      return 'comm.header.development';
    case 'plugin_manager':
      return 'comm.header.plugins';
    default:
      return 'comm.title';
  }
}

export function enableNameKey(page: string): string {
  return (kSwitchPages as readonly string[]).includes(page) ? `comm.name.${page}` : 'comm.name.other';
}

export interface CatalogueEntry {
  id: string;
  installed: boolean;
}

// A group is hidden only by an entry of its own that is not installed.
export function entryHides(catalogue: readonly CatalogueEntry[], entry: string): boolean {
  return catalogue.some((p) => p.id === entry && !p.installed);
}

const kGroupEntry: Readonly<Record<string, string>> = { tcp: 'modbus', rtu: 'modbus', modbus: 'modbus', restapi: 'restapi', lonworks: 'lonworks' };

// For tree groups ("modbus", "restapi", "lonworks") and protocol cards alike.
export function shownByCatalogue(catalogue: readonly CatalogueEntry[], id: string): boolean {
  const entry = kGroupEntry[id];
  return entry === undefined || !entryHides(catalogue, entry);
}

// The switch on a page: the enabled protocol after a click, and whether the list is seeded.
export function toggledCommType(commType: string | null, page: string): string | null {
  return commType === page ? null : page;
}
