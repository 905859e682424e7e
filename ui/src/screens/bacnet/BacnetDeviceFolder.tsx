// The tag manager's "디바이스" folder: one card per registered BACnet device and the way into the
// explorer.
import { RefreshCw, Search, Server, Trash2 } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../settings/comm/messages';
import { cardFields } from '../../settings/comm/bacnet/devices';
import type { BacnetDeviceFolderProps } from '../../settings/comm/bacnet/parts';
import './bacnet.css';


export function BacnetDeviceFolder({ devices, isEditMode, onSelectDevice, onDelete, onReload, onOpenExplorer }: BacnetDeviceFolderProps) {
  const { t } = useI18n();
  return (
    <div className="tv-bacnet-folder" data-testid="bacnet-device-folder">
      <div className="tv-bacnet-folder-head">
        <b>{t('bacnet.folder.title')}</b>
        <span className="count">{fill(t('bacnet.folder.count'), { n: devices.length })}</span>
        <button type="button" className="tv-bacnet-icon" title={t('bacnet.folder.reload')} aria-label={t('bacnet.folder.reload')} onClick={onReload}>
          <RefreshCw size={14} />
        </button>
      </div>
      <div className="tv-bacnet-cards">
        {devices.length === 0 ? (
          <div className="tv-bacnet-empty">
            <b>{t('bacnet.folder.empty')}</b>
            <div>{t('bacnet.folder.emptyHint')}</div>
          </div>
        ) : (
          devices.map((d) => {
            const f = cardFields(d);
            return (
              <div key={d.id} className="tv-bacnet-card" role="button" tabIndex={0} data-testid="bacnet-device-card" onClick={() => onSelectDevice(d.id)}>
                <div className="tv-bacnet-card-head">
                  <Server size={15} />
                  <b>Device {d.id}</b>
                  {isEditMode && (
                    <button
                      type="button"
                      className="tv-bacnet-icon danger"
                      title={t('bacnet.folder.delete')}
                      aria-label={t('bacnet.folder.delete')}
                      onClick={(event) => {
                        event.stopPropagation();
                        onDelete(d.id);
                      }}
                    >
                      <Trash2 size={14} />
                    </button>
                  )}
                </div>
                <div>IP: {f.ip}</div>
                <div>Port: {f.port}</div>
                <div>Network: {f.network}</div>
                {f.mac !== '' && <div>MAC: {f.mac}</div>}
              </div>
            );
          })
        )}
      </div>
      <div className="tv-bacnet-folder-foot">
        <span>{t('bacnet.folder.footer')}</span>
        <button type="button" className="tv-btn tv-btn-primary" onClick={onOpenExplorer}>
          <Search size={14} /> {t('bacnet.folder.open')}
        </button>
      </div>
    </div>
  );
}
