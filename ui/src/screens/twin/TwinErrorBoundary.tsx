// A window without WebGL keeps its listeners (logout close, theme) and says why it is empty.
import { Component, type ReactNode } from 'react';

export class TwinErrorBoundary extends Component<{ fallback: ReactNode; children: ReactNode }, { failed: boolean }> {
  state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  render() {
    return this.state.failed ? this.props.fallback : this.props.children;
  }
}
