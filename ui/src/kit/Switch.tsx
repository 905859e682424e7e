// An on/off switch: a button with the switch role, so it reads and is found by its label.
export function Switch({ on, onClick, title, className, label, disabled }: { on: boolean; onClick: () => void; title?: string; className?: string; label?: string; disabled?: boolean }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      title={title}
      disabled={disabled}
      className={`tv-switch${on ? ' on' : ''}${className ? ` ${className}` : ''}`}
      onClick={onClick}
    />
  );
}
