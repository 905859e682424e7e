// The "스타일 설정" tab: the preview, then the sections of the component's family.
import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';
import { ChangeImageSection } from './ChangeImageSection';
import type { TabProps } from './editorContext';
import { FieldRow } from './FieldRow';
import { MinimapSection } from './MinimapSection';
import { NativeOptionsSection } from './NativeOptionsSection';
import { PreviewPane } from './PreviewPane';
import { StatusIndicatorSection } from './StatusIndicatorSection';
import { styleSections } from './rules/styleSections';
import { isNativeType } from './rules/typeGroups';

export interface StyleTabProps extends TabProps {
  theme: CanvasTheme;
  simulatedOn: boolean;
  onSimulated: (on: boolean) => void;
  zoom: number;
  onZoom: (zoom: number) => void;
  selectedMarker: number;
  onSelectMarker: (index: number) => void;
}

export function StyleTab(props: StyleTabProps) {
  const { copy, onChange } = props;
  return (
    <div className="tv-props-tab tv-props-style" data-testid="tab-body-style">
      {!isNativeType(copy.type) && (
        <PreviewPane copy={copy} theme={props.theme} simulatedOn={props.simulatedOn} onSimulated={props.onSimulated} zoom={props.zoom} onZoom={props.onZoom} />
      )}
      {styleSections(copy).map((section) => {
        switch (section.widget) {
          case 'native':
            return <NativeOptionsSection key={section.id} component={copy} onChange={onChange} pages={props.pages} />;
          case 'changeImage':
            return <ChangeImageSection key={section.id} copy={copy} onChange={onChange} />;
          case 'statusIndicator':
            return <StatusIndicatorSection key={section.id} copy={copy} onChange={onChange} />;
          case 'minimap':
            return (
              <MinimapSection
                key={section.id}
                copy={copy}
                onChange={onChange}
                pick={props.pick}
                tagName={props.tagName}
                selected={props.selectedMarker}
                onSelect={props.onSelectMarker}
              />
            );
          default:
            return (
              <div key={section.id} className="tv-props-section" data-section={section.id}>
                {(section.fields ?? []).map((field) => (
                  <FieldRow key={field.id} field={field} copy={copy} onChange={onChange} pages={props.pages} />
                ))}
              </div>
            );
        }
      })}
    </div>
  );
}
