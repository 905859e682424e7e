// The monitor's base address: the loopback address with the port the server reports.
export function monitorEndpointsBase(port: number): string {
  return `http://127.0.0.1:${port}`;
}
